// DMX level functions: a level of 0 to 1 as 16-bit coarse and fine bytes.
#include "shared/values/DmxLevel.h"

#include <cmath>

static const double kLevel16Full = 65535.0;
static const double kLevel16Span = 65536.0;

// The low 16 bits of level x 65535 truncated toward zero, for a level that is 0 or more.
static unsigned Level16Bits(float level)
{
    if (std::isnan(level))
    {
        return 0;
    }
    if (std::isinf(level))
    {
        return static_cast<unsigned>(kLevel16Full);
    }
    // Exact in double for every float; fmod keeps the low 16 bits without overflowing an integer.
    const double scaled = std::trunc(static_cast<double>(level) * kLevel16Full);
    return static_cast<unsigned>(std::fmod(scaled, kLevel16Span));
}

void SplitLevel16(float level, std::uint8_t& coarse, std::uint8_t& fine)
{
    if (!(level >= 0.0f))
    {
        coarse = 0;
        fine = 0;
        return;
    }
    const unsigned bits = Level16Bits(level);
    coarse = static_cast<std::uint8_t>(bits >> 8);
    fine = static_cast<std::uint8_t>(bits & 0xFF);
}

std::uint8_t LevelByteInRange(float level, bool coarse, std::uint8_t low, std::uint8_t high)
{
    const unsigned bits = Level16Bits(std::fabs(level));
    const unsigned byte = coarse ? (bits >> 8) & 0xFF : bits & 0xFF;
    const double result = byte / 255.0 * (static_cast<int>(high) - static_cast<int>(low)) + low;
    return static_cast<std::uint8_t>(std::trunc(result));
}

bool IsValueSeven(int value)
{
    return value == 7;
}
