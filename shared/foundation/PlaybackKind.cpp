// Names of the TPlaybackKind values.
#include "shared/foundation/PlaybackKind.h"

#include "shared/foundation/names/NameLookup.h"

// Indexed by TPlaybackKind value, so the order must follow the enum.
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
    // sNames[0] is passed as the fallback text.
    return GetTableName(sNames, static_cast<std::uint32_t>(kind), sNames[0]);
}

TPlaybackKind GetPlaybackKindFromName(const std::string& name)
{
    return static_cast<TPlaybackKind>(FindTableName<sSearchLimit>(sNames, name));
}

CColour8 GetPlaybackColour(TPlaybackKind kind, std::uint32_t state, bool flag)
{
    // Grey serves the Unknown kind and any state above 3.
    const CColour8 grey(128, 128, 128);
    switch (kind)
    {
    case TPlaybackKind::Group:
        // A group's colour depends only on the flag, never on the state.
        return flag ? CColour8(0, 0, 255) : CColour8(0, 0, 128);
    case TPlaybackKind::Stacklist:
        switch (state)
        {
        case 0: return CColour8(87, 253, 233);
        case 1: return CColour8(255, 128, 0);
        // States 2 and 3 of a stacklist share one colour.
        case 2:
        case 3: return CColour8(255, 0, 115);
        default: return grey;
        }
    case TPlaybackKind::Unknown:
        return grey;
    case TPlaybackKind::Cuelist:
    // Values outside the enum also land here and get cuelist colours, e.g. state 1 gives (255,
    // 255, 0).
    default:
        switch (state)
        {
        case 0: return CColour8(0, 255, 0);
        case 1: return CColour8(255, 255, 0);
        case 2: return CColour8(255, 128, 0);
        case 3: return CColour8(255, 0, 0);
        default: return grey;
        }
    }
}
