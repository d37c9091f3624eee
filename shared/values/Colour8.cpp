// An 8-bit red, green, blue and alpha colour: the pixel of images and the colour of widgets.
#include "shared/values/Colour8.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <SDL.h>

#include "shared/values/Colour16.h"

static_assert(sizeof(CColour8) == 4, "images rely on four packed bytes per pixel");
static_assert(std::is_standard_layout<CColour8>::value && std::is_trivially_copyable<CColour8>::value,
    "images copy pixels as plain bytes");

namespace
{
const float kChannelMax = 255.0f;
const unsigned kByteMax = 255;

// Not-a-number counts as 0 so that no float reaching an integer is undefined.
float Sanitise(float value)
{
    return std::isnan(value) ? 0.0f : value;
}

uint8_t FloatToByte(float value)
{
    value = Sanitise(value);
    if (value < 0.0f)
        return 0;
    if (value > 1.0f)
        return kByteMax;
    return static_cast<uint8_t>(value * kChannelMax);
}

uint8_t InverseFloatToByte(float value)
{
    value = Sanitise(value);
    if (value < 0.0f)
        return kByteMax;
    if (value > 1.0f)
        return 0;
    return static_cast<uint8_t>(kByteMax - static_cast<unsigned>(value * kChannelMax));
}

uint8_t CapByte(unsigned value)
{
    return static_cast<uint8_t>(std::min(value, kByteMax));
}

uint8_t BlendByte(uint8_t a, uint8_t b, float factor)
{
    return static_cast<uint8_t>(a + static_cast<int>(factor * static_cast<float>(b - a)));
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Six hexadecimal digits from position start to the end of the text.
bool ReadSixHexDigits(const std::string& text, std::string::size_type start, uint32_t& value)
{
    const std::string::size_type kDigits = 6;
    if (text.size() != start + kDigits)
        return false;
    value = 0;
    for (std::string::size_type i = start; i < text.size(); ++i)
    {
        const int digit = HexDigit(text[i]);
        if (digit < 0)
            return false;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return true;
}
}

CColour8::CColour8(uint32_t value)
{
    SetFromU32(value);
}

CColour8::CColour8(float red, float green, float blue)
    : mRed(FloatToByte(red)), mGreen(FloatToByte(green)), mBlue(FloatToByte(blue))
{
}

CColour8::CColour8(const CColour16& colour)
    : mRed(colour.GetRed8()), mGreen(colour.GetGreen8()), mBlue(colour.GetBlue8()),
      mAlpha(colour.GetIntensity8())
{
}

CColour8& CColour8::SetFromU32(uint32_t value)
{
    mRed = static_cast<uint8_t>(value);
    mGreen = static_cast<uint8_t>(value >> 8);
    mBlue = static_cast<uint8_t>(value >> 16);
    mAlpha = static_cast<uint8_t>(value >> 24);
    return *this;
}

uint32_t CColour8::ToU32() const
{
    return static_cast<uint32_t>(mRed) | static_cast<uint32_t>(mGreen) << 8
        | static_cast<uint32_t>(mBlue) << 16 | static_cast<uint32_t>(mAlpha) << 24;
}

bool CColour8::operator==(const CColour8& other) const
{
    return mRed == other.mRed && mGreen == other.mGreen && mBlue == other.mBlue && mAlpha == other.mAlpha;
}

bool CColour8::operator!=(const CColour8& other) const
{
    return !(*this == other);
}

bool CColour8::operator<(const CColour8& other) const
{
    return GetBrightness() < other.GetBrightness();
}

void CColour8::SetRed(unsigned value)
{
    mRed = CapByte(value);
}

void CColour8::SetGreen(unsigned value)
{
    mGreen = CapByte(value);
}

void CColour8::SetBlue(unsigned value)
{
    mBlue = CapByte(value);
}

float CColour8::GetRedFloat() const
{
    return mRed / kChannelMax;
}

float CColour8::GetGreenFloat() const
{
    return mGreen / kChannelMax;
}

float CColour8::GetBlueFloat() const
{
    return mBlue / kChannelMax;
}

void CColour8::SetRedFloat(float value)
{
    mRed = FloatToByte(value);
}

void CColour8::SetGreenFloat(float value)
{
    mGreen = FloatToByte(value);
}

void CColour8::SetBlueFloat(float value)
{
    mBlue = FloatToByte(value);
}

void CColour8::SetAlphaFloat(float value)
{
    mAlpha = FloatToByte(value);
}

uint8_t CColour8::GetCyan() const
{
    return static_cast<uint8_t>(kByteMax - mRed);
}

uint8_t CColour8::GetMagenta() const
{
    return static_cast<uint8_t>(kByteMax - mGreen);
}

uint8_t CColour8::GetYellow() const
{
    return static_cast<uint8_t>(kByteMax - mBlue);
}

void CColour8::SetCyan(unsigned value)
{
    mRed = static_cast<uint8_t>(kByteMax - CapByte(value));
}

void CColour8::SetMagenta(unsigned value)
{
    mGreen = static_cast<uint8_t>(kByteMax - CapByte(value));
}

void CColour8::SetYellow(unsigned value)
{
    mBlue = static_cast<uint8_t>(kByteMax - CapByte(value));
}

void CColour8::SetCyanFloat(float value)
{
    mRed = InverseFloatToByte(value);
}

void CColour8::SetMagentaFloat(float value)
{
    mGreen = InverseFloatToByte(value);
}

void CColour8::SetYellowFloat(float value)
{
    mBlue = InverseFloatToByte(value);
}

void CColour8::SetRgb(const CColour8& other)
{
    mRed = other.mRed;
    mGreen = other.mGreen;
    mBlue = other.mBlue;
}

CColour8& CColour8::operator+=(const CColour8& other)
{
    mRed = CapByte(unsigned{mRed} + other.mRed);
    mGreen = CapByte(unsigned{mGreen} + other.mGreen);
    mBlue = CapByte(unsigned{mBlue} + other.mBlue);
    return *this;
}

CColour8& CColour8::operator-=(const CColour8& other)
{
    mRed = mRed > other.mRed ? static_cast<uint8_t>(mRed - other.mRed) : 0;
    mGreen = mGreen > other.mGreen ? static_cast<uint8_t>(mGreen - other.mGreen) : 0;
    mBlue = mBlue > other.mBlue ? static_cast<uint8_t>(mBlue - other.mBlue) : 0;
    return *this;
}

CColour8 CColour8::operator*(float factor) const
{
    factor = Sanitise(factor);
    CColour8 result(*this);
    if (factor <= 0.0f)
    {
        result.mRed = result.mGreen = result.mBlue = 0;
    }
    else if (factor < 1.0f)
    {
        result.mRed = static_cast<uint8_t>(mRed * factor);
        result.mGreen = static_cast<uint8_t>(mGreen * factor);
        result.mBlue = static_cast<uint8_t>(mBlue * factor);
    }
    return result;
}

CColour8& CColour8::operator*=(float factor)
{
    *this = *this * factor;
    return *this;
}

void CColour8::FadeAlpha(float factor)
{
    factor = Sanitise(factor);
    if (factor < 1.0f)
        mAlpha = static_cast<uint8_t>(mAlpha * std::max(factor, 0.0f));
}

CColour8 CColour8::Blend(const CColour8& other, float factor) const
{
    factor = Sanitise(factor);
    if (factor <= 0.0f)
        return *this;
    if (factor >= 1.0f)
        return other;
    CColour8 result;
    result.mRed = BlendByte(mRed, other.mRed, factor);
    result.mGreen = BlendByte(mGreen, other.mGreen, factor);
    result.mBlue = BlendByte(mBlue, other.mBlue, factor);
    result.mAlpha = BlendByte(mAlpha, other.mAlpha, factor);
    return result;
}

void CColour8::MergeHtp(const CColour8& other)
{
    mRed = std::max(mRed, other.mRed);
    mGreen = std::max(mGreen, other.mGreen);
    mBlue = std::max(mBlue, other.mBlue);
    mAlpha = kByteMax;
}

float CColour8::GetBrightness() const
{
    return static_cast<float>(unsigned{mRed} + mGreen + mBlue) / (3.0f * kChannelMax);
}

float CColour8::GetDistance(const CColour8& other) const
{
    const int red = mRed - other.mRed;
    const int green = mGreen - other.mGreen;
    const int blue = mBlue - other.mBlue;
    return std::sqrt(static_cast<float>(red * red + green * green + blue * blue));
}

uint32_t CColour8::MapRgb(const SDL_PixelFormat* format) const
{
    return format ? SDL_MapRGB(format, mRed, mGreen, mBlue) : 0;
}

CColour16 CColour8::ToColour16() const
{
    return CColour16(mRed, mGreen, mBlue, mAlpha);
}

std::string CColour8::ToString() const
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X%02X%02X", mRed, mGreen, mBlue);
    return text;
}

std::string& CColour8::ToString(std::string& out) const
{
    out = ToString();
    return out;
}

void CColour8::Parse(const std::string& text)
{
    uint32_t value = 0;
    const bool hexPrefix = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const bool hashPrefix = !text.empty() && text[0] == '#';
    if (!(hexPrefix && ReadSixHexDigits(text, 2, value)) && !(hashPrefix && ReadSixHexDigits(text, 1, value)))
        return;
    mRed = static_cast<uint8_t>(value >> 16);
    mGreen = static_cast<uint8_t>(value >> 8);
    mBlue = static_cast<uint8_t>(value);
    mAlpha = kByteMax;
}
