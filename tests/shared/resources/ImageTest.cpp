// CImage pixel model and drawing: sizes, pixel access, lines, shapes, flood fill and colour operations.
#include "shared/resources/Image.h"

#include "ImageTestSupport.h"
#include "support/Colours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using imagetest::Numbered;
using imagetest::Picture;
using imagetest::Rows;

TEST(Image, SizesAreClampedAndNewPixelsAreOpaqueBlack)
{
    struct Case { CImage image; uint32_t width, height; };
    // The default image is 10 x 10. Sides of 0 clamp to 1 and sides above 5120 clamp to 5120. A
    // rectangle gives only its width and height, whatever its position.
    const Case cases[] = {
        {CImage(), 10, 10},
        {CImage(0, 0), 1, 1},
        {CImage(6000, 3), 5120, 3},
        {CImage(CRect(7, -3, 3, 4)), 3, 4},
        {CImage(CRect(0, 0, 0, 9000)), 1, 5120},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.image.GetWidth(), c.width);
        EXPECT_EQ(c.image.GetHeight(), c.height);
        EXPECT_EQ(c.image.GetPixel(c.width - 1, c.height - 1), kBlack);
    }
    // The centre is the integer half of each side: 5 / 2 = 2 and 7 / 2 = 3.
    EXPECT_EQ(CImage(5, 7).GetCentre(), CPoint(2, 3));
}

TEST(Image, ReadsOutsideGiveOpaqueBlackAndWritesOutsideAreDropped)
{
    CImage image(2, 2);
    image.Fill(kWhite, false);
    const CImage before = image;
    image.SetPixel(2, 0, kRed);
    image.SetPixel(0, 2, kRed);
    // uint32_t(-1) is a huge column outside the image, so the write is dropped like the others.
    image.SetPixel(uint32_t(-1), 0, kRed);
    EXPECT_FALSE(image != before);
    EXPECT_EQ(image.GetPixel(uint32_t(-1), 0), kBlack);
    EXPECT_EQ(image.GetPixel(2, 1), kBlack);
    image.SetPixel(1, 1, kRed);
    EXPECT_EQ(image.GetPixel(1, 1), kRed);
}

TEST(Image, ChangedWidthClearsButChangedHeightKeepsRows)
{
    const CImage source = Numbered(3, 3);

    CImage same = source;
    same.SetWidth(3);
    EXPECT_TRUE(same == source);

    CImage wider = source;
    // A changed width turns every pixel black; setting the same width keeps them.
    wider.SetWidth(4);
    EXPECT_EQ(Picture(wider, kBlack), Rows(3, "####"));

    CImage taller = Numbered(3, 2);
    // A changed height keeps the rows that remain, and added rows are black.
    taller.SetHeight(3);
    ASSERT_EQ(taller.GetHeight(), 3u);
    for (uint32_t x = 0; x < 3; ++x)
    {
        EXPECT_EQ(taller.GetPixel(x, 0), source.GetPixel(x, 0));
        EXPECT_EQ(taller.GetPixel(x, 1), source.GetPixel(x, 1));
        EXPECT_EQ(taller.GetPixel(x, 2), kBlack);
    }

    CImage shorter = source;
    shorter.SetHeight(2);
    EXPECT_TRUE(shorter == Numbered(3, 2));
    // Height 0 clamps to 1.
    shorter.SetHeight(0);
    EXPECT_EQ(shorter.GetHeight(), 1u);
}

TEST(Image, ComparisonSeesSizeAndEveryChannelButNotPenOrFlag)
{
    // Comparison uses size and all four channels of each pixel. Alpha 254 against 255 is a
    // difference. 2 x 8 against 4 x 4 differs in size though the pixel count is the same.
    CImage image = Numbered(3, 3);
    CImage copy = image;
    EXPECT_FALSE(image != copy);
    copy.SetFlag(true);
    copy.MoveTo(2, 2);
    EXPECT_TRUE(image == copy);
    CColour8 pixel = copy.GetPixel(1, 1);
    pixel.SetAlpha(254);
    copy.SetPixel(1, 1, pixel);
    EXPECT_TRUE(image != copy);
    EXPECT_TRUE(CImage(2, 8) != CImage(4, 4));
}

TEST(Image, CopiesAndAssignmentsResetThePenAndKeepTheFlag)
{
    CImage source(4, 1);
    source.SetFlag(true);
    source.MoveTo(3, 0);

    // A copy starts its pen at (0, 0), so LineTo(1, 0) draws from (0, 0) and not from the source's
    // (3, 0). The flag is copied.
    CImage copy(source);
    copy.LineTo(1, 0, kRed);
    EXPECT_EQ(Picture(copy, kRed), Rows{"##.."});
    EXPECT_TRUE(copy.GetFlag());

    CImage assigned(2, 2);
    assigned = source;
    assigned.LineTo(1, 0, kRed);
    EXPECT_EQ(Picture(assigned, kRed), Rows{"##.."});
    EXPECT_TRUE(assigned.GetFlag());

    CImage moved(std::move(copy));
    EXPECT_EQ(Picture(moved, kRed), Rows{"##.."});
}

TEST(Image, LinesFollowTheRoundedLineEquationInEveryOctant)
{
    struct Case { CPoint from, to; Rows picture; };
    // Pixels follow the line equation with rounding. From (0, 0) to (3, 1), y = x / 3 rounds to 0,
    // 0, 1, 1 for x 0 to 3. Either direction draws the same pixels. Lines with far-off or extreme
    // ends are clipped to the visible part without overflow.
    const Case cases[] = {
        {{0, 0}, {3, 1}, {"##..", "..##", "....", "...."}},
        {{3, 1}, {0, 0}, {"##..", "..##", "....", "...."}},
        {{2, 0}, {0, 1}, {"..#.", "##..", "....", "...."}},
        {{0, 0}, {2, 2}, {"#...", ".#..", "..#.", "...."}},
        {{3, 0}, {0, 3}, {"...#", "..#.", ".#..", "#..."}},
        {{0, 0}, {1, 3}, {"#...", "#...", ".#..", ".#.."}},
        {{1, 3}, {0, 0}, {"#...", "#...", ".#..", ".#.."}},
        {{3, 3}, {3, 0}, {"...#", "...#", "...#", "...#"}},
        {{2, 2}, {2, 2}, {"....", "....", "..#.", "...."}},
        {{-2, -2}, {1, 1}, {"#...", ".#..", "....", "...."}},
        {{-2000000000, 1}, {2000000000, 1}, {"....", "####", "....", "...."}},
        {{2, std::numeric_limits<int32_t>::min()}, {2, std::numeric_limits<int32_t>::max()},
            {"..#.", "..#.", "..#.", "..#."}},
    };
    for (const Case& c : cases)
    {
        CImage image(4, 4);
        image.DrawLine(c.from, c.to, kRed);
        EXPECT_EQ(Picture(image, kRed), c.picture)
            << "(" << c.from.x << "," << c.from.y << ") to (" << c.to.x << "," << c.to.y << ")";
    }
}

TEST(Image, LineToDrawsAConnectedPathFromThePen)
{
    CImage image(3, 3);
    // Each LineTo starts at the pen and leaves it at its end point, so the strokes join.
    image.MoveTo(0, 0);
    image.LineTo(2, 0, kRed);
    image.LineTo(2, 2, kRed);
    image.LineTo(0, 2, kRed);
    EXPECT_EQ(Picture(image, kRed), (Rows{"###", "..#", "###"}));
}

TEST(Image, RectanglesOutlineAndFill)
{
    struct Case { bool fill; CRect rectangle; Rows picture; };
    // Rectangles are x, y, width, height. CRect(-1, -1, 3, 3) spans columns and rows -1 to 1, so
    // only its right side at x 1 and its bottom at y 1 show. The filled rectangle reaching row 9
    // is clipped at the image edge.
    const Case cases[] = {
        {false, CRect(0, 0, 3, 2), {"###..", "###..", ".....", "....."}},
        {false, CRect(1, 1, 4, 3), {".....", ".####", ".#..#", ".####"}},
        {false, CRect(-1, -1, 3, 3), {".#...", "##...", ".....", "....."}},
        {true, CRect(1, 2, 3, 1), {".....", ".....", ".###.", "....."}},
        {true, CRect(3, 1, 5, 9), {".....", "...##", "...##", "...##"}},
    };
    for (const Case& c : cases)
    {
        CImage image(5, 4);
        if (c.fill)
            image.FillRect(kRed, c.rectangle);
        else
            image.DrawRect(kRed, c.rectangle);
        EXPECT_EQ(Picture(image, kRed), c.picture);
    }

    // The outline leaves the pen at its origin; the fill at the end of its last row.
    CImage image(5, 4);
    // After the outline the pen is at (1, 1), so LineTo(4, 1) draws row 1 from x 1. After the fill
    // the pen is at (1, 1), the end of its last row, so LineTo(1, 3) draws column 1 down from row
    // 1.
    image.DrawRect(kRed, CRect(1, 1, 2, 2));
    image.LineTo(4, 1, kWhite);
    EXPECT_EQ(Picture(image, kWhite), (Rows{".....", ".####", ".....", "....."}));
    image.FillRect(kRed, CRect(0, 0, 2, 2));
    image.LineTo(1, 3, kWhite);
    EXPECT_EQ(Picture(image, kWhite), (Rows{".....", ".####", ".#...", ".#..."}));
}

TEST(Image, CirclesOfSmallRadiiHaveTheirMidpointPixels)
{
    struct Case { int radius; Rows picture; };
    const Case cases[] = {
        {0, {".......", ".......", ".......", "...#...", ".......", ".......", "......."}},
        {1, {".......", ".......", "...#...", "..#.#..", "...#...", ".......", "......."}},
        {2, {".......", "...#...", "..#.#..", ".#...#.", "..#.#..", "...#...", "......."}},
        {3, {"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}},
    };
    for (const Case& c : cases)
    {
        CImage image(7, 7);
        // Radius 0 sets only the centre pixel.
        image.DrawCircle(3, 3, c.radius, kRed);
        EXPECT_EQ(Picture(image, kRed), c.picture) << "radius " << c.radius;
    }
    // A circle around a corner draws only the part inside.
    CImage corner(3, 3);
    corner.DrawCircle(0, 0, 2, kRed);
    EXPECT_EQ(Picture(corner, kRed), (Rows{"..#", ".#.", "#.."}));
}

TEST(Image, FloodFillStopsAtWallsAndDiagonals)
{
    CImage image(5, 4);
    // The wall at x 2 splits the image. Fill is four-connected, so only left, right, up and down
    // neighbours join a region.
    image.DrawLine(CPoint(2, 0), CPoint(2, 3), kWhite);
    image.SetPixel(4, 0, kWhite);
    image.SetPixel(3, 1, kWhite);
    image.FloodFill(0, 3, kRed);
    EXPECT_EQ(Picture(image, kRed), (Rows{"##...", "##...", "##...", "##..."}));
    image.FloodFill(3, 3, kRed);
    // (3, 0) touches the region only diagonally and stays black.
    EXPECT_EQ(Picture(image, kRed), (Rows{"##...", "##..#", "##.##", "##.##"}));
    EXPECT_EQ(image.GetPixel(3, 0), kBlack);

    const CImage before = image;
    // Starting on a pixel that already has the fill colour, or outside the image, changes nothing.
    image.FloodFill(0, 0, kRed);  // already the fill colour
    image.FloodFill(-1, 0, kWhite);
    image.FloodFill(0, 4, kWhite);
    EXPECT_TRUE(image == before);
}

TEST(Image, FloodFillCoversTheLargestImageAndAComb)
{
    // Filling the largest allowed image from one corner must reach the opposite one.
    CImage large(5120, 5120);
    large.FloodFill(5119, 5119, kRed);
    EXPECT_EQ(large.GetPixel(0, 0), kRed);
    EXPECT_EQ(large.GetPixel(2560, 4000), kRed);

    // A comb of one-pixel teeth: many short runs joined only at the top row.
    CImage comb(2001, 1000);
    for (int32_t x = 1; x < 2001; x += 2)
        comb.DrawLine(CPoint(x, 1), CPoint(x, 999), kWhite);
    comb.FloodFill(0, 999, kRed);
    size_t red = 0;
    for (uint32_t y = 0; y < comb.GetHeight(); ++y)
        for (uint32_t x = 0; x < comb.GetWidth(); ++x)
            red += comb.GetPixel(x, y) == kRed;
    // Row 0 has all 2001 pixels red. The 1001 black columns at even x add 999 rows each, from y 1
    // to 999.
    EXPECT_EQ(red, 2001u + 1001u * 999u);
}

TEST(Image, FillKeepsAlphaOnRequest)
{
    CImage image(2, 1);
    image.SetPixel(0, 0, CColour8(1, 2, 3, 10));
    // With alpha kept, only the colour is replaced and alpha 10 stays.
    image.Fill(kRed, true);
    EXPECT_EQ(image.GetPixel(0, 0), CColour8(255, 0, 0, 10));
    image.Fill(CColour8(4, 5, 6, 7), false);
    EXPECT_EQ(image.GetPixel(0, 0), CColour8(4, 5, 6, 7));
    EXPECT_EQ(image.GetPixel(1, 0), CColour8(4, 5, 6, 7));
}

TEST(Image, AlphaFactors)
{
    struct Case { float factor; int set; int scaled; };
    // scaled: ScaleAlpha of alpha 200.
    const Case cases[] = {
        {1.0f, 255, 200},
        {0.65f, 165, 130},
        {0.6f, 153, 120},
        {0.0f, 0, 0},
        {-0.5f, 129, 0},
        {1.5f, 126, 200},
        {std::nanf(""), 0, 200},
    };
    for (const Case& c : cases)
    {
        CImage image(2, 2);
        image.Fill(CColour8(1, 2, 3, 200), false);
        CImage scaled = image;
        image.SetAlpha(c.factor);
        EXPECT_EQ(image.GetPixel(1, 1), CColour8(1, 2, 3, c.set)) << c.factor;
        scaled.ScaleAlpha(c.factor);
        EXPECT_EQ(scaled.GetPixel(1, 1), CColour8(1, 2, 3, c.scaled)) << c.factor;
    }
    // Far-out factors are not undefined.
    CImage image(1, 1);
    // These calls are checked only to run.
    image.SetAlpha(1e30f);
    image.SetAlpha(-std::numeric_limits<float>::infinity());

    CImage faded(3, 1);
    // The rectangle is clipped to the 3-wide image, and alpha becomes 255 * 0.5, truncated to 127.
    // Factor -1 gives 0, and factor 1 leaves 255 unchanged.
    faded.FadeAlpha(0.5f, CRect(1, 0, 5, 1));
    EXPECT_EQ(faded.GetPixel(0, 0).GetAlpha(), 255);
    EXPECT_EQ(faded.GetPixel(1, 0).GetAlpha(), 127);
    EXPECT_EQ(faded.GetPixel(2, 0).GetAlpha(), 127);
    faded.FadeAlpha(-1.0f, CRect(2, 0, 1, 1));
    EXPECT_EQ(faded.GetPixel(2, 0).GetAlpha(), 0);
    faded.FadeAlpha(1.0f, CRect(0, 0, 3, 1));
    EXPECT_EQ(faded.GetPixel(0, 0).GetAlpha(), 255);
}

TEST(Image, BrightnessFactors)
{
    struct Case { float factor; CColour8 result; };
    // Colour channels are multiplied and truncated, so 0.5 gives 100, 50 and 1, while alpha 40 is
    // kept. Factors above 1 act as 1. Zero or negative factors give opaque black.
    const Case cases[] = {
        {0.0f, CColour8(0, 0, 0, 255)},
        {-1.0f, CColour8(0, 0, 0, 255)},
        {0.5f, CColour8(100, 50, 1, 40)},
        {1.0f, CColour8(200, 101, 3, 40)},
        {2.0f, CColour8(200, 101, 3, 40)},
    };
    for (const Case& c : cases)
    {
        CImage image(1, 1);
        image.SetPixel(0, 0, CColour8(200, 101, 3, 40));
        image.ScaleBrightness(c.factor);
        EXPECT_EQ(image.GetPixel(0, 0), c.result) << c.factor;
    }
    CImage clear(1, 1);
    clear.SetPixel(0, 0, CColour8(9, 9, 9, 0));
    clear.ScaleBrightness(0.0f);
    // Even a fully transparent pixel becomes opaque black at factor 0.
    EXPECT_EQ(clear.GetPixel(0, 0), kBlack);
}

TEST(Image, SwapColoursExchangesAAndEverythingElse)
{
    const CColour8 grey(128, 128, 128);
    CImage image(4, 1);
    image.SetPixel(0, 0, kWhite);
    image.SetPixel(1, 0, grey);
    image.SetPixel(2, 0, kBlack);
    image.SetPixel(3, 0, kWhite);
    // Inside the 3-wide rectangle, white becomes black and every other colour, grey included,
    // becomes white. Pixel 3 lies outside the rectangle and stays white.
    image.SwapColours(kWhite, kBlack, CRect(0, 0, 3, 1));
    EXPECT_EQ(image.GetPixel(0, 0), kBlack);
    EXPECT_EQ(image.GetPixel(1, 0), kWhite);
    EXPECT_EQ(image.GetPixel(2, 0), kWhite);
    EXPECT_EQ(image.GetPixel(3, 0), kWhite);

    // The whole-image form stops where a rectangle's width does.
    CImage wide(5000, 1);
    // On a 5000-wide image, only columns 0 to 4095 change.
    wide.SwapColours(kBlack, kRed);
    EXPECT_EQ(wide.GetPixel(0, 0), kRed);
    EXPECT_EQ(wide.GetPixel(4095, 0), kRed);
    EXPECT_EQ(wide.GetPixel(4096, 0), kBlack);
    EXPECT_EQ(wide.GetPixel(4999, 0), kBlack);
}
