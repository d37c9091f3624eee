// Paths that a moving shape can follow, with their names.
#pragma once

#include <cstdint>
#include <string>

// Compared as a signed number; any 32-bit value can be stored.
enum class TShapeAlgorithm : std::int32_t
{
    Circle = 0,
    Eight = 1,
    Square = 2,
    Random = 3,
    None = 4,
};

// "Circle", "Eight", "Square", "Random", "None"; the empty text for any other value.
std::string GetShapeAlgorithmName(TShapeAlgorithm algorithm);
// The first of Circle to Random whose name equals the text ignoring case; None when none does.
TShapeAlgorithm GetShapeAlgorithmFromName(const std::string& name);
