// Images into and out of surfaces of every 32-bit channel order agree with SDL's own pixel mapping,
// and only wholly opaque surfaces are switched to copying blits.
#include "shared/resources/Surface.h"

#include "shared/resources/SurfacePixel.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Channel masks for SDL_CreateRGBSurface; a zero alpha mask gives a surface without alpha.
struct TFormat
{
    const char* name;
    Uint32 red, green, blue, alpha;
};

// Named by channel order from the high bits down; the XRGB and XBGR rows are 32-bit without alpha,
// the 24-bit rows use three bytes per pixel.
const TFormat kFormats[] = {
    {"ARGB", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
    {"ABGR", 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
    {"RGBA", 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
    {"BGRA", 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF},
    {"XRGB", 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
    {"XBGR", 0x000000FF, 0x0000FF00, 0x00FF0000, 0},
    {"RGB24", 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {"BGR24", 0x0000FF, 0x00FF00, 0xFF0000, 0},
    // Not whole bytes: SDL's own mapping.
    {"RGB565", 0xF800, 0x07E0, 0x001F, 0},
};

// Distinct channels everywhere, alpha included.
CImage Varied(uint32_t width, uint32_t height)
{
    CImage image(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            image.SetPixel(x, y, CColour8(x * 37 + 1, y * 53 + 2, (x + y) * 11 + 3, x * 29 + y * 7));
    return image;
}

// Bits per pixel for SDL_CreateRGBSurface: 16 for RGB565, 24 for the two 24-bit orders, 32 for the
// rest.
int Bits(const TFormat& format)
{
    const std::string name = format.name;
    return name == "RGB565" ? 16 : name == "RGB24" || name == "BGR24" ? 24 : 32;
}

}  // namespace

TEST(SurfaceFormats, PixelsGoInAndOutAsSdlMapsThem)
{
    const CImage image = Varied(9, 7);
    for (const TFormat& format : kFormats)
    {
        SCOPED_TRACE(format.name);
        SDL_Surface* raw = SDL_CreateRGBSurface(0, 9, 7, Bits(format), format.red, format.green, format.blue,
            format.alpha);
        ASSERT_NE(nullptr, raw);
        CSurface surface(raw);
        SDL_FreeSurface(raw);
        ASSERT_NE(nullptr, surface.GetSurface());
        surface.SetPixels(image);

        SDL_Surface* s = surface.GetSurface();
        const CImage back = surface.ToImage();
        for (uint32_t y = 0; y < 7; ++y)
        {
            for (uint32_t x = 0; x < 9; ++x)
            {
                const CColour8 in = image.GetPixel(x, y);
                // The expected raw value is SDL's own mapping, so formats without alpha drop it
                // and RGB565 drops the low bits of each channel, just as SDL does.
                const Uint32 expected = SDL_MapRGBA(s->format, in.GetRed(), in.GetGreen(), in.GetBlue(),
                    in.GetAlpha());
                ASSERT_EQ(expected, ReadRawPixel(s, int32_t(x), int32_t(y))) << x << "," << y;
                Uint8 r = 0, g = 0, b = 0, a = 0;
                // Decoding that value gives the colour ToImage must return; SDL reports alpha 255
                // for formats without an alpha mask.
                SDL_GetRGBA(expected, s->format, &r, &g, &b, &a);
                ASSERT_EQ(CColour8(r, g, b, a), back.GetPixel(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(SurfaceFormats, OpaqueImagesTakeTheTargetsFormatAndCopyTranslucentOnesBlend)
{
    CImage opaque = Varied(4, 4);
    // SetAlpha(1.0f) makes every pixel fully opaque; oneClear differs in one pixel at alpha 254,
    // which is enough to count as translucent.
    opaque.SetAlpha(1.0f);
    CImage oneClear = opaque;
    oneClear.SetPixel(3, 3, CColour8(1, 2, 3, 254));

    struct TTarget
    {
        const char* name;
        int bits;
        Uint32 red, green, blue, alpha;
        bool takesFormat;  // an opaque image gets the target's masks
    };
    // RGB565 is the one target whose format is not taken: an opaque image then gets red at
    // 0x00FF0000 and blue at 0x000000FF instead.
    const TTarget targets[] = {
        {"XRGB", 32, 0xFF0000, 0xFF00, 0xFF, 0, true},
        {"XBGR", 32, 0xFF, 0xFF00, 0xFF0000, 0, true},
        {"ARGB", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, true},
        {"RGB24", 24, 0xFF0000, 0xFF00, 0xFF, 0, true},
        {"BGR24", 24, 0xFF, 0xFF00, 0xFF0000, 0, true},
        {"RGB565", 16, 0xF800, 0x07E0, 0x001F, 0, false},
    };
    for (const TTarget& t : targets)
    {
        SCOPED_TRACE(t.name);
        SDL_Surface* target = SDL_CreateRGBSurface(0, 4, 4, t.bits, t.red, t.green, t.blue, t.alpha);
        ASSERT_NE(nullptr, target);

        CSurface copying;
        copying.SetImageFor(opaque, target);
        const SDL_PixelFormat* format = copying.GetSurface()->format;
        // An opaque image is copied without per-pixel blending, so SDL_SRCALPHA stays clear.
        EXPECT_EQ(0u, copying.GetSurface()->flags & SDL_SRCALPHA);
        EXPECT_EQ(t.takesFormat ? t.red : 0x00FF0000u, format->Rmask);
        EXPECT_EQ(t.takesFormat ? t.blue : 0x000000FFu, format->Bmask);
        // Exact equality holds because every channel of the image's surface is 8-bit here,
        // including the fallback used for RGB565.
        EXPECT_TRUE(copying.ToImage() == opaque);
        // Blitted, the target holds the image's pixels.
        ASSERT_EQ(0, SDL_BlitSurface(copying.GetSurface(), nullptr, target, nullptr));
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 4; ++x)
            {
                Uint8 r = 0, g = 0, b = 0;
                SDL_GetRGB(ReadRawPixel(target, int32_t(x), int32_t(y)), target->format, &r, &g, &b);
                const CColour8 in = opaque.GetPixel(x, y);
                // The expected colour is the input passed through the target's mapping and back,
                // so the loss on a 16-bit target is allowed for.
                const Uint32 mapped = SDL_MapRGB(target->format, in.GetRed(), in.GetGreen(), in.GetBlue());
                Uint8 er = 0, eg = 0, eb = 0;
                SDL_GetRGB(mapped, target->format, &er, &eg, &eb);
                ASSERT_EQ(CColour8(er, eg, eb), CColour8(r, g, b)) << x << "," << y;
            }

        CSurface blending;
        blending.SetImageFor(oneClear, target);
        // One translucent pixel keeps an alpha channel in the top byte and blending on, whatever
        // the target.
        EXPECT_NE(0u, blending.GetSurface()->flags & SDL_SRCALPHA);
        EXPECT_EQ(0xFF000000u, blending.GetSurface()->format->Amask);
        EXPECT_TRUE(blending.ToImage() == oneClear);
        SDL_FreeSurface(target);
    }

    // Without a target: RGBA, copied when opaque.
    CSurface alone;
    // With no target an opaque image still gets a surface with alpha in the top byte, and is
    // copied.
    alone.SetImageFor(opaque, nullptr);
    EXPECT_EQ(0xFF000000u, alone.GetSurface()->format->Amask);
    EXPECT_EQ(0u, alone.GetSurface()->flags & SDL_SRCALPHA);
}
