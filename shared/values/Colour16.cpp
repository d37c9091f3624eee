// A lighting colour of five 16-bit channels: red, green, blue, white and intensity.
#include "shared/values/Colour16.h"

#include <algorithm>

#include <SDL.h>

#include "shared/values/Colour8.h"
#include "shared/values/ColourChannels.h"

namespace
{
// Float form of the full channel, used to map a channel into 0 to 1.
const float kChannelMax = 65535.0f;
const unsigned kWordMax = 65535;
const unsigned kByteMax = 255;
// The display colour keeps three quarters of the colour and takes at most a
// quarter grey from the white channel.
const float kDisplayColourShare = 0.75f;
const float kDisplayWhiteShare = 0.25f;

uint16_t FloatToWord(float value)
{
    return static_cast<uint16_t>(FloatToChannel(value, kWordMax));
}

uint16_t InverseFloatToWord(float value)
{
    return static_cast<uint16_t>(InverseFloatToChannel(value, kWordMax));
}

uint8_t High(uint16_t value)
{
    // Keeps the top byte: 0xABCD gives 0xAB.
    return static_cast<uint8_t>(value >> 8);
}

uint16_t ByteToWord(unsigned value)
{
    // 255 and above map to the full word so that a full byte stays full; lower bytes shift: 128
    // gives 32768.
    return value >= kByteMax ? kWordMax : static_cast<uint16_t>(value << 8);
}

uint16_t InverseByteToWord(unsigned value)
{
    // Values above 255 count as 255, which gives 0. A value of 0 gives the full word, and the
    // others give (255 − v) shifted, so 1 gives 65024.
    value = std::min(value, kByteMax);
    return value == 0 ? kWordMax : static_cast<uint16_t>((kByteMax - value) << 8);
}

uint16_t AddCapped(uint16_t a, uint16_t b)
{
    // The sum is taken in unsigned and then capped: 40000 plus 30000 gives 65535.
    return static_cast<uint16_t>(std::min(unsigned{a} + b, kWordMax));
}

uint16_t SubtractFloored(uint16_t a, uint16_t b)
{
    return a > b ? static_cast<uint16_t>(a - b) : 0;
}

uint16_t Scale(uint16_t value, float factor)
{
    // Truncates toward zero; the only caller passes a factor below 1, so the product fits.
    return static_cast<uint16_t>(value * factor);
}

uint16_t BlendWord(uint16_t a, uint16_t b, float factor)
{
    return static_cast<uint16_t>(BlendChannel(a, b, factor));
}
}

CColour16::CColour16(uint32_t value)
{
    *this = value;
}

CColour16& CColour16::operator=(uint32_t value)
{
    // The bytes are laid out as red in the lowest byte, then green, then blue, with intensity in
    // the top byte, matching ToU32; white is not carried and becomes 0.
    mRed = Widen(static_cast<uint8_t>(value));
    mGreen = Widen(static_cast<uint8_t>(value >> 8));
    mBlue = Widen(static_cast<uint8_t>(value >> 16));
    mWhite = 0;
    mIntensity = Widen(static_cast<uint8_t>(value >> 24));
    return *this;
}

CColour16::CColour16(float red, float green, float blue)
    : mRed(FloatToWord(red)), mGreen(FloatToWord(green)), mBlue(FloatToWord(blue))
{
}

// A plain shift, so 255 becomes 65280, whereas SetRed8(255) gives 65535.
CColour16::CColour16(const CColour8& colour)
    : mRed(static_cast<uint16_t>(colour.GetRed() << 8)), mGreen(static_cast<uint16_t>(colour.GetGreen() << 8)),
      mBlue(static_cast<uint16_t>(colour.GetBlue() << 8)), mIntensity(static_cast<uint16_t>(colour.GetAlpha() << 8))
{
}

bool CColour16::operator==(const CColour16& other) const
{
    return mRed == other.mRed && mGreen == other.mGreen && mBlue == other.mBlue && mWhite == other.mWhite
        && mIntensity == other.mIntensity;
}

bool CColour16::operator!=(const CColour16& other) const
{
    return !(*this == other);
}

bool CColour16::operator<(const CColour16& other) const
{
    // Ordered by brightness alone, so colours with equal red, green and blue sums are neither less
    // nor greater.
    return GetBrightness() < other.GetBrightness();
}

float CColour16::GetBrightness() const
{
    // The sum is taken in unsigned to avoid 16-bit overflow and is then divided by three full
    // channels: full red alone gives 1/3, and white is ignored.
    return static_cast<float>(unsigned{mRed} + mGreen + mBlue) / (3.0f * kChannelMax);
}

uint8_t CColour16::GetRed8() const
{
    return High(mRed);
}

uint8_t CColour16::GetGreen8() const
{
    return High(mGreen);
}

uint8_t CColour16::GetBlue8() const
{
    return High(mBlue);
}

uint8_t CColour16::GetWhite8() const
{
    return High(mWhite);
}

uint8_t CColour16::GetIntensity8() const
{
    return High(mIntensity);
}

uint8_t CColour16::GetCyan8() const
{
    // Cyan is the complement of red's top byte: a red of 0xFF00 gives 0.
    return static_cast<uint8_t>(kByteMax - High(mRed));
}

uint8_t CColour16::GetMagenta8() const
{
    return static_cast<uint8_t>(kByteMax - High(mGreen));
}

uint8_t CColour16::GetYellow8() const
{
    return static_cast<uint8_t>(kByteMax - High(mBlue));
}

float CColour16::GetRedFloat() const
{
    return mRed / kChannelMax;
}

float CColour16::GetGreenFloat() const
{
    return mGreen / kChannelMax;
}

float CColour16::GetBlueFloat() const
{
    return mBlue / kChannelMax;
}

float CColour16::GetWhiteFloat() const
{
    return mWhite / kChannelMax;
}

void CColour16::SetRedFloat(float value)
{
    mRed = FloatToWord(value);
}

void CColour16::SetGreenFloat(float value)
{
    mGreen = FloatToWord(value);
}

void CColour16::SetBlueFloat(float value)
{
    mBlue = FloatToWord(value);
}

void CColour16::SetWhiteFloat(float value)
{
    mWhite = FloatToWord(value);
}

void CColour16::SetCyanFloat(float value)
{
    mRed = InverseFloatToWord(value);
}

void CColour16::SetMagentaFloat(float value)
{
    mGreen = InverseFloatToWord(value);
}

void CColour16::SetYellowFloat(float value)
{
    mBlue = InverseFloatToWord(value);
}

void CColour16::SetRed8(unsigned value)
{
    mRed = ByteToWord(value);
}

void CColour16::SetGreen8(unsigned value)
{
    mGreen = ByteToWord(value);
}

void CColour16::SetBlue8(unsigned value)
{
    mBlue = ByteToWord(value);
}

void CColour16::SetIntensity8(unsigned value)
{
    // A low byte of 255 gives the full word; otherwise the value is shifted, so 100 gives 25600.
    mIntensity = (value & 0xFF) == kByteMax ? kWordMax : static_cast<uint16_t>(value << 8);
}

void CColour16::SetCyan8(unsigned value)
{
    mRed = InverseByteToWord(value);
}

void CColour16::SetMagenta8(unsigned value)
{
    mGreen = InverseByteToWord(value);
}

void CColour16::SetYellow8(unsigned value)
{
    mBlue = InverseByteToWord(value);
}

CColour16& CColour16::operator+=(const CColour16& other)
{
    // Intensity is not added; only the four colour channels saturate.
    mRed = AddCapped(mRed, other.mRed);
    mGreen = AddCapped(mGreen, other.mGreen);
    mBlue = AddCapped(mBlue, other.mBlue);
    mWhite = AddCapped(mWhite, other.mWhite);
    return *this;
}

CColour16& CColour16::operator-=(const CColour16& other)
{
    mRed = SubtractFloored(mRed, other.mRed);
    mGreen = SubtractFloored(mGreen, other.mGreen);
    mBlue = SubtractFloored(mBlue, other.mBlue);
    mWhite = SubtractFloored(mWhite, other.mWhite);
    return *this;
}

CColour16& CColour16::operator*=(float factor)
{
    // After sanitising, a factor of 0 or below clears the four channels, a factor below 1 scales
    // them, and 1 or more leaves them as they are, so this never brightens; intensity is never
    // touched.
    factor = SanitiseChannel(factor);
    if (factor <= 0.0f)
    {
        mRed = mGreen = mBlue = mWhite = 0;
    }
    else if (factor < 1.0f)
    {
        mRed = Scale(mRed, factor);
        mGreen = Scale(mGreen, factor);
        mBlue = Scale(mBlue, factor);
        mWhite = Scale(mWhite, factor);
    }
    return *this;
}

CColour16 CColour16::operator*(float factor) const
{
    CColour16 result(*this);
    result *= factor;
    return result;
}

CColour16 CColour16::Blend(const CColour16& other, float factor) const
{
    factor = SanitiseChannel(factor);
    // The end points are returned unchanged; in between, each of the five channels is blended,
    // intensity included.
    if (factor <= 0.0f)
        return *this;
    if (factor >= 1.0f)
        return other;
    CColour16 result;
    result.mRed = BlendWord(mRed, other.mRed, factor);
    result.mGreen = BlendWord(mGreen, other.mGreen, factor);
    result.mBlue = BlendWord(mBlue, other.mBlue, factor);
    result.mWhite = BlendWord(mWhite, other.mWhite, factor);
    result.mIntensity = BlendWord(mIntensity, other.mIntensity, factor);
    return result;
}

void CColour16::MergeHtp(const CColour16& other)
{
    // Highest takes precedence, channel by channel, on the four colour channels; intensity keeps
    // this colour's value.
    mRed = std::max(mRed, other.mRed);
    mGreen = std::max(mGreen, other.mGreen);
    mBlue = std::max(mBlue, other.mBlue);
    mWhite = std::max(mWhite, other.mWhite);
}

void CColour16::MergeHtp(const CColour8& other)
{
    // The 8-bit merge compares top bytes, then resets white to 0 and intensity to full.
    mRed = Widen(std::max(High(mRed), other.GetRed()));
    mGreen = Widen(std::max(High(mGreen), other.GetGreen()));
    mBlue = Widen(std::max(High(mBlue), other.GetBlue()));
    mWhite = 0;
    mIntensity = kWordMax;
}

uint32_t CColour16::ToU32() const
{
    // Packs the top bytes in the same layout the uint32 constructor reads, so the round trip keeps
    // red, green, blue and the top byte of intensity.
    return static_cast<uint32_t>(High(mRed)) | static_cast<uint32_t>(High(mGreen)) << 8
        | static_cast<uint32_t>(High(mBlue)) << 16 | static_cast<uint32_t>(High(mIntensity)) << 24;
}

CColour8 CColour16::ToColour8() const
{
    return CColour8(*this);
}

CColour8 CColour16::GetDisplayColour() const
{
    // The colour is kept at three quarters, plus a grey of up to a quarter in proportion to the
    // white channel; a full white adds 255 times 0.25.
    CColour8 colour(*this);
    colour *= kDisplayColourShare;
    const CColour8 grey = CColour8(255, 255, 255, 255) * (mWhite / kChannelMax * kDisplayWhiteShare);
    colour += grey;
    return colour;
}

float CColour16::GetDistance(const CColour16& other) const
{
    // Only the differences of the red, green and blue top bytes count; white and intensity are
    // ignored.
    return RgbDistance(High(mRed) - High(other.mRed), High(mGreen) - High(other.mGreen),
                       High(mBlue) - High(other.mBlue));
}

uint32_t CColour16::MapRgb(const SDL_PixelFormat* format) const
{
    // A null format gives 0.
    return format ? SDL_MapRGB(format, High(mRed), High(mGreen), High(mBlue)) : 0;
}

std::string CColour16::ToString() const
{
    return FormatRgbHex(High(mRed), High(mGreen), High(mBlue));
}

std::string& CColour16::ToString(std::string& out) const
{
    out = ToString();
    return out;
}

void CColour16::Parse(const std::string& text)
{
    uint32_t value = 0;
    // Only text starting with "0x" or "0X" is read, from index 2; any other text, or hex that does
    // not read, returns leaving the colour unchanged.
    const bool hexPrefix = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (!hexPrefix || !ReadRgbHex(text, 2, value))
        return;
    // The text puts red in the high byte (0xRRGGBB), the reverse of the uint32 layout, where red
    // is the low byte; a successful read sets white to 0 and intensity to full.
    mRed = Widen(static_cast<uint8_t>(value >> 16));
    mGreen = Widen(static_cast<uint8_t>(value >> 8));
    mBlue = Widen(static_cast<uint8_t>(value));
    mWhite = 0;
    mIntensity = kWordMax;
}
