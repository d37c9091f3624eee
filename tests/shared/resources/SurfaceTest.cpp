// CSurface and surface pixel access: sizes, images in and out, dimming, filling and scaled drawing.
#include "shared/resources/Surface.h"

#include "shared/resources/SurfacePixel.h"

#include "ImageTestSupport.h"
#include "support/Colours.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>

using imagetest::Numbered;
using imagetest::Picture;
using imagetest::Rows;

// Every constructor must give 32 bits per pixel, with alpha in the top byte, then red, green and
// blue, and no SDL_HWSURFACE flag. The default size is 10 by 10. A request of 0 by 7000 comes out
// 1 by 5120, so a zero side is raised to 1 and a tall one is cut to 5120.
TEST(Surface, SizesAreClampedAndSurfacesAre32BitRgba)
{
    struct Case { CSurface surface; uint32_t width, height; };
    const Case cases[] = {
        {CSurface(), 10, 10},
        {CSurface(0, 7000), 1, 5120},
        {CSurface(3, 4), 3, 4},
        {CSurface(CImage(6, 2)), 6, 2},
    };
    for (const Case& c : cases)
    {
        ASSERT_NE(c.surface.GetSurface(), nullptr);
        EXPECT_EQ(c.surface.GetWidth(), c.width);
        EXPECT_EQ(c.surface.GetHeight(), c.height);
        const SDL_PixelFormat* format = c.surface.GetSurface()->format;
        EXPECT_EQ(format->BitsPerPixel, 32);
        EXPECT_EQ(format->Rmask, 0x00FF0000u);
        EXPECT_EQ(format->Gmask, 0x0000FF00u);
        EXPECT_EQ(format->Bmask, 0x000000FFu);
        EXPECT_EQ(format->Amask, 0xFF000000u);
        EXPECT_EQ(c.surface.GetSurface()->flags & SDL_HWSURFACE, 0u);
    }
}

TEST(Surface, ImageGoesInAndComesBackUnchanged)
{
    CImage image = Numbered(7, 5);
    // One half-transparent pixel and one fully transparent pixel with a non-zero colour show that
    // alpha, and the colour under alpha 0, both survive the round trip.
    image.SetPixel(3, 2, CColour8(200, 100, 50, 128));
    image.SetPixel(6, 4, CColour8(1, 2, 3, 0));
    const CSurface surface(image);
    EXPECT_TRUE(surface.ToImage() == image);

    CSurface other;
    other.SetImage(Numbered(2, 9));
    EXPECT_TRUE(other.ToImage() == Numbered(2, 9));

    // SetPixels writes into the surface as it is, clipped to it.
    CSurface small(2, 2);
    // The 2 by 2 surface keeps its size, so only the top-left 2 by 2 of the 7 by 5 image lands in
    // it.
    small.SetPixels(image);
    EXPECT_TRUE(small.ToImage() == image.Crop(CRect(0, 0, 2, 2)));
}

TEST(Surface, CopiesAreIndependent)
{
    CSurface surface(Numbered(3, 3));
    CSurface copy(surface);
    CSurface assigned;
    assigned = surface;
    // Self-assignment must leave the value intact, and filling the source afterwards must reach
    // neither copy.
    assigned = assigned;
    surface.Fill(kRed);
    EXPECT_TRUE(copy.ToImage() == Numbered(3, 3));
    EXPECT_TRUE(assigned.ToImage() == Numbered(3, 3));
    // The SDL_Surface pointers differ, so the copy holds its own pixels and does not share the
    // source's.
    EXPECT_NE(copy.GetSurface(), surface.GetSurface());
}

TEST(Surface, ForeignFormatsKeepTheirFormatAndReadAsRgba)
{
    // An 8-bit palette surface whose width fills its pitch exactly.
    SDL_Surface* palette = SDL_CreateRGBSurface(0, 8, 2, 8, 0, 0, 0, 0);
    ASSERT_NE(palette, nullptr);
    // The alpha field of each SDL_Color is 0 here, yet both entries read back with alpha 255.
    SDL_Color colours[2] = {{10, 20, 30, 0}, {200, 150, 100, 0}};
    SDL_SetColors(palette, colours, 0, 2);
    SDL_FillRect(palette, nullptr, 0);
    SDL_Rect right = {4, 0, 4, 2};
    SDL_FillRect(palette, &right, 1);

    const CSurface copy(palette);
    // The source is freed before any read, so the CSurface no longer depends on it. Its 8-bit
    // format is kept and not converted to 32 bits.
    SDL_FreeSurface(palette);
    ASSERT_NE(copy.GetSurface(), nullptr);
    EXPECT_EQ(copy.GetSurface()->format->BitsPerPixel, 8);
    const CImage image = copy.ToImage();
    EXPECT_EQ(image.GetPixel(0, 0), CColour8(10, 20, 30, 255));
    EXPECT_EQ(image.GetPixel(7, 1), CColour8(200, 150, 100, 255));

    // 24 bits per pixel, no alpha mask: opaque.
    SDL_Surface* rgb = SDL_CreateRGBSurface(0, 3, 1, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0);
    ASSERT_NE(rgb, nullptr);
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 5, 6, 7));
    // Pixel 2 sits six bytes in, so this read crosses the three-byte stride. The lack of an alpha
    // mask reads as 255.
    EXPECT_EQ(GetPixel(rgb, CPoint(2, 0)), CColour8(5, 6, 7, 255));
    EXPECT_EQ(CSurface(rgb).ToImage().GetPixel(1, 0), CColour8(5, 6, 7, 255));
    SDL_FreeSurface(rgb);
}

TEST(Surface, GetPixelIsWhiteOutsideOrWithoutASurface)
{
    // Points off each edge, the extreme corner and a null surface all read as kWhite. The one
    // in-range read shows that a fresh CImage comes through as opaque black.
    CSurface surface(CImage(2, 2));
    const CPoint outside[] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {INT_MIN, INT_MAX}};
    for (const CPoint& point : outside)
        EXPECT_EQ(GetPixel(surface.GetSurface(), point), kWhite);
    EXPECT_EQ(GetPixel(nullptr, CPoint(0, 0)), kWhite);
    EXPECT_EQ(GetPixel(surface.GetSurface(), CPoint(1, 1)), CColour8(0, 0, 0, 255));
}

// Starting from (200, 101, 3, 128), factor 0.5 gives (100, 50, 1), so halves are truncated. Factor
// 2.0 gives the same as 1.0, so brightness is never raised, and 0 gives black. Alpha ends at 255
// in every case.
TEST(Surface, ScaleBrightnessDimsAndMakesOpaque)
{
    struct Case { float factor; CColour8 result; };
    const Case cases[] = {
        {0.5f, CColour8(100, 50, 1, 255)},
        {2.0f, CColour8(200, 101, 3, 255)},
        {1.0f, CColour8(200, 101, 3, 255)},
        {0.0f, CColour8(0, 0, 0, 255)},
    };
    for (const Case& c : cases)
    {
        CImage image(2, 1);
        image.SetPixel(0, 0, CColour8(200, 101, 3, 128));
        CSurface surface(image);
        surface.ScaleBrightness(c.factor);
        EXPECT_EQ(surface.ToImage().GetPixel(0, 0), c.result) << c.factor;
    }
}

TEST(Surface, FillUsesRgbOnly)
{
    CSurface surface(3, 2);
    // The alpha of 0 is ignored, so every filled pixel reads back opaque.
    surface.Fill(CColour8(9, 8, 7, 0));
    const CImage image = surface.ToImage();
    EXPECT_EQ(image.GetPixel(0, 0), CColour8(9, 8, 7, 255));
    EXPECT_EQ(image.GetPixel(2, 1), CColour8(9, 8, 7, 255));
}

TEST(Surface, DrawImageScaledStretchesAndKeysOnTheTopLeftColour)
{
    // Pixel (0, 1) keeps the image's default, which the keyed result reads as black.
    CImage image(2, 2);
    image.SetPixel(0, 0, kRed);
    image.SetPixel(1, 1, kRed);
    image.SetPixel(1, 0, CColour8(0, 0, 255));

    CSurface plain(4, 4);
    plain.DrawImageScaled(image, false);
    // Each source pixel becomes a 2 by 2 block, and Picture marks the kRed pixels with '#'.
    EXPECT_EQ(Picture(plain.ToImage(), kRed), (Rows{"##..", "##..", "..##", "..##"}));
    EXPECT_EQ(plain.ToImage().GetPixel(3, 0), CColour8(0, 0, 255));

    const CColour8 grey(50, 50, 50);
    CSurface keyed(4, 4);
    keyed.Fill(grey);
    // With keying, pixels matching the top-left red are skipped. The grey fill therefore shows
    // wherever red would go, and Picture now marks grey.
    keyed.DrawImageScaled(image, true);
    const CImage result = keyed.ToImage();
    EXPECT_EQ(Picture(result, grey), (Rows{"##..", "##..", "..##", "..##"}));
    EXPECT_EQ(result.GetPixel(2, 1), CColour8(0, 0, 255));
    EXPECT_EQ(result.GetPixel(0, 3), CColour8(0, 0, 0));

    // Shrinking takes every other pixel.
    CSurface small(1, 1);
    small.DrawImageScaled(Numbered(4, 4), false);
    EXPECT_EQ(small.ToImage().GetPixel(0, 0), CColour8(0, 0, 7));
}

// -21 / 2 gives -10, so division truncates toward zero, and a divisor of 0 returns 0. INT_MIN / -1
// and 65536 * 65536 come out as the low 32 bits of the true result, INT_MIN and 0.
TEST(Surface, MulDiv)
{
    struct Case { int32_t a, b, c, result; };
    const Case cases[] = {
        {6, 7, 2, 21},
        {-7, 3, 2, -10},
        {5, 5, 0, 0},
        {INT_MIN, 1, -1, INT_MIN},
        {65536, 65536, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSurface::MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}
