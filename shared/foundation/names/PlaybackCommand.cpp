// Names of the TPlaybackCommand values.
#include "shared/foundation/names/PlaybackCommand.h"

#include "shared/foundation/names/NameLookup.h"

static const char* const sNames[] = {
    "Start",
    "Go",
    "Go Back",
    "Pause",
    "Stop",
    "Restart",
    "Go-Release",
    "Flash",
    "Unknown",
};

// "Unknown" itself is never compared: an unmatched text gives Unknown.
static const std::uint32_t sSearchLimit = static_cast<std::uint32_t>(TPlaybackCommand::Unknown);

std::string GetPlaybackCommandName(TPlaybackCommand command)
{
    return GetTableName(sNames, static_cast<std::uint32_t>(command), "");
}

TPlaybackCommand GetPlaybackCommandFromName(const std::string& name)
{
    return static_cast<TPlaybackCommand>(FindTableName<sSearchLimit>(sNames, name));
}
