// Channel rules, arithmetic, conversions and text forms of CColour16.
#include "shared/values/Colour16.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "shared/values/Colour8.h"
#include "support/Values.h"

namespace
{

// Expected channel values, listed in the same order that ExpectChannels reads the getters.
struct Channels
{
    unsigned red, green, blue, white, intensity;
};

// Checks each of the five channels with a separate assertion, so a failure names the channel that
// differs.
void ExpectChannels(const Channels& expected, const CColour16& c)
{
    EXPECT_EQ(expected.red, c.GetRed());
    EXPECT_EQ(expected.green, c.GetGreen());
    EXPECT_EQ(expected.blue, c.GetBlue());
    EXPECT_EQ(expected.white, c.GetWhite());
    EXPECT_EQ(expected.intensity, c.GetIntensity());
}

// Intensity is set through its high byte (0xFF00 would widen to 65535).
CColour16 Make(const Channels& ch)
{
    CColour16 c;
    c.SetRedFloat(ch.red / 65535.0f);
    c.SetGreenFloat(ch.green / 65535.0f);
    c.SetBlueFloat(ch.blue / 65535.0f);
    c.SetWhiteFloat(ch.white / 65535.0f);
    // Drops the low byte before setting intensity, so 0x4000 is stored as 0x40 and widened back to
    // 0x4000.
    c.SetIntensity8(ch.intensity >> 8);
    return c;
}
}

// A default colour has zero in red, green, blue and white, but full intensity; the text form shows
// only red, green and blue.
TEST(Colour16, Default)
{
    const CColour16 c;
    ExpectChannels({0, 0, 0, 0, 65535}, c);
    EXPECT_EQ("0x000000", c.ToString());
}

TEST(Colour16, Constructors)
{
    // Byte arguments widen by 256, except that 255 becomes 65535: 128 gives 32768, and a fourth
    // argument of 254 gives intensity 65024.
    ExpectChannels({65535, 32768, 0, 0, 65535}, CColour16(255, 128, 0));
    ExpectChannels({65535, 32768, 0, 0, 65024}, CColour16(255, 128, 0, 254));
    // Only the low byte of each argument is used: -1 becomes 255, which gives 65535, and 300
    // becomes 44, which gives 11264.
    ExpectChannels({1280, 65535, 11264, 0, 65535}, CColour16(5u, -1, 300)); // low bytes
    // From an 8-bit colour nothing is widened: 255 gives 65280.
    ExpectChannels({65280, 32768, 0, 0, 65280}, CColour16(CColour8(255, 128, 0, 255)));
    // An alpha of zero gives an intensity of zero.
    ExpectChannels({0, 0, 0, 0, 0}, CColour16(CColour8(0, 0, 0, 0)));
    // From 32 bits every byte is widened.
    ExpectChannels({256, 512, 768, 0, 1024}, CColour16(0x04030201u));
    // The bytes run from red in the lowest byte to intensity in the highest, so 0xFFFF00FF leaves
    // green at zero and sets the other three to full.
    ExpectChannels({65535, 0, 65535, 0, 65535}, CColour16(0xFFFF00FFu));
    CColour16 assigned(9, 9, 9);
    assigned.SetWhiteFloat(1.0f);
    // Assigning from 32 bits replaces every channel, which clears the white set above; the zero
    // top byte gives intensity 0.
    assigned = 0x000000FFu;
    ExpectChannels({65535, 0, 0, 0, 0}, assigned);
    assigned = CColour8(1, 2, 3, 4);
    ExpectChannels({256, 512, 768, 0, 1024}, assigned);
}

// Floats are clamped to 0..1, and NaN counts as 0. The result is scaled by 65535 and truncated, so
// 0.5 gives 32767.5, which becomes 32767.
TEST(Colour16, FloatToWordRule)
{
    struct Case
    {
        float value;
        unsigned word, inverse;
    };
    const Case cases[] = {
        {-0.5f, 0, 65535}, {0.0f, 0, 65535}, {0.5f, 32767, 32768}, {1.0f, 65535, 0},
        {1.5f, 65535, 0}, {kNaN, 0, 65535},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        // The three-float constructor leaves white at zero and intensity at full.
        ExpectChannels({c.word, c.word, c.word, 0, 65535}, CColour16(c.value, c.value, c.value));
        CColour16 colour;
        colour.SetRedFloat(c.value);
        colour.SetGreenFloat(c.value);
        colour.SetBlueFloat(c.value);
        colour.SetWhiteFloat(c.value);
        ExpectChannels({c.word, c.word, c.word, c.word, 65535}, colour);
        colour.SetCyanFloat(c.value);
        colour.SetMagentaFloat(c.value);
        colour.SetYellowFloat(c.value);
        // The cyan, magenta and yellow setters write 65535 minus the word into red, green and blue
        // (0.5 gives 32768) and leave white unchanged.
        ExpectChannels({c.inverse, c.inverse, c.inverse, c.word, 65535}, colour);
    }
    ExpectChannels({0, 32767, 65535, 0, 65535}, CColour16(-0.5f, 0.5f, 1.5f));
}

// The colour setters cap at 255 and then widen. The intensity setter keeps only the low byte
// before it widens, and the cyan, magenta and yellow setters invert the capped byte first, so 1
// gives 254, which is 65024.
TEST(Colour16, ByteSetters)
{
    struct Case
    {
        unsigned value, rgb, intensity, inverse;
    };
    const Case cases[] = {
        {0, 0, 0, 65535},
        {1, 256, 256, 65024},
        {254, 65024, 65024, 256},
        {255, 65535, 65535, 0},
        {256, 65535, 0, 0},       // intensity: 256 * 256 modulo 65536
        {300, 65535, 11264, 0},   // intensity: 76800 modulo 65536
        {511, 65535, 65535, 0},   // intensity: low byte 255
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        CColour16 colour;
        colour.SetRed8(c.value);
        colour.SetGreen8(c.value);
        colour.SetBlue8(c.value);
        colour.SetIntensity8(c.value);
        ExpectChannels({c.rgb, c.rgb, c.rgb, 0, c.intensity}, colour);
        colour.SetCyan8(c.value);
        colour.SetMagenta8(c.value);
        colour.SetYellow8(c.value);
        ExpectChannels({c.inverse, c.inverse, c.inverse, 0, c.intensity}, colour);
    }
}

// Each 8-bit getter returns the high byte, so 0x00FF reads as 0 and 0xFF00 reads as 255. The
// inverse getters return 255 minus that high byte.
TEST(Colour16, Getters)
{
    const CColour16 c = Make({0x1234, 0xFF00, 0x00FF, 0x8000, 0x4000});
    EXPECT_EQ(0x12, c.GetRed8());
    EXPECT_EQ(0xFF, c.GetGreen8());
    EXPECT_EQ(0x00, c.GetBlue8());
    EXPECT_EQ(0x80, c.GetWhite8());
    EXPECT_EQ(0x40, c.GetIntensity8());
    EXPECT_EQ(255 - 0x12, c.GetCyan8());
    EXPECT_EQ(0, c.GetMagenta8());
    EXPECT_EQ(255, c.GetYellow8());
    EXPECT_FLOAT_EQ(0x1234 / 65535.0f, c.GetRedFloat());
    EXPECT_FLOAT_EQ(0xFF00 / 65535.0f, c.GetGreenFloat());
    EXPECT_FLOAT_EQ(0x00FF / 65535.0f, c.GetBlueFloat());
    EXPECT_FLOAT_EQ(0x8000 / 65535.0f, c.GetWhiteFloat());
}

// Addition and subtraction saturate on red, green, blue and white: 60000 plus 10000 stops at
// 65535, and 100 minus 200 stops at 0. Intensity keeps the left operand's value.
TEST(Colour16, AddSubtractScale)
{
    CColour16 sum = Make({60000, 100, 0, 65000, 0x4000});
    sum += Make({10000, 200, 5, 1000, 0xFF00});
    ExpectChannels({65535, 300, 5, 65535, 0x4000}, sum);

    CColour16 difference = Make({100, 5000, 0, 10, 0x4000});
    difference -= Make({200, 1000, 7, 10, 0xFF00});
    ExpectChannels({0, 4000, 0, 0, 0x4000}, difference);

    struct Case
    {
        float factor;
        Channels expected;
    };
    // The factor is clamped to 0..1, and NaN counts as 0. Products are truncated: 5 times 0.5
    // gives 2, and 1 times 0.5 gives 0. Intensity is never scaled.
    const Case cases[] = {
        {-1.0f, {0, 0, 0, 0, 0x4000}}, {0.0f, {0, 0, 0, 0, 0x4000}},
        {0.5f, {32767, 500, 0, 2, 0x4000}}, {1.0f, {65535, 1000, 1, 5, 0x4000}},
        {3.0f, {65535, 1000, 1, 5, 0x4000}}, {kNaN, {0, 0, 0, 0, 0x4000}},
    };
    const CColour16 base = Make({65535, 1000, 1, 5, 0x4000});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.factor);
        ExpectChannels(c.expected, base * c.factor);
        CColour16 scaled(base);
        scaled *= c.factor;
        ExpectChannels(c.expected, scaled);
    }
}

// Blend interpolates all five channels. A falling channel from 65535 to 0 at 0.5 ends at 32768,
// while a rising one ends at 32767.
TEST(Colour16, BlendAllFiveChannels)
{
    const CColour16 from = Make({0, 65535, 100, 0, 0});
    const CColour16 to = Make({65535, 0, 100, 1000, 0xFE00});
    ExpectChannels({32767, 32768, 100, 500, 0x7F00}, from.Blend(to, 0.5f));
    EXPECT_EQ(from, from.Blend(to, 0.0f));
    // The factor is clamped, so NaN and 0 both return the start colour, and 7 returns the end
    // colour.
    EXPECT_EQ(from, from.Blend(to, kNaN));
    EXPECT_EQ(to, from.Blend(to, 1.0f));
    EXPECT_EQ(to, from.Blend(to, 7.0f));
}

TEST(Colour16, MergeHighestTakesPrecedence)
{
    CColour16 a = Make({100, 5000, 0, 7, 0x4000});
    // Red, green, blue and white each take the larger value. Intensity stays at 0x4000 even though
    // the merged colour's intensity is 65535.
    a.MergeHtp(Make({200, 10, 0, 3, 0xFF00}));
    ExpectChannels({200, 5000, 0, 7, 0x4000}, a);

    CColour16 b = Make({0x1280, 0xFF00, 0x0000, 0x9000, 0x4000});
    // Merging an 8-bit colour compares high bytes, so red becomes 0x12 widened to 0x1200. A merged
    // byte of 255 widens to 65535, white becomes zero and intensity becomes full.
    b.MergeHtp(CColour8(0x10, 0x20, 0xFF, 0));
    ExpectChannels({0x1200, 65535, 65535, 0, 65535}, b);
}

TEST(Colour16, EightBitForms)
{
    const CColour16 c = Make({0x12FF, 0xAB00, 0x3F80, 0xFFFF, 0x4000});
    // The packed value holds high bytes from red in the lowest byte to intensity in the highest;
    // low bytes such as 0xFF and 0x80 are dropped, and white is not included.
    EXPECT_EQ(0x403FAB12u, c.ToU32());
    EXPECT_EQ(CColour8(0x12, 0xAB, 0x3F, 0x40), c.ToColour8());
    EXPECT_EQ("0x12AB3F", c.ToString());
    std::string out = "old";
    // The overload overwrites the previous contents of its argument and returns the same text.
    EXPECT_EQ("0x12AB3F", c.ToString(out));
    EXPECT_EQ("0x12AB3F", out);
}

TEST(Colour16, DisplayColour)
{
    struct Case
    {
        Channels colour;
        CColour8 shown;
    };
    // In these cases a full colour channel shows as 191, and full white adds 63 to every channel,
    // so the two together give 254. Alpha is the high byte of intensity and does not dim the
    // colour channels.
    const Case cases[] = {
        {{65535, 0, 0, 65535, 65535}, CColour8(254, 63, 63, 255)},
        {{65535, 65535, 65535, 0, 65535}, CColour8(191, 191, 191, 255)},
        {{0, 0, 0, 65535, 0x8000}, CColour8(63, 63, 63, 128)},
        {{65535, 65535, 65535, 65535, 65535}, CColour8(254, 254, 254, 255)},
        {{0, 0, 0, 0, 0}, CColour8(0, 0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, Make(c.colour).GetDisplayColour()) << Make(c.colour).ToString();
}

TEST(Colour16, BrightnessDistanceEquality)
{
    EXPECT_FLOAT_EQ(1.0f, CColour16(255, 255, 255).GetBrightness());
    EXPECT_FLOAT_EQ(0.0f, CColour16().GetBrightness());
    EXPECT_TRUE(CColour16(0, 0, 0) < CColour16(0, 0, 1));
    // Ordering compares brightness of red, green and blue alone, so full white is neither less nor
    // greater than black.
    EXPECT_FALSE(Make({0, 0, 0, 65535, 65535}) < CColour16()); // white plays no part
    EXPECT_FALSE(CColour16() < Make({0, 0, 0, 65535, 65535}));
    // Distance uses high bytes, so 0x03FF and 0x0400 give 3 and 4, which makes 5. White is
    // ignored.
    EXPECT_FLOAT_EQ(5.0f, CColour16(0, 0, 0).GetDistance(Make({0x03FF, 0x0400, 0, 9, 0})));

    const CColour16 a = Make({1, 2, 3, 4, 0x0500});
    EXPECT_TRUE(a == Make({1, 2, 3, 4, 0x0500}));
    for (const CColour16& b : {Make({0, 2, 3, 4, 0x0500}), Make({1, 0, 3, 4, 0x0500}), Make({1, 2, 0, 4, 0x0500}),
             Make({1, 2, 3, 0, 0x0500}), Make({1, 2, 3, 4, 0x0600})})
    {
        EXPECT_FALSE(a == b);
        EXPECT_TRUE(a != b);
    }
}

TEST(Colour16, Parse)
{
    struct Case
    {
        const char* text;
        bool accepted;
    };
    // Only a "0x" or "0X" prefix followed by exactly six hex digits is accepted; "#" and
    // surrounding spaces are rejected.
    const Case cases[] = {
        {"0x12AB3F", true}, {"0X12ab3f", true}, {"#12AB3F", false}, {"0x12AB3", false},
        {" 0x12AB3F", false}, {"0x12AB3F ", false}, {"0x12AB3G", false}, {"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        CColour16 colour = Make({1, 2, 3, 4, 0x0500});
        colour.Parse(c.text);
        // A successful parse sets high bytes with zero low bytes, clears white and sets full
        // intensity; a rejected string changes nothing.
        if (c.accepted)
            ExpectChannels({0x1200, 0xAB00, 0x3F00, 0, 65535}, colour);
        else
            ExpectChannels({1, 2, 3, 4, 0x0500}, colour);
    }
    CColour16 full;
    full.Parse("0xFF00FE");
    // A parsed byte of FF widens to 65535, and FE widens to 65024.
    ExpectChannels({65535, 0, 65024, 0, 65535}, full);
}

// ToString then Parse restores a channel exactly when it is 65535 or a
// multiple of 256 other than 65280.
TEST(Colour16, TextRoundTrip)
{
    struct Case
    {
        unsigned channel;
        bool restored;
    };
    const Case cases[] = {{0, true}, {256, true}, {0x1200, true}, {65535, true}, {65280, false}, {1, false},
        {0x12FF, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.channel);
        const CColour16 colour = Make({c.channel, c.channel, c.channel, 0, 65535});
        CColour16 back;
        back.Parse(colour.ToString());
        // Comparing all five channels works here because Parse also writes white 0 and full
        // intensity, matching the colour built above.
        EXPECT_EQ(c.restored, back == colour);
    }
}

TEST(Colour16, MapRgb)
{
    SDL_PixelFormat format{};
    format.BitsPerPixel = 32;
    format.BytesPerPixel = 4;
    format.Rshift = 0;
    format.Gshift = 8;
    format.Bshift = 16;
    format.Rmask = 0x000000FFu;
    format.Gmask = 0x0000FF00u;
    format.Bmask = 0x00FF0000u;
    // Red sits in the lowest byte of this format, and each channel maps from its high byte. With
    // no alpha mask, intensity does not appear in the result.
    EXPECT_EQ(0x003FAB12u, Make({0x12FF, 0xAB00, 0x3F80, 0, 0}).MapRgb(&format));
    // A null format gives zero.
    EXPECT_EQ(0u, CColour16().MapRgb(nullptr));
}
