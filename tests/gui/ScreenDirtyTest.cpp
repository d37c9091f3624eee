// The dirty list: clipping to the screen on every side, empty rectangles dropped, an overfull list, what Render presents.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "gui/Draw.h"
#include "gui/Screen.h"

using namespace guitest;

namespace {

// SDL_Rect is a plain C struct with no equality operator, so the fields are compared one by one.
bool Same(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

TEST(ScreenDirtyTest, RectanglesAreClippedToTheScreen)
{
    // Clipping uses the 800×600 size set up by this screen object.
    COffscreenScreen screen(800, 600);
    struct TCase
    {
        const char* what;
        SDL_Rect in;
        bool kept;
        SDL_Rect out;
    };
    // The edges work out as follows. A rectangle at (-5, 10) 20 wide keeps x 0 to 15, so width 15.
    // One at (10, -30) 40 high keeps height 10. A rectangle starting at x 800 or y 600 is wholly
    // outside, so the right and bottom edges are exclusive. The "far negative" rectangle ends at y
    // -32668 and is dropped.
    const TCase cases[] = {
        {"inside", SdlRect(10, 20, 30, 40), true, SdlRect(10, 20, 30, 40)},
        {"whole screen", SdlRect(0, 0, 800, 600), true, SdlRect(0, 0, 800, 600)},
        {"across the right edge", SdlRect(790, 10, 20, 5), true, SdlRect(790, 10, 10, 5)},
        {"across the bottom edge", SdlRect(10, 590, 5, 50), true, SdlRect(10, 590, 5, 10)},
        {"across the left edge", SdlRect(-5, 10, 20, 5), true, SdlRect(0, 10, 15, 5)},
        {"across the top edge", SdlRect(10, -30, 5, 40), true, SdlRect(10, 0, 5, 10)},
        {"across all four", SdlRect(-10, -10, 1000, 1000), true, SdlRect(0, 0, 800, 600)},
        {"at the right edge", SdlRect(800, 0, 10, 10), false, SdlRect(0, 0, 0, 0)},
        {"below the bottom", SdlRect(0, 600, 10, 10), false, SdlRect(0, 0, 0, 0)},
        {"left of the screen", SdlRect(-20, 0, 20, 10), false, SdlRect(0, 0, 0, 0)},
        {"above the screen", SdlRect(0, -50, 10, 40), false, SdlRect(0, 0, 0, 0)},
        {"far negative", SdlRect(-32768, -32768, 65535, 100), false, SdlRect(0, 0, 0, 0)},
        {"empty width", SdlRect(10, 10, 0, 10), false, SdlRect(0, 0, 0, 0)},
        {"empty height", SdlRect(10, 10, 10, 0), false, SdlRect(0, 0, 0, 0)},
    };
    for (const TCase& c : cases)
    {
        // Clearing before each case makes the count reflect only that case's rectangle.
        ClearDirtyRects();
        AddDirtyRect(c.in);
        ClipDirtyRects();
        if (!c.kept)
        {
            EXPECT_EQ(0, GetDirtyRectCount()) << c.what;
            continue;
        }
        ASSERT_EQ(1, GetDirtyRectCount()) << c.what;
        EXPECT_TRUE(Same(c.out, GetDirtyRects()[0])) << c.what << ": " << RectText(GetDirtyRects()[0]);
    }

    // All at once: the dropped ones leave no gap and nothing else changes.
    ClearDirtyRects();
    // When every case is added together, the dropped entries must leave no holes: the count equals
    // the number kept.
    for (const TCase& c : cases)
        AddDirtyRect(c.in);
    ClipDirtyRects();
    std::vector<std::string> got;
    for (int32_t i = 0; i < GetDirtyRectCount(); ++i)
        got.push_back(RectText(GetDirtyRects()[i]));
    std::vector<std::string> want;
    for (const TCase& c : cases)
        if (c.kept)
            want.push_back(RectText(c.out));
    // Clipping may leave the kept rectangles in any order, so both lists are sorted before they
    // are compared.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(want, got);
}

// A rectangle given in 32-bit coordinates far outside never wraps onto the
// screen through the 16-bit SDL_Rect.
TEST(ScreenDirtyTest, FarRectanglesDoNotWrap)
{
    COffscreenScreen screen(800, 600);
    // x = 65546 would wrap to 10 in a 16-bit field, yet it must be dropped. The second rectangle
    // runs from -70000 to -70000 + 70100 = 100 and clips to 0,0 100x10.
    AddDirtyRectangle(CRect(65536 + 10, 10, 20, 20));
    AddDirtyRectangle(CRect(-70000, 0, 70100, 10));
    ClipDirtyRects();
    ASSERT_EQ(1, GetDirtyRectCount());
    EXPECT_EQ("0,0 100x10", RectText(GetDirtyRects()[0]));
}

TEST(ScreenDirtyTest, OverfullListBecomesOneWholeScreenUpdate)
{
    COffscreenScreen screen(800, 600);
    // 500 adds beyond the limit leave the count at kMaxDirtyRects and set the overflow flag.
    // Render then presents the whole screen once and clears both the count and the flag.
    for (int i = 0; i < kMaxDirtyRects + 500; ++i)
        AddDirtyRect(SdlRect(i % 700, 0, 1, 1));
    EXPECT_EQ(kMaxDirtyRects, GetDirtyRectCount());
    EXPECT_TRUE(IsDirtyListOverflowed());
    Render();
    ASSERT_EQ(1u, screen.presented.size());
    ASSERT_EQ(1u, screen.presented[0].size());
    EXPECT_EQ("0,0 800x600", RectText(screen.presented[0][0]));
    EXPECT_EQ(0, GetDirtyRectCount());
    EXPECT_FALSE(IsDirtyListOverflowed());
}

TEST(ScreenDirtyTest, RenderPresentsOnlyClippedRectanglesAndNothingWhenEmpty)
{
    COffscreenScreen screen(800, 600);
    // Nothing is dirty yet, so this Render presents nothing.
    Render();
    EXPECT_TRUE(screen.presented.empty());
    // The fill at (780, 590) 100×100 clips to 20×10. The one at x 900 is off screen and dropped.
    // The final Render has no new dirty area and adds no present.
    FillRect(CRect(780, 590, 100, 100), CColour8(1, 2, 3));
    FillRect(CRect(900, 10, 10, 10), CColour8(1, 2, 3));
    Render();
    ASSERT_EQ(1u, screen.presented.size());
    ASSERT_EQ(1u, screen.presented[0].size());
    EXPECT_EQ("780,590 20x10", RectText(screen.presented[0][0]));
    Render();
    EXPECT_EQ(1u, screen.presented.size());
}

TEST(ScreenDirtyTest, ScreenRectAndInsideTest)
{
    {
        COffscreenScreen screen(640, 480);
        EXPECT_EQ(CRect(0, 0, 640, 480), GetScreenRect());
        EXPECT_TRUE(IsVideoReady());
    }
    // Once the screen object goes out of scope, the screen rectangle is empty and video is not
    // ready.
    EXPECT_EQ(CRect(0, 0, 0, 0), GetScreenRect());
    EXPECT_FALSE(IsVideoReady());
    // A rectangle equal to the outer one counts as inside. One ending at 6 + 5 = 11, or starting
    // at -1, does not.
    EXPECT_TRUE(IsRectInside(SdlRect(1, 1, 5, 5), SdlRect(0, 0, 10, 10)));
    EXPECT_TRUE(IsRectInside(SdlRect(0, 0, 10, 10), SdlRect(0, 0, 10, 10)));
    EXPECT_FALSE(IsRectInside(SdlRect(6, 1, 5, 5), SdlRect(0, 0, 10, 10)));
    EXPECT_FALSE(IsRectInside(SdlRect(-1, 1, 5, 5), SdlRect(0, 0, 10, 10)));
}

// Render presents the union of what was drawn, each pixel once: overlapping
// fills are not sent twice, and a full repaint of a tree is one rectangle.
TEST(ScreenDirtyTest, RenderPresentsEachDirtyPixelOnce)
{
    COffscreenScreen screen(800, 600);
    // The expected area is 10000 + 10000 − 2500 for the two overlapping squares. The 20×20 fill
    // lies inside the first square and adds nothing. The corner fill clips to 10×10, which adds
    // 100, for 17600 in all.
    FillRect(CRect(0, 0, 100, 100), CColour8(1, 2, 3));
    FillRect(CRect(50, 50, 100, 100), CColour8(1, 2, 3));
    FillRect(CRect(10, 10, 20, 20), CColour8(1, 2, 3));
    FillRect(CRect(790, 590, 50, 50), CColour8(1, 2, 3));
    Render();
    ASSERT_EQ(1u, screen.presented.size());
    const std::vector<SDL_Rect>& rects = screen.presented[0];
    int64_t pixels = 0;
    for (size_t i = 0; i < rects.size(); ++i)
    {
        pixels += int64_t(rects[i].w) * rects[i].h;
        for (size_t j = i + 1; j < rects.size(); ++j)
        {
            // Each pair of presented rectangles must be disjoint along at least one axis.
            const bool apart = rects[i].x + rects[i].w <= rects[j].x || rects[j].x + rects[j].w <= rects[i].x
                || rects[i].y + rects[i].h <= rects[j].y || rects[j].y + rects[j].h <= rects[i].y;
            EXPECT_TRUE(apart) << RectText(rects[i]) << " and " << RectText(rects[j]);
        }
    }
    EXPECT_EQ(100 * 100 + 100 * 100 - 50 * 50 + 10 * 10, pixels);

    std::vector<std::string> log;
    // Invalidating the root of this tree must give one 800×600 rectangle, with the nested cell
    // drawn exactly once.
    CRecordingArea root(nullptr, CRect(0, 0, 800, 600), &log, "root");
    auto* left = new CRecordingArea(&root, CRect(0, 0, 400, 600), &log, "left");
    auto* cell = new CRecordingArea(left, CRect(10, 10, 100, 20), &log, "cell");
    root.AddChild(left);
    left->AddChild(cell);
    root.AddChild(new CRecordingArea(&root, CRect(400, 0, 400, 600), &log, "right"));
    SetRootArea(&root);
    root.Invalidate();
    Render();
    ASSERT_EQ(2u, screen.presented.size());
    ASSERT_EQ(1u, screen.presented[1].size());
    EXPECT_EQ("0,0 800x600", RectText(screen.presented[1][0]));
    EXPECT_EQ(1, cell->drawCount);
    // The root lives on this test's stack, so it is unregistered before the test returns.
    SetRootArea(nullptr);
}
