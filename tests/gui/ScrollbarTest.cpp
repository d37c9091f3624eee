// The scroll bar: grip rectangles in both looks, ranges and their callback, positions from a grip top, mouse on grip and track, drawing.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "gui/Scrollbar.h"

using namespace guitest;

namespace {

struct TCallbackCount
{
    int calls = 0;
    std::vector<uint32_t> positions;
    static void Moved(void* owner, CScrollbar* bar)
    {
        TCallbackCount* self = static_cast<TCallbackCount*>(owner);
        ++self->calls;
        self->positions.push_back(bar->GetPosition());
    }
};

// A bar 40 x height at the origin.
void Size(CScrollbar& bar, uint32_t height)
{
    bar.SetRect(CRect(0, 0, 40, height));
}

}  // namespace

TEST(ScrollbarTest, Defaults)
{
    CScrollbar bar(nullptr);
    EXPECT_EQ(CRect(0, 0, 40, 100), bar.GetRect());
    EXPECT_EQ(CScrollbar::kGlyphLook, bar.GetLook());
    EXPECT_EQ(35, bar.GetEndLength());
    EXPECT_FALSE(bar.GetEndsShown());
    EXPECT_FALSE(bar.IsHeld());
    EXPECT_FALSE(bar.IsDragging());
    EXPECT_EQ(0u, bar.GetTotal());
    EXPECT_EQ(0u, bar.GetGripRect().GetHeight());
}

TEST(ScrollbarTest, GripRectangles)
{
    struct TCase
    {
        const char* what;
        int32_t look;
        uint32_t height;
        uint32_t total, visible, position;
        CRect grip;
    };
    const TCase cases[] = {
        {"top, raised to the minimum", 1, 200, 100, 10, 0, CRect(0, 0, 40, 30)},
        {"bottom never below height - 30", 1, 200, 100, 10, 90, CRect(0, 170, 40, 30)},
        {"half visible", 1, 200, 100, 50, 25, CRect(0, 50, 40, 100)},
        {"nothing to show", 1, 200, 0, 5, 0, CRect(0, 0, 40, 0)},
        {"more visible than total reaches the bottom", 1, 200, 3, 5, 0, CRect(0, 0, 40, 200)},
        {"short bar keeps the top on the bar", 1, 20, 100, 10, 50, CRect(0, 0, 40, 30)},
        {"plain look inset", 0, 200, 100, 10, 0, CRect(4, 2, 32, 30)},
        {"plain look bottom", 0, 200, 100, 10, 90, CRect(4, 166, 32, 30)},
        {"plain look half", 0, 200, 100, 50, 50, CRect(4, 100, 32, 98)},
    };
    for (const TCase& c : cases)
    {
        CScrollbar bar(nullptr);
        bar.SetLook(c.look);
        Size(bar, c.height);
        bar.SetRange(c.total, c.visible, c.position);
        EXPECT_EQ(c.grip, bar.GetGripRect()) << c.what << ": got " << bar.GetGripRect().GetX() << ","
                                             << bar.GetGripRect().GetY() << " " << bar.GetGripRect().GetWidth()
                                             << "x" << bar.GetGripRect().GetHeight();
        EXPECT_GE(bar.GetGripRect().GetY(), 0) << c.what;
    }
}

TEST(ScrollbarTest, SetRangePullsThePositionBackAndReportsOnlyThen)
{
    struct TCase
    {
        uint32_t total, visible, position;
        uint32_t expected;
        int calls;
        bool up, down;
    };
    const TCase cases[] = {
        {10, 5, 8, 5, 1, true, false},
        {10, 5, 3, 3, 0, true, true},
        {10, 5, 0, 0, 0, false, true},
        {10, 5, 5, 5, 0, true, false},
        // More visible than total: the unsigned difference never limits.
        {3, 5, 2, 2, 0, true, false},
        {0, 0, 0, 0, 0, false, false},
    };
    for (const TCase& c : cases)
    {
        CScrollbar bar(nullptr);
        TCallbackCount count;
        bar.SetCallback(&count, &TCallbackCount::Moved);
        bar.SetRange(c.total, c.visible, c.position);
        const std::string what = std::to_string(c.total) + "/" + std::to_string(c.visible) + "/"
            + std::to_string(c.position);
        EXPECT_EQ(c.expected, bar.GetPosition()) << what;
        EXPECT_EQ(c.calls, count.calls) << what;
        EXPECT_EQ(c.up, bar.CanScrollUp()) << what;
        EXPECT_EQ(c.down, bar.CanScrollDown()) << what;
    }

    // No function: nothing is called, the position is still pulled back.
    CScrollbar bar(nullptr);
    int owner = 0;
    bar.SetCallback(&owner, nullptr);
    bar.SetRange(10, 5, 8);
    EXPECT_EQ(5u, bar.GetPosition());
}

TEST(ScrollbarTest, PositionFromGripTop)
{
    // Height 200, 100 items, 10 visible: the free end is 198 - 19 = 179.
    struct TCase
    {
        int32_t y;
        uint32_t position;
    };
    const TCase cases[] = {
        {-20, 0}, {1, 0}, {2, 0}, {3, 0}, {92, 45}, {178, 89}, {179, 90}, {500, 90},
    };
    for (const TCase& c : cases)
    {
        CScrollbar bar(nullptr);
        Size(bar, 200);
        bar.SetRange(100, 10, 7);
        bar.SetPositionFromY(c.y);
        EXPECT_EQ(c.position, bar.GetPosition()) << "y " << c.y;
    }
    // Everything visible: always the top.
    CScrollbar bar(nullptr);
    Size(bar, 200);
    bar.SetRange(5, 5, 0);
    bar.SetPositionFromY(150);
    EXPECT_EQ(0u, bar.GetPosition());
}

TEST(ScrollbarTest, PressOnTrackJumpsPressOnGripGrabs)
{
    CScrollbar bar(nullptr);
    Size(bar, 200);
    bar.SetRange(100, 10, 0);
    TCallbackCount count;
    bar.SetCallback(&count, &TCallbackCount::Moved);

    // Right and middle presses do nothing.
    bar.OnMouseDown(CPoint(20, 100), MOUSE_RIGHT);
    bar.OnMouseDown(CPoint(20, 100), MOUSE_MIDDLE);
    EXPECT_FALSE(bar.IsHeld());
    EXPECT_EQ(0, count.calls);

    // On the track below the grip: the grip's top jumps to the pointer.
    bar.OnMouseDown(CPoint(20, 100), MOUSE_LEFT);
    EXPECT_TRUE(bar.IsHeld());
    EXPECT_FALSE(bar.IsDragging());
    EXPECT_EQ(1, count.calls);
    EXPECT_EQ(49u, bar.GetPosition());  // (100 - 2) / 177 * 90
    EXPECT_NEAR(100, bar.GetGripRect().GetY(), 2);
    bar.OnMouseUp(CPoint(20, 100));
    EXPECT_FALSE(bar.IsHeld());

    // On the grip: grabbed, nothing moves, nothing is reported.
    const CRect grip = bar.GetGripRect();
    bar.OnMouseDown(CPoint(20, grip.GetY() + 5), MOUSE_LEFT);
    EXPECT_TRUE(bar.IsDragging());
    EXPECT_EQ(1, count.calls);
    EXPECT_EQ(49u, bar.GetPosition());

    // Dragging reports every move, also one that changes nothing.
    bar.OnMouseMove(CPoint(20, grip.GetY() + 5));
    bar.OnMouseMove(CPoint(20, grip.GetY() + 5));
    EXPECT_EQ(3, count.calls);
    EXPECT_EQ(std::vector<uint32_t>({49, 48, 48}), count.positions);
    // To the bottom: the last page; above the top: the first.
    bar.OnMouseMove(CPoint(20, 400));
    EXPECT_EQ(90u, bar.GetPosition());
    bar.OnMouseMove(CPoint(20, -300));
    EXPECT_EQ(0u, bar.GetPosition());
    bar.OnMouseUp(CPoint(20, 0));
    EXPECT_FALSE(bar.IsDragging());
    const int calls = count.calls;
    bar.OnMouseMove(CPoint(20, 150));
    EXPECT_EQ(calls, count.calls);
}

TEST(ScrollbarTest, HeldOnTheTrackGrabsTheGripWhenThePointerReachesIt)
{
    CScrollbar bar(nullptr);
    Size(bar, 200);
    bar.SetRange(100, 10, 0);
    TCallbackCount count;
    bar.SetCallback(&count, &TCallbackCount::Moved);
    // Below the free end: jumps to the last page, grip at 170..199.
    bar.OnMouseDown(CPoint(20, 185), MOUSE_LEFT);
    EXPECT_EQ(90u, bar.GetPosition());
    EXPECT_EQ(1, count.calls);
    EXPECT_FALSE(bar.IsDragging());
    // Now the grip lies under the pointer: the first move grabs it.
    bar.OnMouseMove(CPoint(20, 186));
    EXPECT_TRUE(bar.IsDragging());
    EXPECT_EQ(1, count.calls);
    bar.OnMouseMove(CPoint(20, 100));
    EXPECT_EQ(2, count.calls);
    EXPECT_LT(bar.GetPosition(), 90u);

    // Held above the grip: moves off the grip grab nothing.
    CScrollbar other(nullptr);
    Size(other, 200);
    other.SetRange(100, 10, 90);
    other.OnMouseDown(CPoint(20, 10), MOUSE_LEFT);
    EXPECT_EQ(4u, other.GetPosition());  // (10 - 2) / 177 * 90
    other.OnMouseMove(CPoint(20, 150));
    EXPECT_FALSE(other.IsDragging());
}

TEST(ScrollbarTest, DisabledBarStillFollowsTheMouse)
{
    CScrollbar bar(nullptr);
    Size(bar, 200);
    bar.SetRange(100, 10, 0);
    bar.SetEnabled(false);
    bar.OnMouseDown(CPoint(20, 185), MOUSE_LEFT);
    EXPECT_EQ(90u, bar.GetPosition());
}

TEST(ScrollbarTest, PlainLookDrawsSideLinesAndGripInTheForeground)
{
    COffscreenScreen screen(100, 220, 32);
    CArea root(nullptr, CRect(0, 0, 100, 220));
    root.SetForeground(CColour8(200, 100, 50));
    root.SetBackground(CColour8(0, 0, 80));
    CScrollbar* bar = new CScrollbar(&root);
    root.AddChild(bar);
    bar->SetLook(0);
    bar->SetRect(CRect(10, 0, 40, 200));
    bar->SetRange(100, 10, 90);
    root.Paint();

    const CColour8 fg(200, 100, 50);
    const CColour8 bg(0, 0, 80);
    // Side lines 2 pixels wide, track inside.
    EXPECT_EQ(fg, PixelAt(screen.surface, 10, 20));
    EXPECT_EQ(fg, PixelAt(screen.surface, 11, 20));
    EXPECT_EQ(bg, PixelAt(screen.surface, 12, 20));
    EXPECT_EQ(fg, PixelAt(screen.surface, 49, 20));
    // The grip at (4, 166) 32 x 30 in the bar.
    EXPECT_EQ(fg, PixelAt(screen.surface, 10 + 20, 180));
    EXPECT_EQ(bg, PixelAt(screen.surface, 10 + 20, 150));

    // Disabled: the grip is hatched in the root's background.
    bar->SetEnabled(false);
    root.Paint();
    bool hatched = false;
    for (int y = 166; y < 196; ++y)
        hatched = hatched || PixelAt(screen.surface, 10 + 20, y) == bg;
    EXPECT_TRUE(hatched);
}
