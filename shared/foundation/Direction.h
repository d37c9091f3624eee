// Run directions of a chase or shape, with their names.
#pragma once

#include <cstdint>
#include <string>

enum class TDirection : std::uint32_t
{
    Forward = 0,
    Reversed = 1,
    Zigzag = 2,
    Synchronous = 3,
    Random = 4,
    Unknown = 5,
};

// The name of a value; any value outside the table gives the empty text.
std::string GetDirectionName(TDirection direction);

// The first value whose name equals the text ignoring case; TDirection::Unknown when none does.
TDirection GetDirectionFromName(const std::string& name);
