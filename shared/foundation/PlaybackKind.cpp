// Names of the TPlaybackKind values.
#include "shared/foundation/PlaybackKind.h"

#include "shared/foundation/NameLookup.h"

static const char* const sNames[] = {
    "Cuelist",
    "Group",
    "Stacklist",
    "Unknown",
};

// "Unknown" itself is never compared: an unmatched text gives Unknown.
static const std::uint32_t sSearchLimit = static_cast<std::uint32_t>(TPlaybackKind::Unknown);

std::string GetPlaybackKindName(TPlaybackKind kind)
{
    return GetTableName(sNames, static_cast<std::uint32_t>(kind), sNames[0]);
}

TPlaybackKind GetPlaybackKindFromName(const std::string& name)
{
    return static_cast<TPlaybackKind>(FindTableName<sSearchLimit>(sNames, name));
}
