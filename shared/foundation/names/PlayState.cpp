// Names of the TPlayState values.
#include "shared/foundation/names/PlayState.h"

#include "shared/foundation/names/NameLookup.h"

static const char* const sNames[] = {
    "Playing",
    "Paused",
    "Releasing",
    "Stopped",
    "Unknown",
};

// "Unknown" itself is never compared: an unmatched text gives Unknown.
static const std::uint32_t sSearchLimit = static_cast<std::uint32_t>(TPlayState::Unknown);

std::string GetPlayStateName(TPlayState state)
{
    return GetTableName(sNames, static_cast<std::uint32_t>(state), "");
}

TPlayState GetPlayStateFromName(const std::string& name)
{
    return static_cast<TPlayState>(FindTableName<sSearchLimit>(sNames, name));
}
