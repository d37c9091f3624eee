// Channel arithmetic and hexadecimal text shared by the 8-bit and the 16-bit colours.
#include "shared/values/ColourChannels.h"

#include <cmath>
#include <cstdio>

namespace
{
int HexDigit(char c)
{
    // Anything outside the three ranges, such as a space or a sign, gives -1.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}

float SanitiseChannel(float value)
{
    // Not-a-number fails every comparison, so without this the range tests would pass it straight
    // into an integer cast.
    return std::isnan(value) ? 0.0f : value;
}

unsigned FloatToChannel(float value, unsigned max)
{
    value = SanitiseChannel(value);
    if (value < 0.0f)
        return 0;
    if (value > 1.0f)
        return max;
    // Here value lies in 0 to 1, so the product never exceeds max; 1.0 gives max exactly.
    return static_cast<unsigned>(value * static_cast<float>(max));
}

unsigned InverseFloatToChannel(float value, unsigned max)
{
    value = SanitiseChannel(value);
    if (value < 0.0f)
        return max;
    if (value > 1.0f)
        return 0;
    return max - static_cast<unsigned>(value * static_cast<float>(max));
}

int BlendChannel(int a, int b, float factor)
{
    // The cast truncates toward zero, so when b < a the step rounds toward a; a 10, b 0, factor
    // 0.55 gives 10 + (-5) = 5.
    return a + static_cast<int>(factor * static_cast<float>(b - a));
}

float RgbDistance(int red, int green, int blue)
{
    // Differences are within ±255, so the integer sum is at most 195075 and cannot overflow.
    return std::sqrt(static_cast<float>(red * red + green * green + blue * blue));
}

bool ReadRgbHex(const std::string& text, std::string::size_type start, uint32_t& value)
{
    const std::string::size_type kDigits = 6;
    // The length check also rejects trailing text or any prefix that does not end where start
    // says.
    if (text.size() != start + kDigits)
        return false;
    value = 0;
    for (std::string::size_type i = start; i < text.size(); ++i)
    {
        const int digit = HexDigit(text[i]);
        if (digit < 0)
            return false;
        // Each digit shifts the earlier ones left, so the first pair ends in bits 16-23.
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return true;
}

std::string FormatRgbHex(uint8_t red, uint8_t green, uint8_t blue)
{
    // Sixteen bytes hold "0x", six digits and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X%02X%02X", red, green, blue);
    return text;
}
