// Channel arithmetic and hexadecimal text shared by the 8-bit and the 16-bit colours.
#pragma once

#include <cstdint>
#include <string>

// Not-a-number counts as 0, so that no float reaching an integer is undefined.
float SanitiseChannel(float value);
// A float channel as an integer from 0 to max: below 0 gives 0, above 1 gives max,
// otherwise value * max truncated.
unsigned FloatToChannel(float value, unsigned max);
// The inverse channel: below 0 gives max, above 1 gives 0, otherwise max - (value * max truncated).
unsigned InverseFloatToChannel(float value, unsigned max);
// a + (factor * (b - a) truncated toward zero).
int BlendChannel(int a, int b, float factor);
// Euclidean distance of two colours from the differences of their red, green and blue bytes.
float RgbDistance(int red, int green, int blue);

// Exactly six hexadecimal digits from position start to the end of the text, as red, green and
// blue bytes (red highest); false when the text is anything else.
bool ReadRgbHex(const std::string& text, std::string::size_type start, uint32_t& value);
// "0x" and red, green and blue as two upper-case hexadecimal digits each.
std::string FormatRgbHex(uint8_t red, uint8_t green, uint8_t blue);
