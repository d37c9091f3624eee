// Wiring orders of a pixel matrix, with their names.
#pragma once

#include <cstdint>
#include <string>

enum class TOrientation : std::uint32_t
{
    Hlvt = 0,
    Hrvt = 1,
    Vthl = 2,
    Cwtl = 3,
    Cctl = 4,
    Cwbr = 5,
    Cwbl = 6,
    Unknown = 7,
};

// The name of a value; any value outside the table gives "hlvt".
std::string GetOrientationName(TOrientation orientation);

// The first value whose name equals the text ignoring case; TOrientation::Unknown when none does.
TOrientation GetOrientationFromName(const std::string& name);
