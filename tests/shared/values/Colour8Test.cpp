// Channel rules, arithmetic, conversions and text forms of CColour8.
#include "shared/values/Colour8.h"

#include <cstring>

#include <SDL.h>
#include <gtest/gtest.h>

#include "shared/values/Colour16.h"
#include "support/Values.h"

namespace
{

// Expected values in the order that ExpectRgba reads them.
struct Rgba
{
    unsigned red, green, blue, alpha;
};

void ExpectRgba(const Rgba& expected, const CColour8& c)
{
    EXPECT_EQ(expected.red, c.GetRed());
    EXPECT_EQ(expected.green, c.GetGreen());
    EXPECT_EQ(expected.blue, c.GetBlue());
    EXPECT_EQ(expected.alpha, c.GetAlpha());
}
}

// Alpha defaults to 255, and the text form leaves it out.
TEST(Colour8, DefaultIsOpaqueBlack)
{
    const CColour8 c;
    ExpectRgba({0, 0, 0, 255}, c);
    EXPECT_EQ("0x000000", c.ToString());
}

TEST(Colour8, FourPackedBytesInChannelOrder)
{
    const CColour8 pixels[2] = {CColour8(1, 2, 3, 4), CColour8(5, 6, 7, 8)};
    uint8_t bytes[8];
    static_assert(sizeof pixels == sizeof bytes, "two pixels are eight bytes");
    // Copying two colours into eight bytes shows that the type is exactly four bytes, stored in
    // red, green, blue, alpha order with no padding, so an array of colours can be read as packed
    // pixel bytes.
    std::memcpy(bytes, pixels, sizeof bytes);
    for (unsigned i = 0; i < 8; ++i)
        EXPECT_EQ(i + 1, bytes[i]);
}

TEST(Colour8, ThirtyTwoBitValue)
{
    // Red is the lowest byte and alpha the highest. The values include all-zero, all-ones and
    // alpha-only, to check that ToU32 and SetFromU32 undo each other.
    const uint32_t values[] = {0x04030201u, 0u, 0xFFFFFFFFu, 0xFF000000u, 0x00ABCDEFu};
    for (uint32_t v : values)
    {
        const CColour8 c(v);
        EXPECT_EQ(v & 0xFF, c.GetRed());
        EXPECT_EQ(v >> 8 & 0xFF, c.GetGreen());
        EXPECT_EQ(v >> 16 & 0xFF, c.GetBlue());
        EXPECT_EQ(v >> 24, c.GetAlpha());
        EXPECT_EQ(v, c.ToU32());
        CColour8 d;
        // SetFromU32 returns the colour, which is what allows it to be compared directly.
        EXPECT_EQ(c, d.SetFromU32(v));
    }
}

TEST(Colour8, IntegralConstructorsKeepLowByte)
{
    // Integral constructors keep the low byte: 261 gives 5, -1 gives 255 and 300 gives 44. A
    // fourth argument of 256 gives alpha 0.
    ExpectRgba({5, 255, 44, 255}, CColour8(261, -1, 300u));
    ExpectRgba({255, 128, 0, 255}, CColour8(255, 128, 0));
    // Arguments of mixed integral types are accepted together.
    ExpectRgba({1, 2, 3, 0}, CColour8(uint8_t{1}, 2u, 3L, 256));
}

TEST(Colour8, FloatToByteRule)
{
    struct Case
    {
        float value;
        unsigned byte;
    };
    // Values are clamped to 0..1, NaN and negative infinity give 0, and the scaled result is
    // truncated: 0.5 times 255 is 127.5, which gives 127, and 0.999 gives 254.
    const Case cases[] = {
        {-0.5f, 0}, {0.0f, 0}, {0.5f, 127}, {0.999f, 254}, {1.0f, 255}, {1.5f, 255},
        {kNaN, 0}, {kInf, 255}, {-kInf, 0}, {1.0f / 255.0f, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        ExpectRgba({c.byte, c.byte, c.byte, 255}, CColour8(c.value, c.value, c.value));
        // The starting alpha of 9 shows that SetAlphaFloat replaces it.
        CColour8 s(0, 0, 0, 9);
        s.SetRedFloat(c.value);
        s.SetGreenFloat(c.value);
        s.SetBlueFloat(c.value);
        s.SetAlphaFloat(c.value);
        ExpectRgba({c.byte, c.byte, c.byte, c.byte}, s);
    }
    ExpectRgba({0, 127, 255, 255}, CColour8(-0.5f, 0.5f, 1.5f));
    // Doubles choose the float constructor too.
    ExpectRgba({255, 127, 0, 255}, CColour8(1.0, 0.5, 0.0));
}

// Unlike the constructors, the setters cap instead of keeping the low byte, so 300 gives 255 here
// but 44 in a constructor.
TEST(Colour8, ChannelSettersCapAt255)
{
    struct Case
    {
        unsigned value, stored;
    };
    const Case cases[] = {{0, 0}, {17, 17}, {255, 255}, {256, 255}, {300, 255}, {4294967295u, 255}};
    for (const Case& c : cases)
    {
        CColour8 colour(1, 2, 3, 4);
        colour.SetRed(c.value);
        colour.SetGreen(c.value);
        colour.SetBlue(c.value);
        // Alpha stays at 4 because only the colour setters were called.
        ExpectRgba({c.stored, c.stored, c.stored, 4}, colour);
    }
    CColour8 colour;
    colour.SetAlpha(7);
    EXPECT_EQ(7, colour.GetAlpha());
}

TEST(Colour8, FloatGetters)
{
    const CColour8 c(255, 0, 51);
    EXPECT_FLOAT_EQ(1.0f, c.GetRedFloat());
    EXPECT_FLOAT_EQ(0.0f, c.GetGreenFloat());
    // Float getters divide by 255, so 51 gives 0.2.
    EXPECT_FLOAT_EQ(0.2f, c.GetBlueFloat());
}

TEST(Colour8, InverseChannels)
{
    const CColour8 c(10, 0, 255);
    // Each inverse getter returns 255 minus the channel, so red 10 gives cyan 245.
    EXPECT_EQ(245, c.GetCyan());
    EXPECT_EQ(255, c.GetMagenta());
    EXPECT_EQ(0, c.GetYellow());

    struct Case
    {
        unsigned value, channel;
    };
    // The inverse byte setters write 255 minus the value, and anything at or above 255 gives 0.
    const Case cases[] = {{0, 255}, {55, 200}, {255, 0}, {300, 0}};
    for (const Case& k : cases)
    {
        CColour8 colour;
        colour.SetCyan(k.value);
        colour.SetMagenta(k.value);
        colour.SetYellow(k.value);
        ExpectRgba({k.channel, k.channel, k.channel, 255}, colour);
    }

    struct FloatCase
    {
        float value;
        unsigned channel;
    };
    // The float form converts by the float rule and then inverts, so 0.5 gives 127 and then 128.
    // NaN gives 0 and then 255, and infinity gives 255 and then 0.
    const FloatCase floatCases[] = {
        {-1.0f, 255}, {0.0f, 255}, {0.5f, 128}, {1.0f, 0}, {2.0f, 0}, {kNaN, 255}, {kInf, 0},
    };
    for (const FloatCase& k : floatCases)
    {
        SCOPED_TRACE(k.value);
        CColour8 colour;
        colour.SetCyanFloat(k.value);
        colour.SetMagentaFloat(k.value);
        colour.SetYellowFloat(k.value);
        ExpectRgba({k.channel, k.channel, k.channel, 255}, colour);
    }
}

TEST(Colour8, AddAndSubtractSaturateAndKeepAlpha)
{
    CColour8 sum(200, 100, 0, 7);
    sum += CColour8(100, 100, 100, 200);
    // Red saturates at 255. Alpha keeps the left operand's 7 instead of adding 200.
    ExpectRgba({255, 200, 100, 7}, sum);

    CColour8 difference(50, 100, 0, 9);
    difference -= CColour8(100, 50, 10, 1);
    // Subtraction stops at zero per channel, and alpha stays at 9.
    ExpectRgba({0, 50, 0, 9}, difference);

    CColour8 target(1, 2, 3, 4);
    // SetRgb copies only red, green and blue, so the target keeps alpha 4.
    target.SetRgb(CColour8(9, 8, 7, 6));
    ExpectRgba({9, 8, 7, 4}, target);
}

TEST(Colour8, ScaleByFactor)
{
    struct Case
    {
        float factor;
        Rgba expected;
    };
    // The factor is clamped to 0..1: NaN acts as 0 and infinity as 1. Products are truncated, so
    // 101 times 0.5 gives 50, and 1 times 0.75 gives 0. Alpha stays at 77.
    const Case cases[] = {
        {-1.0f, {0, 0, 0, 77}}, {0.0f, {0, 0, 0, 77}}, {0.5f, {100, 50, 0, 77}},
        {0.75f, {150, 75, 0, 77}}, {1.0f, {200, 101, 1, 77}}, {2.0f, {200, 101, 1, 77}},
        {kNaN, {0, 0, 0, 77}}, {kInf, {200, 101, 1, 77}},
    };
    const CColour8 base(200, 101, 1, 77);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.factor);
        ExpectRgba(c.expected, base * c.factor);
        CColour8 scaled(base);
        scaled *= c.factor;
        ExpectRgba(c.expected, scaled);
    }
}

TEST(Colour8, FadeAlpha)
{
    struct Case
    {
        float factor;
        unsigned alpha;
    };
    // Alpha is multiplied by the clamped factor and truncated, so 255 times 0.5 gives 127. Colour
    // channels are untouched.
    const Case cases[] = {{0.5f, 127}, {0.0f, 0}, {-1.0f, 0}, {1.0f, 255}, {2.0f, 255}, {kNaN, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.factor);
        CColour8 colour(10, 20, 30, 255);
        colour.FadeAlpha(c.factor);
        ExpectRgba({10, 20, 30, c.alpha}, colour);
    }
}

TEST(Colour8, Blend)
{
    struct Case
    {
        CColour8 from, to;
        float factor;
        Rgba expected;
    };
    // Alpha blends along with the colour channels. The factor is clamped, and NaN returns the
    // start colour.
    const Case cases[] = {
        {CColour8(0, 0, 0, 255), CColour8(255, 255, 255, 255), 0.5f, {127, 127, 127, 255}},
        {CColour8(0, 0, 0, 255), CColour8(255, 255, 255, 255), 0.0f, {0, 0, 0, 255}},
        {CColour8(0, 0, 0, 255), CColour8(255, 255, 255, 255), -3.0f, {0, 0, 0, 255}},
        {CColour8(0, 0, 0, 255), CColour8(255, 255, 255, 255), 1.5f, {255, 255, 255, 255}},
        {CColour8(0, 0, 0, 255), CColour8(255, 255, 255, 255), 1.0f, {255, 255, 255, 255}},
        {CColour8(0, 0, 0, 255), CColour8(255, 255, 255, 255), kNaN, {0, 0, 0, 255}},
        // Truncation toward zero on a falling channel: 255 + (-63) = 192.
        {CColour8(255, 0, 100, 0), CColour8(128, 255, 100, 255), 0.5f, {192, 127, 100, 127}},
        {CColour8(10, 20, 30, 40), CColour8(10, 20, 30, 40), 0.3f, {10, 20, 30, 40}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.factor);
        ExpectRgba(c.expected, c.from.Blend(c.to, c.factor));
    }
}

TEST(Colour8, MergeHighestTakesPrecedence)
{
    CColour8 colour(10, 200, 30, 0);
    colour.MergeHtp(CColour8(100, 20, 30, 5));
    // Each colour channel takes the larger value, and alpha becomes 255 even though both inputs
    // had alpha below it.
    ExpectRgba({100, 200, 30, 255}, colour);
}

TEST(Colour8, BrightnessOrderAndDistance)
{
    EXPECT_FLOAT_EQ(0.0f, CColour8().GetBrightness());
    EXPECT_FLOAT_EQ(1.0f, CColour8(255, 255, 255).GetBrightness());
    // Brightness is the mean of red, green and blue over 255, so pure red gives one third.
    EXPECT_FLOAT_EQ(1.0f / 3.0f, CColour8(255, 0, 0).GetBrightness());

    EXPECT_TRUE(CColour8(0, 0, 0) < CColour8(1, 0, 0));
    EXPECT_FALSE(CColour8(1, 0, 0) < CColour8(0, 0, 0));
    // Same brightness, alpha ignored: neither is less.
    EXPECT_FALSE(CColour8(255, 0, 0, 0) < CColour8(0, 255, 0, 255));
    EXPECT_FALSE(CColour8(0, 255, 0, 255) < CColour8(255, 0, 0, 0));

    // Distance is Euclidean over red, green and blue: 3 and 4 give 5. Alpha differences add
    // nothing.
    EXPECT_FLOAT_EQ(5.0f, CColour8(0, 0, 0).GetDistance(CColour8(3, 4, 0, 0)));
    EXPECT_FLOAT_EQ(0.0f, CColour8(9, 9, 9, 0).GetDistance(CColour8(9, 9, 9, 255)));
}

TEST(Colour8, EqualityCoversAllFourChannels)
{
    const CColour8 a(1, 2, 3, 4);
    EXPECT_TRUE(a == CColour8(1, 2, 3, 4));
    for (const CColour8& b : {CColour8(0, 2, 3, 4), CColour8(1, 0, 3, 4), CColour8(1, 2, 0, 4), CColour8(1, 2, 3, 0)})
    {
        EXPECT_FALSE(a == b);
        EXPECT_TRUE(a != b);
    }
}

TEST(Colour8, SixteenBitConversions)
{
    // ToColour16 widens 255 to 65535 and other values by 256, so alpha 254 becomes intensity 65024
    // and white is zero. Converting the other way with the CColour16 constructor gives 65280 for
    // 255.
    const CColour16 wide = CColour8(255, 128, 0, 254).ToColour16();
    EXPECT_EQ(65535, wide.GetRed());
    EXPECT_EQ(32768, wide.GetGreen());
    EXPECT_EQ(0, wide.GetBlue());
    EXPECT_EQ(0, wide.GetWhite());
    EXPECT_EQ(65024, wide.GetIntensity());

    CColour16 source;
    source.SetRed8(0x12);
    source.SetGreen8(0xAB);
    source.SetBlue8(255);
    source.SetIntensity8(0x40);
    // Building from a 16-bit colour takes the high bytes, with intensity becoming alpha.
    ExpectRgba({0x12, 0xAB, 0xFF, 0x40}, CColour8(source));
}

TEST(Colour8, TextForm)
{
    // The text form is "0x" followed by six uppercase hex digits for red, green and blue; alpha is
    // left out.
    EXPECT_EQ("0x12AB3F", CColour8(0x12, 0xAB, 0x3F, 0).ToString());
    std::string out = "old";
    EXPECT_EQ("0xFF0001", CColour8(255, 0, 1).ToString(out));
    EXPECT_EQ("0xFF0001", out);
}

TEST(Colour8, Parse)
{
    struct Case
    {
        const char* text;
        bool accepted;
    };
    // Either "#" or "0x"/"0X" can start the text, followed by exactly six hex digits in either
    // case. Signs, spaces, a trailing newline, extra digits and doubled prefixes are all rejected.
    const Case cases[] = {
        {"#12ab3f", true}, {"0X12AB3F", true}, {"0x12ab3F", true}, {"#12AB3F", true},
        {"0x12ab3", false}, {"#12AB3", false}, {" #12AB3F", false}, {"#12AB3F ", false},
        {"0x12AB3G", false}, {"", false}, {"0x", false}, {"#", false}, {"12AB3F", false},
        {"0x12AB3F00", false}, {"##12AB3F", false}, {"0x+2AB3F", false}, {"0x 2AB3F", false},
        {"0#12AB3F", false}, {"#0x12AB3F", false}, {"0x12AB3F\n", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        CColour8 colour(1, 2, 3, 4);
        colour.Parse(c.text);
        // Success sets alpha to 255, and a rejected string leaves all four channels as they were.
        if (c.accepted)
            ExpectRgba({0x12, 0xAB, 0x3F, 255}, colour);
        else
            ExpectRgba({1, 2, 3, 4}, colour);
    }

    CColour8 blue(9, 9, 9, 9);
    blue.Parse("0X0000FF");
    ExpectRgba({0, 0, 255, 255}, blue);
    CColour8 unchanged(9, 9, 9, 9);
    // A single bad final digit rejects the whole string, so no channel is partly updated.
    unchanged.Parse("0x0000FG");
    ExpectRgba({9, 9, 9, 9}, unchanged);
}

TEST(Colour8, TextRoundTripKeepsRgb)
{
    for (const CColour8& c : {CColour8(0, 0, 0), CColour8(255, 255, 255), CColour8(0x12, 0xAB, 0x3F, 0)})
    {
        CColour8 back(7, 7, 7, 7);
        back.Parse(c.ToString());
        // Red, green and blue come back exactly, and alpha becomes 255 because the text has no
        // alpha.
        ExpectRgba({c.GetRed(), c.GetGreen(), c.GetBlue(), 255}, back);
    }
}

TEST(Colour8, MapRgb)
{
    SDL_PixelFormat format{};
    format.BitsPerPixel = 32;
    format.BytesPerPixel = 4;
    format.Rshift = 16;
    format.Gshift = 8;
    format.Bshift = 0;
    format.Rmask = 0x00FF0000u;
    format.Gmask = 0x0000FF00u;
    format.Bmask = 0x000000FFu;
    // This format puts red in the third byte. With no alpha mask, the result has zero in its top
    // byte.
    EXPECT_EQ(0x0012AB3Fu, CColour8(0x12, 0xAB, 0x3F, 0).MapRgb(&format));
    // A null format gives zero even for white.
    EXPECT_EQ(0u, CColour8(255, 255, 255).MapRgb(nullptr));
}
