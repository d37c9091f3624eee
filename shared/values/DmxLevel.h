// DMX level functions: a level of 0 to 1 as 16-bit coarse and fine bytes.
#pragma once

#include <cstdint>

// Splits level x 65535 into its high (coarse) and low (fine) bytes. A level below 0 or not a
// number gives 0 and 0; a level above 1 is not limited, only the low 16 bits count; an infinite
// level gives 255 and 255.
void SplitLevel16(float level, std::uint8_t& coarse, std::uint8_t& fine);

// The coarse or fine byte of |level| x 65535 (as SplitLevel16) mapped onto low .. high.
std::uint8_t LevelByteInRange(float level, bool coarse, std::uint8_t low, std::uint8_t high);

bool IsValueSeven(int value);
