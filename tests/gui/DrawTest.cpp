// Drawing primitives on off-screen surfaces: exact line and hatch pixels, clipping, pixel formats, dirty rectangles, screen copies.
#include <gtest/gtest.h>

#include <set>

#include "GuiTestSupport.h"
#include "gui/Draw.h"
#include "gui/Screen.h"
#include "shared/resources/Image.h"
#include "shared/resources/SurfacePixel.h"
#include "support/Colours.h"

using namespace guitest;

namespace {


// Pixels as x,y pairs; a set makes comparisons ignore the order in which pixels are found.
typedef std::set<std::pair<int, int>> TPixels;

// Every pixel of the surface that is not black.
TPixels LitPixels(SDL_Surface* surface)
{
    TPixels lit;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (PixelAt(surface, x, y) != kBlack)
                lit.insert({x, y});
    return lit;
}

}  // namespace

TEST(DrawTest, LinesSetExactlyTheirPixels)
{
    // Each case gives the two ends and the complete set of pixels an 8x8 surface must show
    // afterwards.
    struct TCase
    {
        CPoint a;
        CPoint b;
        TPixels pixels;
    };
    // For 0,0 to 3,1, x steps once per pixel and y rises once halfway, giving 0,0 1,0 2,1 3,1; a
    // line from a point to itself draws one pixel; steep lines such as 0,4 to 1,0 step once per
    // row instead.
    const TCase cases[] = {
        {CPoint(0, 0), CPoint(3, 1), {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {CPoint(0, 0), CPoint(2, 2), {{0, 0}, {1, 1}, {2, 2}}},
        {CPoint(2, 0), CPoint(0, 1), {{2, 0}, {1, 1}, {0, 1}}},
        {CPoint(1, 1), CPoint(1, 1), {{1, 1}}},
        {CPoint(4, 0), CPoint(4, 3), {{4, 0}, {4, 1}, {4, 2}, {4, 3}}},
        {CPoint(3, 3), CPoint(0, 3), {{3, 3}, {2, 3}, {1, 3}, {0, 3}}},
        {CPoint(0, 4), CPoint(1, 0), {{0, 4}, {0, 3}, {1, 2}, {1, 1}, {1, 0}}},
        // Ends far off the surface, either way round: only the pixels on it.
        {CPoint(-1000, -500), CPoint(1000, 500), {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 4}}},
        {CPoint(1000, 500), CPoint(-1000, -500), {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 4}}},
        {CPoint(2, 2000000000), CPoint(2, -2000000000), {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}}},
        {CPoint(-2147483647, 5), CPoint(2147483647, 5), {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}}},
    };
    for (int bits : {24, 32})
    {
        for (const TCase& c : cases)
        {
            // A new surface per case so no earlier line is counted; DrawLine takes no surface and
            // draws on the screen this object provides.
            COffscreenScreen screen(8, 8, bits);
            DrawLine(c.a, c.b, kRed);
            EXPECT_EQ(c.pixels, LitPixels(screen.surface)) << bits << " bits, from " << c.a.x << "," << c.a.y;
            // Lines file no dirty rectangles; only fills, hatches and blits do, as a later test
            // checks.
            EXPECT_EQ(0, GetDirtyRectCount());
        }
    }
}

TEST(DrawTest, OutlineThroughTheFourCorners)
{
    COffscreenScreen screen(8, 8, 32);
    // A 3x2 rectangle at 1,1 covers columns 1 to 3 and rows 1 to 2, so its outline is all six
    // pixels; the 0x0 rectangle at 6,6 adds none, leaving six.
    DrawRect(CRect(1, 1, 3, 2), kRed);
    EXPECT_EQ((TPixels{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}), LitPixels(screen.surface));
    DrawRect(CRect(6, 6, 0, 0), kRed);
    EXPECT_EQ(6u, LitPixels(screen.surface).size());
    EXPECT_EQ(0, GetDirtyRectCount());
}

TEST(DrawTest, FillsSetExactlyTheirPixelsInsideTheSurfaceAndItsClip)
{
    // Cases: inside; hanging off the top left; running past the bottom right; a width of four
    // thousand million starting far left; zero width; starting at x 9, just right of the
    // 9-pixel-wide surface.
    const CRect cases[] = {
        CRect(2, 1, 3, 2),
        CRect(-3, -2, 5, 4),
        CRect(6, 5, 100, 100),
        CRect(-2000000000, 3, 4000000000u, 1),
        CRect(3, 3, 0, 4),
        CRect(9, 0, 5, 5),
    };
    for (int bits : {16, 24, 32})
    {
        for (const CRect& rect : cases)
        {
            COffscreenScreen screen(9, 7, bits);
            // Cleared to 0 so LitPixels sees only what this fill sets.
            SDL_FillRect(screen.surface, nullptr, 0);
            FillRect(rect, kWhite);
            // The expected set comes from CRect::Contains, so the fill must match it exactly
            // within the surface and set nothing else.
            TPixels expected;
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 9; ++x)
                    if (rect.Contains(CPoint(x, y)))
                        expected.insert({x, y});
            EXPECT_EQ(expected, LitPixels(screen.surface)) << bits << " bits, " << rect.GetX() << "," << rect.GetY();

            // A clip rectangle set on the surface bounds the fill as it bounds SDL's.
            SDL_FillRect(screen.surface, nullptr, 0);
            SDL_Rect clip = {1, 1, 3, 3};
            SDL_SetClipRect(screen.surface, &clip);
            FillRect(rect, kWhite);
            // The clip is removed again so the next case starts unclipped.
            SDL_SetClipRect(screen.surface, nullptr);
            TPixels clipped;
            // The expected clipped set is the unclipped one cut to columns 1 to 3 and rows 1 to 3.
            for (const auto& pixel : expected)
                if (pixel.first >= 1 && pixel.first < 4 && pixel.second >= 1 && pixel.second < 4)
                    clipped.insert(pixel);
            EXPECT_EQ(clipped, LitPixels(screen.surface)) << bits << " bits, clipped";
        }
    }
}

TEST(DrawTest, EveryPrimitiveClipsToItsSurface)
{
    // Every call below reaches far past a 20x10 surface, some with coordinates near the int32
    // limits, and must write only pixels on it.
    COffscreenScreen screen(20, 10, 24);
    DrawLine(CPoint(-100, -50), CPoint(100, 50), kRed);
    DrawLine(CPoint(-2147483647, 5), CPoint(2147483647, 5), kRed);
    // The line spanning nearly the whole int range must still light both edge columns, 0 and 19.
    EXPECT_EQ(kRed, PixelAt(screen.surface, 10, 5));
    EXPECT_EQ(kRed, PixelAt(screen.surface, 0, 5));
    EXPECT_EQ(kRed, PixelAt(screen.surface, 19, 5));
    DrawRect(CRect(-5, -5, 100, 100), kRed);
    FillRect(CRect(15, 8, 100, 100), kWhite);
    // The fill from 15,8 is cut at the surface edge, whose last pixel is 19,9.
    EXPECT_EQ(kWhite, PixelAt(screen.surface, 19, 9));
    FillRect(CRect(-2000000000, -2000000000, 4000000000u, 10), kWhite);
    HatchRect(CRect(-3, -3, 30, 30), kWhite, false);
    HatchRect(CRect(-3, -3, 30, 30), kWhite, true);
    CImage image(50, 50);
    BlitImage(CPoint(-10, -10), image);
    BlitImage(CPoint(100000, 5), image);
    PutScreenPixel(CPoint(-1, 0), kRed);
    PutScreenPixel(CPoint(20, 0), kRed);
    uint32_t value = 0;
    // GetPixelValue returns false for x 20 on a 20-wide surface and true at the last pixel 19,9.
    EXPECT_FALSE(GetPixelValue(screen.surface, CPoint(20, 0), value));
    EXPECT_TRUE(GetPixelValue(screen.surface, CPoint(19, 9), value));
    // The list holds what was touched; clipping it leaves only the screen.
    ClipDirtyRects();
    // After clipping, every listed rectangle lies within 0 to 20 across and 0 to 10 down.
    for (int32_t i = 0; i < GetDirtyRectCount(); ++i)
    {
        const SDL_Rect& r = GetDirtyRects()[i];
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.w, 20);
        EXPECT_LE(r.y + r.h, 10);
    }
}

TEST(DrawTest, OnlyFillsHatchesAndBlitsFileDirtyRectangles)
{
    COffscreenScreen screen(100, 100, 24);
    DrawLine(CPoint(0, 0), CPoint(10, 10), kRed);
    DrawRect(CRect(0, 0, 10, 10), kRed);
    PutScreenPixel(CPoint(1, 1), kRed);
    // A line, an outline and a single pixel leave the list empty.
    EXPECT_EQ(0, GetDirtyRectCount());
    FillRect(CRect(1, 2, 3, 4), kRed);
    HatchRect(CRect(5, 6, 7, 8), kRed, true);
    BlitImage(CPoint(9, 10), CImage(11, 12));
    // One rectangle each for the fill, the hatch and the blit, in call order: the first two as
    // passed, the blit at its point with the image's 11x12 size.
    ASSERT_EQ(3, GetDirtyRectCount());
    const SDL_Rect* r = GetDirtyRects();
    EXPECT_EQ(1, r[0].x);
    EXPECT_EQ(4, r[0].h);
    EXPECT_EQ(5, r[1].x);
    EXPECT_EQ(8, r[1].h);
    EXPECT_EQ(9, r[2].x);
    EXPECT_EQ(11, r[2].w);
    EXPECT_EQ(12, r[2].h);
}

TEST(DrawTest, NothingIsDrawnWhileVideoIsNotReady)
{
    // With no screen surface set, and the list cleared first, none of the calls below may file a
    // rectangle.
    SetScreenSurface(nullptr);
    ClearDirtyRects();
    FillRect(CRect(0, 0, 10, 10), kRed);
    HatchRect(CRect(0, 0, 10, 10), kRed, false);
    BlitImage(CPoint(0, 0), CImage(4, 4));
    DrawLine(CPoint(0, 0), CPoint(5, 5), kRed);
    EXPECT_EQ(0, GetDirtyRectCount());
}

TEST(DrawTest, HatchLinesEveryFourthRow)
{
    COffscreenScreen screen(12, 12, 32);
    // With true, a 9-row hatch from row 2 gets lines on every fourth row counted from its top,
    // rows 2, 6 and 10, each across columns 1 to 3.
    HatchRect(CRect(1, 2, 3, 9), kWhite, true);
    TPixels expected;
    for (int y : {2, 6, 10})
        for (int x = 1; x <= 3; ++x)
            expected.insert({x, y});
    EXPECT_EQ(expected, LitPixels(screen.surface));
}

// The stipple's phase follows the screen row: a rectangle starting on an odd
// row starts one pixel further right than one starting on an even row.
TEST(DrawTest, HatchStippleFollowsTheScreenRow)
{
    // A 5-wide stipple at x 2 lights 2, 4 and 6 on even rows and 3 and 5 on odd ones, so the
    // rectangle starting at row 3 misses its own left pixel.
    for (int top : {2, 3})
    {
        COffscreenScreen screen(12, 12, 24);
        HatchRect(CRect(2, top, 5, 2), kWhite, false);
        TPixels expected;
        for (int y = top; y < top + 2; ++y)
            for (int x = 2 + (y % 2); x < 7; x += 2)
                expected.insert({x, y});
        EXPECT_EQ(expected, LitPixels(screen.surface)) << "top " << top;
        EXPECT_EQ(top == 2, expected.count({2, top}) == 1) << "top " << top;
    }
    // Cut off at the left edge, the phase stays that of the whole rectangle.
    COffscreenScreen screen(6, 2, 24);
    HatchRect(CRect(-3, 0, 8, 2), kWhite, false);
    // From x -3 on even row 0 the stipple falls on -3, -1, 1, 3 and on row 1 on -2, 0, 2, 4; if
    // the phase restarted at the visible edge, row 0 would begin at 0 instead of 1.
    EXPECT_EQ((TPixels{{1, 0}, {3, 0}, {0, 1}, {2, 1}, {4, 1}}), LitPixels(screen.surface));
}

TEST(DrawTest, PixelFormatsFrom8To32Bits)
{
    for (int bits : {8, 16, 24, 32})
    {
        // Masks of 0 let SDL choose its default layout for each depth.
        SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 6, 6, bits, 0, 0, 0, 0);
        ASSERT_NE(nullptr, surface) << bits;
        if (bits == 8)
        {
            SDL_Color palette[3] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}};
            SDL_SetColors(surface, palette, 0, 3);
        }
        FillSurface(surface, kBlack);
        PutPixel(surface, CPoint(1, 1), kRed);
        DrawLineOn(surface, CPoint(0, 5), CPoint(5, 5), kWhite);
        FillRectOn(surface, CRect(4, 0, 10, 2), kWhite);
        DrawRectOn(surface, CRect(0, 2, 3, 2), kRed);
        // 1,1 is the single pixel; 3,5 lies on the bottom line; 5,1 in the fill cut at x 5; 3,1 is
        // left of that fill; 2,3 is a corner of the 3x2 outline at 0,2; 1,4 is below it, as it
        // covers rows 2 and 3 only.
        EXPECT_EQ(kRed, GetPixel(surface, CPoint(1, 1))) << bits;
        EXPECT_EQ(kWhite, GetPixel(surface, CPoint(3, 5))) << bits;
        EXPECT_EQ(kWhite, GetPixel(surface, CPoint(5, 1))) << bits;
        EXPECT_EQ(kBlack, GetPixel(surface, CPoint(3, 1))) << bits;
        EXPECT_EQ(kRed, GetPixel(surface, CPoint(2, 3))) << bits;
        EXPECT_EQ(kBlack, GetPixel(surface, CPoint(1, 4))) << bits;
        SwapColours(surface, kRed, kWhite, CRect(0, 0, 3, 3));
        EXPECT_EQ(kWhite, GetPixel(surface, CPoint(1, 1))) << bits;
        EXPECT_EQ(kRed, GetPixel(surface, CPoint(0, 0))) << bits;
        uint32_t raw = 0;
        // A raw value read from one pixel and written to another must give the same colour, since
        // both are in the surface's own format.
        ASSERT_TRUE(GetPixelValue(surface, CPoint(1, 1), raw));
        PutPixelValue(surface, CPoint(2, 0), raw);
        EXPECT_EQ(kWhite, GetPixel(surface, CPoint(2, 0))) << bits;
        SDL_FreeSurface(surface);
    }
}

// The dummy screen has 24 bits per pixel, Xvfb 32: the copy converts each
// pixel into the target's format and keeps to both surfaces.
TEST(DrawTest, CopyScreenConvertsEachPixel)
{
    for (int bits : {16, 24, 32})
    {
        COffscreenScreen screen(10, 10, bits);
        FillRect(CRect(0, 0, 10, 10), CColour8(200, 100, 50));
        FillRect(CRect(8, 8, 2, 2), CColour8(0, 255, 0));
        SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 6, 6, 32, 0x00FF0000, 0x0000FF00,
            0x000000FF, 0xFF000000);
        FillSurface(target, kBlack);
        // The source 6,6 of 20x20 is cut to the 4x4 left on the 10x10 screen and lands at target
        // 0,0, so the green square at 8,8 shows at target 2,2 to 3,3 and target 4,4 stays black.
        CopyScreen(CRect(6, 6, 20, 20), target);
        const CColour8 far = GetPixel(target, CPoint(0, 0));
        const CColour8 green = GetPixel(target, CPoint(3, 3));
        if (bits == 16)
        {
            // A 16-bit screen has fewer bits per channel, so red and green come back only within 8
            // and 4.
            EXPECT_NEAR(200, far.GetRed(), 8) << bits;
            EXPECT_NEAR(100, far.GetGreen(), 4) << bits;
        }
        else
        {
            EXPECT_EQ(CColour8(200, 100, 50), far) << bits;
        }
        // Setting the two low bits of green accepts any of 252 to 255 as 255.
        EXPECT_EQ(CColour8(0, 255, 0), CColour8(green.GetRed(), green.GetGreen() | 3, green.GetBlue())) << bits;
        // Outside the screen nothing is copied.
        EXPECT_EQ(kBlack, GetPixel(target, CPoint(4, 4))) << bits;
        EXPECT_EQ(kBlack, GetPixel(target, CPoint(0, 5))) << bits;
        // Starting left of and above the screen: only the part on it lands,
        // at its own offset; the rest of the target is left as it was.
        FillSurface(target, kBlack);
        // Of a 6x6 source at -3,-3 only screen 0 to 2 on each axis exists; it lands at target 3 to
        // 5, while target 2,2 and all of row 0 stay black.
        CopyScreen(CRect(-3, -3, 6, 6), target);
        EXPECT_EQ(kBlack, GetPixel(target, CPoint(2, 2))) << bits;
        EXPECT_EQ(kBlack, GetPixel(target, CPoint(5, 0))) << bits;
        EXPECT_EQ(far, GetPixel(target, CPoint(3, 3))) << bits;
        EXPECT_EQ(far, GetPixel(target, CPoint(5, 5))) << bits;
        SDL_FreeSurface(target);
    }
}

TEST(DrawTest, BlitImageBlendsItsAlpha)
{
    COffscreenScreen screen(4, 4, 32);
    FillRect(CRect(0, 0, 4, 4), CColour8(0, 0, 200));
    // One opaque pixel, which must replace the blue background, and one fully transparent pixel,
    // which must leave it.
    CImage image(2, 1);
    image.SetPixel(0, 0, CColour8(255, 0, 0, 255));
    image.SetPixel(1, 0, CColour8(255, 0, 0, 0));
    BlitImage(CPoint(1, 1), image);
    EXPECT_EQ(CColour8(255, 0, 0), PixelAt(screen.surface, 1, 1));
    EXPECT_EQ(CColour8(0, 0, 200), PixelAt(screen.surface, 2, 1));
}
