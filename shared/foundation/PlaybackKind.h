// Kinds of playback, with their names.
#pragma once

#include <cstdint>
#include <string>

#include "shared/values/Colour8.h"

enum class TPlaybackKind : std::uint32_t
{
    Cuelist = 0,
    Group = 1,
    Stacklist = 2,
    Unknown = 3,
};

// The name of a value; any value outside the table gives "Cuelist".
std::string GetPlaybackKindName(TPlaybackKind kind);

// The first value whose name equals the text ignoring case; TPlaybackKind::Unknown when none does.
TPlaybackKind GetPlaybackKindFromName(const std::string& name);

// The display colour of a playback of a kind in a state (0 to 3): a group is blue, bright when
// the flag is set; stacklists and cuelists have a colour per state; every other case is grey.
// Alpha is always 255.
CColour8 GetPlaybackColour(TPlaybackKind kind, std::uint32_t state, bool flag);
