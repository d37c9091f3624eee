// Kinds of playback, with their names.
#pragma once

#include <cstdint>
#include <string>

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
