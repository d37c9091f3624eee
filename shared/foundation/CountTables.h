// Two small count tables of the lighting vocabulary.
#pragma once

#include <cstdint>

// 1 to 6 give 2, 4, 8, 16, 32, 64; 7 gives 2; any other index 1.
std::uint32_t GetCountA(std::uint32_t index);

// 0 to 4 give 1, 3, 8, 4, 8; any other index 8.
std::uint32_t GetCountB(std::uint32_t index);
