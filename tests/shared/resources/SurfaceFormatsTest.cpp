// Images into and out of surfaces of every 32-bit channel order agree with SDL's own pixel mapping,
// and only wholly opaque surfaces are switched to copying blits.
#include "shared/resources/Surface.h"

#include "shared/resources/SurfacePixel.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

struct TFormat
{
    const char* name;
    Uint32 red, green, blue, alpha;
};

const TFormat kFormats[] = {
    {"ARGB", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
    {"ABGR", 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
    {"RGBA", 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
    {"BGRA", 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF},
    {"XRGB", 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
    {"XBGR", 0x000000FF, 0x0000FF00, 0x00FF0000, 0},
    // Not whole bytes: SDL's own mapping.
    {"RGB565", 0xF800, 0x07E0, 0x001F, 0},
    {"RGB24", 0xFF0000, 0x00FF00, 0x0000FF, 0},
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

int Bits(const TFormat& format)
{
    const std::string name = format.name;
    return name == "RGB565" ? 16 : name == "RGB24" ? 24 : 32;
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
                const Uint32 expected = SDL_MapRGBA(s->format, in.GetRed(), in.GetGreen(), in.GetBlue(),
                    in.GetAlpha());
                ASSERT_EQ(expected, ReadRawPixel(s, int32_t(x), int32_t(y))) << x << "," << y;
                Uint8 r = 0, g = 0, b = 0, a = 0;
                SDL_GetRGBA(expected, s->format, &r, &g, &b, &a);
                ASSERT_EQ(CColour8(r, g, b, a), back.GetPixel(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(SurfaceFormats, OnlyWhollyOpaqueSurfacesBlitByCopying)
{
    CImage opaque = Varied(4, 4);
    opaque.SetAlpha(1.0f);
    CImage oneClear = opaque;
    oneClear.SetPixel(3, 3, CColour8(1, 2, 3, 254));

    CSurface copying(opaque);
    ASSERT_NE(0u, copying.GetSurface()->flags & SDL_SRCALPHA);
    copying.CopyWhenOpaque();
    EXPECT_EQ(0u, copying.GetSurface()->flags & SDL_SRCALPHA);
    EXPECT_TRUE(copying.ToImage() == opaque);

    CSurface blending(oneClear);
    blending.CopyWhenOpaque();
    EXPECT_NE(0u, blending.GetSurface()->flags & SDL_SRCALPHA);

    // A surface without alpha blits by copying anyway; nothing changes.
    SDL_Surface* raw = SDL_CreateRGBSurface(0, 4, 4, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    CSurface plain(raw);
    SDL_FreeSurface(raw);
    plain.CopyWhenOpaque();
    EXPECT_EQ(0u, plain.GetSurface()->flags & SDL_SRCALPHA);

    CSurface none(static_cast<SDL_Surface*>(nullptr));
    none.CopyWhenOpaque();
    EXPECT_EQ(nullptr, none.GetSurface());
}
