// What service work (a backup or a restore) a unit is doing, shared by the engine's unit object
// and the front end's mirror; its progress (0 to 1) travels beside it.
#pragma once

#include <cstdint>

enum TServiceWork : std::int32_t
{
    SERVICE_IDLE = 0,     // no backup or restore runs
    SERVICE_BACKUP = 1,   // the unit is read whole for a backup; progress is the share answered
    SERVICE_RESTORE = 2,  // the backup file's commands, or the check's mends, are being sent
    SERVICE_CHECK = 3     // the restored unit is read back and what differs is mended
    // A restore's progress is one scale through both, from its first command to its outcome.
};
