// An 8-bit red, green, blue and alpha colour: the pixel of images and the colour of widgets.
#include "shared/values/Colour8.h"

#include <algorithm>

#include <SDL.h>

#include "shared/values/Colour16.h"
#include "shared/values/ColourChannels.h"

// Both asserts stop the build if a field, base or virtual is added, or if padding appears. ToU32
// and SetFromU32 fix the byte order with shifts, so they do not depend on this memory layout.
static_assert(sizeof(CColour8) == 4, "images rely on four packed bytes per pixel");
static_assert(std::is_standard_layout<CColour8>::value && std::is_trivially_copyable<CColour8>::value,
    "images copy pixels as plain bytes");

namespace
{
// The float is the divisor for the Get*Float getters and GetBrightness. The unsigned is the
// ceiling for capping and inverting.
const float kChannelMax = 255.0f;
const unsigned kByteMax = 255;

uint8_t FloatToByte(float value)
{
    // FloatToChannel with 255 returns 0 to 255, so the cast never cuts bits; 0.5 gives 127.5,
    // truncated to 127.
    return static_cast<uint8_t>(FloatToChannel(value, kByteMax));
}

uint8_t InverseFloatToByte(float value)
{
    // 0.5 gives 255 - 127 = 128, so the float setters and their inverse are not exact mirrors.
    return static_cast<uint8_t>(InverseFloatToChannel(value, kByteMax));
}

uint8_t CapByte(unsigned value)
{
    // Setters take unsigned, so a negative int from a caller wraps to a huge value and also stores
    // 255.
    return static_cast<uint8_t>(std::min(value, kByteMax));
}

uint8_t BlendByte(uint8_t a, uint8_t b, float factor)
{
    // Blend only calls this with a factor strictly between 0 and 1, so the result lies between a
    // and b and fits a byte. For example, a 200, b 100, factor 0.5 gives 150.
    return static_cast<uint8_t>(BlendChannel(a, b, factor));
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
    // Red is the low byte; 0x80402010 gives red 0x10, green 0x20, blue 0x40 and alpha 0x80.
    mRed = static_cast<uint8_t>(value);
    mGreen = static_cast<uint8_t>(value >> 8);
    mBlue = static_cast<uint8_t>(value >> 16);
    mAlpha = static_cast<uint8_t>(value >> 24);
    return *this;
}

uint32_t CColour8::ToU32() const
{
    // This is the exact inverse of SetFromU32, so a round trip loses nothing.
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
    // Two colours with the same channel sum, such as pure red and pure blue, are unequal under ==
    // yet neither is less than the other.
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
    // mRed is at most 255, so the difference is never negative.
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
    // For example, SetCyan(300) caps to 255 and leaves red 0.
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
    // The sum is widened to unsigned first, so 200 + 100 caps at 255 instead of wrapping to 44.
    mRed = CapByte(unsigned{mRed} + other.mRed);
    mGreen = CapByte(unsigned{mGreen} + other.mGreen);
    mBlue = CapByte(unsigned{mBlue} + other.mBlue);
    return *this;
}

CColour8& CColour8::operator-=(const CColour8& other)
{
    // The comparison comes first because byte subtraction would wrap; 50 - 100 gives 0.
    mRed = mRed > other.mRed ? static_cast<uint8_t>(mRed - other.mRed) : 0;
    mGreen = mGreen > other.mGreen ? static_cast<uint8_t>(mGreen - other.mGreen) : 0;
    mBlue = mBlue > other.mBlue ? static_cast<uint8_t>(mBlue - other.mBlue) : 0;
    return *this;
}

CColour8 CColour8::operator*(float factor) const
{
    // A not-a-number factor becomes 0 and so gives black.
    factor = SanitiseChannel(factor);
    CColour8 result(*this);
    if (factor <= 0.0f)
    {
        result.mRed = result.mGreen = result.mBlue = 0;
    }
    else if (factor < 1.0f)
    {
        // Factor is below 1, so each product stays under 256; 200 * 0.5 gives 100.
        result.mRed = static_cast<uint8_t>(mRed * factor);
        result.mGreen = static_cast<uint8_t>(mGreen * factor);
        result.mBlue = static_cast<uint8_t>(mBlue * factor);
    }
    // At a factor of 1 or more the copy is returned untouched, so scaling never brightens.
    return result;
}

CColour8& CColour8::operator*=(float factor)
{
    *this = *this * factor;
    return *this;
}

void CColour8::FadeAlpha(float factor)
{
    // Not-a-number counts as 0 and a negative factor is raised to 0, so both clear alpha; alpha
    // 200 at 0.25 gives 50.
    factor = SanitiseChannel(factor);
    if (factor < 1.0f)
        mAlpha = static_cast<uint8_t>(mAlpha * std::max(factor, 0.0f));
}

CColour8 CColour8::Blend(const CColour8& other, float factor) const
{
    // Not-a-number counts as 0, so it returns this colour unchanged.
    factor = SanitiseChannel(factor);
    if (factor <= 0.0f)
        return *this;
    // The other colour comes back whole, its alpha included.
    if (factor >= 1.0f)
        return other;
    // The default alpha of 255 is overwritten below by the blended alpha.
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
    // Alpha becomes 255 whatever either input's alpha was.
    mAlpha = kByteMax;
}

float CColour8::GetBrightness() const
{
    // The sum reaches at most 765, so pure red (255, 0, 0) gives 1/3.
    return static_cast<float>(unsigned{mRed} + mGreen + mBlue) / (3.0f * kChannelMax);
}

float CColour8::GetDistance(const CColour8& other) const
{
    // The bytes promote to int, so differences such as 0 - 255 = -255 stay signed; squaring makes
    // the sign irrelevant.
    return RgbDistance(mRed - other.mRed, mGreen - other.mGreen, mBlue - other.mBlue);
}

uint32_t CColour8::MapRgb(const SDL_PixelFormat* format) const
{
    return format ? SDL_MapRGB(format, mRed, mGreen, mBlue) : 0;
}

CColour16 CColour8::ToColour16() const
{
    // This picks CColour16's four-argument integral constructor, which widens each byte; alpha 255
    // becomes intensity 65535.
    return CColour16(mRed, mGreen, mBlue, mAlpha);
}

std::string CColour8::ToString() const
{
    return FormatRgbHex(mRed, mGreen, mBlue);
}

std::string& CColour8::ToString(std::string& out) const
{
    // This builds a fresh string and assigns it to out, which is returned so calls can chain.
    out = ToString();
    return out;
}

void CColour8::Parse(const std::string& text)
{
    uint32_t value = 0;
    // No text starts with both "0" and "#", so at most one prefix can apply.
    const bool hexPrefix = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const bool hashPrefix = !text.empty() && text[0] == '#';
    // ReadRgbHex may write value before it fails, but the early return leaves every channel
    // untouched.
    if (!(hexPrefix && ReadRgbHex(text, 2, value)) && !(hashPrefix && ReadRgbHex(text, 1, value)))
        return;
    // ReadRgbHex puts red in bits 16-23, the reverse of ToU32, so "#102030" gives red 0x10, green
    // 0x20, blue 0x30.
    mRed = static_cast<uint8_t>(value >> 16);
    mGreen = static_cast<uint8_t>(value >> 8);
    mBlue = static_cast<uint8_t>(value);
    mAlpha = kByteMax;
}
