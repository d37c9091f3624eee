// Value of the typed value's unnamed type 17; stored as a plain unsigned number, no names.
#pragma once

#include <cstdint>

enum class TUnnamed17 : std::uint32_t
{
};
