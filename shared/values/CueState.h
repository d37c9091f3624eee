// Cue state carried by a typed value; stored as a plain unsigned number, no names.
#pragma once

#include <cstdint>

enum class TCueState : std::uint32_t
{
};
