// Firmware upgrade state of a unit, shared by the engine's unit object and the front end's mirror.
#pragma once

#include <cstdint>

enum TUpgradeState : std::int32_t
{
    UPGRADE_IDLE = 0,         // no upgrade has started
    UPGRADE_PREPARING = 1,    // the unit prepares for an upload; progress is its preparation progress
    UPGRADE_UPLOADING = 2,    // firmware chunks are being sent; progress is the share sent
    UPGRADE_VERIFYING = 3,    // all chunks sent, the byte sum is on its way
    UPGRADE_REBOOTING = 4,    // the unit accepted the byte sum and was told to upgrade; idle again
                              // at its first answer 3 s later, or 30 s later at the latest
    UPGRADE_TIMEOUT = 5,      // a step went unanswered for 5 s in spite of its resends
    UPGRADE_BAD_CHECKSUM = 6  // the unit refused the byte sum
};
