// A lighting colour of five 16-bit channels: red, green, blue, white and intensity.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

class CColour8;
struct SDL_PixelFormat;

// Widening a byte b to 16 bits gives 65535 for 255 and b * 256 otherwise;
// narrowing takes the high byte. Float channels run from 0 to 1; a
// not-a-number float counts as 0 everywhere.
class CColour16
{
public:
    // Black, white 0, full intensity.
    CColour16() = default;
    // Red, green, blue, intensity = bytes 0, 1, 2, 3 of value, each widened;
    // white 0.
    explicit CColour16(uint32_t value);
    CColour16& operator=(uint32_t value);
    // Integral channels: the low byte of each, widened; white 0; intensity
    // 65535 unless given.
    template <typename R, typename G, typename B,
        typename = std::enable_if_t<std::is_integral<R>::value && std::is_integral<G>::value
            && std::is_integral<B>::value>>
    CColour16(R red, G green, B blue)
        : mRed(Widen(static_cast<uint8_t>(red))), mGreen(Widen(static_cast<uint8_t>(green))),
          mBlue(Widen(static_cast<uint8_t>(blue)))
    {
    }
    template <typename R, typename G, typename B, typename I,
        typename = std::enable_if_t<std::is_integral<R>::value && std::is_integral<G>::value
            && std::is_integral<B>::value && std::is_integral<I>::value>>
    CColour16(R red, G green, B blue, I intensity)
        : mRed(Widen(static_cast<uint8_t>(red))), mGreen(Widen(static_cast<uint8_t>(green))),
          mBlue(Widen(static_cast<uint8_t>(blue))), mIntensity(Widen(static_cast<uint8_t>(intensity)))
    {
    }
    // Below 0 gives 0, above 1 gives 65535, otherwise x * 65535 truncated;
    // white 0; intensity 65535.
    CColour16(float red, float green, float blue);
    // Also the assignment from an 8-bit colour: red, green, blue = the bytes
    // * 256 and intensity = alpha * 256, NOT widened (255 gives 65280); white
    // 0. CColour8::ToColour16 widens instead.
    CColour16(const CColour8& colour);

    bool operator==(const CColour16& other) const;
    bool operator!=(const CColour16& other) const;
    // Compares brightness only.
    bool operator<(const CColour16& other) const;
    // (red + green + blue) / 196605, from 0 to 1.
    float GetBrightness() const;

    uint16_t GetRed() const { return mRed; }
    uint16_t GetGreen() const { return mGreen; }
    uint16_t GetBlue() const { return mBlue; }
    uint16_t GetWhite() const { return mWhite; }
    uint16_t GetIntensity() const { return mIntensity; }

    // High bytes.
    uint8_t GetRed8() const;
    uint8_t GetGreen8() const;
    uint8_t GetBlue8() const;
    uint8_t GetWhite8() const;
    uint8_t GetIntensity8() const;
    // 255 - the high byte of red, green or blue.
    uint8_t GetCyan8() const;
    uint8_t GetMagenta8() const;
    uint8_t GetYellow8() const;

    // Channel / 65535.
    float GetRedFloat() const;
    float GetGreenFloat() const;
    float GetBlueFloat() const;
    float GetWhiteFloat() const;
    void SetRedFloat(float value);
    void SetGreenFloat(float value);
    void SetBlueFloat(float value);
    void SetWhiteFloat(float value);
    // Below 0 gives the channel 65535, above 1 gives 0, otherwise
    // 65535 - (x * 65535 truncated).
    void SetCyanFloat(float value);
    void SetMagentaFloat(float value);
    void SetYellowFloat(float value);

    // 65535 when value is 255 or more, otherwise value * 256.
    void SetRed8(unsigned value);
    void SetGreen8(unsigned value);
    void SetBlue8(unsigned value);
    // 65535 when the low byte of value is 255, otherwise value * 256 modulo
    // 65536.
    void SetIntensity8(unsigned value);
    // Above 255 counts as 255; 0 gives 65535, otherwise (255 - value) * 256.
    void SetCyan8(unsigned value);
    void SetMagenta8(unsigned value);
    void SetYellow8(unsigned value);

    // Red, green, blue and white added, each capped at 65535; intensity kept.
    CColour16& operator+=(const CColour16& other);
    // Red, green, blue and white subtracted, each floored at 0; intensity kept.
    CColour16& operator-=(const CColour16& other);
    // Red, green, blue and white: factor <= 0 gives 0, factor < 1 scales with
    // truncation, factor >= 1 keeps them; intensity kept.
    CColour16& operator*=(float factor);
    CColour16 operator*(float factor) const;

    // This colour at factor <= 0, other at factor >= 1, otherwise each of the
    // five channels a + (factor * (b - a) truncated toward zero).
    CColour16 Blend(const CColour16& other, float factor) const;
    // Red, green, blue and white each the larger; intensity kept.
    void MergeHtp(const CColour16& other);
    // Red, green, blue become the widened larger of this high byte and the
    // other's byte; white 0; intensity 65535.
    void MergeHtp(const CColour8& other);

    // High bytes of red, green, blue, intensity as bytes 0, 1, 2, 3.
    uint32_t ToU32() const;
    // High bytes of red, green, blue; alpha the high byte of intensity.
    CColour8 ToColour8() const;
    // The on-screen colour: three quarters of the colour plus up to a quarter
    // grey from the white channel; alpha the high byte of intensity.
    CColour8 GetDisplayColour() const;
    // Euclidean distance over the high bytes of red, green and blue.
    float GetDistance(const CColour16& other) const;
    // SDL_MapRGB of the high bytes; 0 for a null format.
    uint32_t MapRgb(const SDL_PixelFormat* format) const;

    // "0x%02X%02X%02X" of the high bytes of red, green and blue.
    std::string ToString() const;
    std::string& ToString(std::string& out) const;
    // Accepts exactly "0x" or "0X" followed by six hexadecimal digits: the
    // three bytes widened into red, green, blue; white 0; intensity 65535.
    // Any other text leaves the colour unchanged and nothing is reported.
    void Parse(const std::string& text);

private:
    static uint16_t Widen(uint8_t value) { return value == 255 ? 65535 : static_cast<uint16_t>(value << 8); }

    uint16_t mRed = 0;
    uint16_t mGreen = 0;
    uint16_t mBlue = 0;
    uint16_t mWhite = 0;
    uint16_t mIntensity = 65535;
};
