// An 8-bit red, green, blue and alpha colour: the pixel of images and the colour of widgets.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

class CColour16;
struct SDL_PixelFormat;

// Images store these one after the other: exactly four bytes, red, green,
// blue, alpha, in that order.
//
// Float factors and channel values: a not-a-number value counts as 0
// everywhere (never converted to an integer).
class CColour8
{
public:
    // Opaque black.
    CColour8() = default;
    // red = bits 0-7, green = 8-15, blue = 16-23, alpha = 24-31.
    explicit CColour8(uint32_t value);
    // Integral channels keep their low 8 bits; alpha 255.
    template <typename R, typename G, typename B,
        typename = std::enable_if_t<std::is_integral<R>::value && std::is_integral<G>::value
            && std::is_integral<B>::value>>
    CColour8(R red, G green, B blue)
        : mRed(static_cast<uint8_t>(red)), mGreen(static_cast<uint8_t>(green)),
          mBlue(static_cast<uint8_t>(blue))
    {
    }
    template <typename R, typename G, typename B, typename A,
        typename = std::enable_if_t<std::is_integral<R>::value && std::is_integral<G>::value
            && std::is_integral<B>::value && std::is_integral<A>::value>>
    CColour8(R red, G green, B blue, A alpha)
        : mRed(static_cast<uint8_t>(red)), mGreen(static_cast<uint8_t>(green)),
          mBlue(static_cast<uint8_t>(blue)), mAlpha(static_cast<uint8_t>(alpha))
    {
    }
    // Channels from 0 to 1: below 0 gives 0, above 1 gives 255, otherwise
    // x * 255 truncated; alpha 255.
    CColour8(float red, float green, float blue);
    // The high bytes of red, green and blue; alpha the high byte of the
    // intensity; white is dropped.
    explicit CColour8(const CColour16& colour);

    // As the constructor from a 32-bit value.
    CColour8& SetFromU32(uint32_t value);
    // red + green * 256 + blue * 65536 + alpha * 16777216.
    uint32_t ToU32() const;

    bool operator==(const CColour8& other) const;
    bool operator!=(const CColour8& other) const;
    // Compares brightness only (alpha plays no part).
    bool operator<(const CColour8& other) const;

    uint8_t GetRed() const { return mRed; }
    uint8_t GetGreen() const { return mGreen; }
    uint8_t GetBlue() const { return mBlue; }
    uint8_t GetAlpha() const { return mAlpha; }
    // 256 or more stores 255.
    void SetRed(unsigned value);
    void SetGreen(unsigned value);
    void SetBlue(unsigned value);
    void SetAlpha(uint8_t value) { mAlpha = value; }

    // Channel / 255.
    float GetRedFloat() const;
    float GetGreenFloat() const;
    float GetBlueFloat() const;
    // Below 0 gives 0, above 1 gives 255, otherwise x * 255 truncated.
    void SetRedFloat(float value);
    void SetGreenFloat(float value);
    void SetBlueFloat(float value);
    void SetAlphaFloat(float value);

    // Inverse channels: cyan = 255 - red, magenta = 255 - green,
    // yellow = 255 - blue.
    uint8_t GetCyan() const;
    uint8_t GetMagenta() const;
    uint8_t GetYellow() const;
    // A value above 255 counts as 255.
    void SetCyan(unsigned value);
    void SetMagenta(unsigned value);
    void SetYellow(unsigned value);
    // Below 0 gives the channel 255, above 1 gives 0, otherwise
    // 255 - (x * 255 truncated).
    void SetCyanFloat(float value);
    void SetMagentaFloat(float value);
    void SetYellowFloat(float value);

    // Copies red, green and blue; alpha kept.
    void SetRgb(const CColour8& other);

    // Red, green and blue added, each capped at 255; alpha kept.
    CColour8& operator+=(const CColour8& other);
    // Red, green and blue subtracted, each floored at 0; alpha kept.
    CColour8& operator-=(const CColour8& other);
    // Red, green and blue scaled: factor <= 0 gives black, >= 1 the same
    // colour, otherwise each channel * factor truncated; alpha kept.
    CColour8 operator*(float factor) const;
    CColour8& operator*=(float factor);

    // When factor < 1: alpha * max(factor, 0) truncated; otherwise nothing.
    void FadeAlpha(float factor);
    // This colour at factor <= 0, other at factor >= 1, otherwise each of the
    // four channels a + (factor * (b - a) truncated toward zero).
    CColour8 Blend(const CColour8& other, float factor) const;
    // Highest takes precedence on red, green and blue; alpha becomes 255.
    void MergeHtp(const CColour8& other);

    // (red + green + blue) / 765, from 0 to 1.
    float GetBrightness() const;
    // Euclidean distance over red, green and blue.
    float GetDistance(const CColour8& other) const;

    // SDL_MapRGB of red, green and blue in the format; 0 for a null format.
    uint32_t MapRgb(const SDL_PixelFormat* format) const;
    // Each byte widened (255 gives 65535, others b * 256); alpha becomes the
    // intensity; white 0.
    CColour16 ToColour16() const;

    // "0x%02X%02X%02X" of red, green and blue; alpha is not written.
    std::string ToString() const;
    std::string& ToString(std::string& out) const;
    // Accepts exactly "0x" or "0X" or "#" followed by six hexadecimal digits
    // (red, green, blue) and sets alpha 255; any other text leaves the colour
    // unchanged and nothing is reported.
    void Parse(const std::string& text);

private:
    uint8_t mRed = 0;
    uint8_t mGreen = 0;
    uint8_t mBlue = 0;
    uint8_t mAlpha = 255;
};
