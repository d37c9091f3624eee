// The area base: defaults, geometry setters, the owned tree, marking and painting, area-relative drawing, ArrangeAreas.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "gui/Area.h"
#include "gui/Draw.h"
#include "shared/resources/Image.h"

using namespace guitest;

namespace {

// Counts Layout calls; it starts at (10, 20, 100, 50) so each geometry case can compare against
// that rectangle and set an unchanged value.
class CLayoutCounter : public CArea
{
public:
    explicit CLayoutCounter(CArea* parent = nullptr) : CArea(parent, CRect(10, 20, 100, 50)) {}
    void Layout() override { ++layouts; }
    int layouts = 0;
};

}  // namespace

TEST(AreaTest, DefaultsOfRootsAndChildren)
{
    CArea root(nullptr);
    EXPECT_EQ(CRect(0, 0, 40, 40), root.GetRect());
    EXPECT_EQ(CColour8(208, 208, 208, 255), root.GetForeground());
    EXPECT_EQ(CColour8(10, 10, 10, 255), root.GetBackground());
    EXPECT_EQ(root.GetForeground(), root.GetTextColour());
    EXPECT_EQ(12, root.GetFontSize());
    EXPECT_EQ("CArea", root.GetName());
    EXPECT_TRUE(root.IsVisible());
    EXPECT_TRUE(root.IsEnabled());
    EXPECT_TRUE(root.IsDirty());
    EXPECT_EQ(DIALOG_OPEN, root.GetResult());

    root.SetForeground(CColour8(1, 2, 3));
    root.SetBackground(CColour8(4, 5, 6));
    root.SetVisible(false);
    CArea child(&root, 30, 20);
    EXPECT_EQ(CRect(0, 0, 30, 20), child.GetRect());
    EXPECT_EQ(CColour8(1, 2, 3), child.GetForeground());
    EXPECT_EQ(CColour8(4, 5, 6), child.GetBackground());
    EXPECT_EQ(CColour8(1, 2, 3), child.GetTextColour());
    EXPECT_FALSE(child.IsVisible());
    // The constructor only records the parent.
    EXPECT_EQ(0u, root.GetChildCount());
    EXPECT_EQ(&root, child.GetParent());

    CArea stored(nullptr, CRect(-5, 3000, 5000, 7));
    EXPECT_EQ(CRect(-5, 3000, 5000, 7), stored.GetRect());
    EXPECT_EQ(3007, stored.GetBottom());
    EXPECT_EQ(CRect(0, 0, 5000, 7), stored.GetBounds());
}

TEST(AreaTest, GeometrySettersClampAndRelayoutOnlyOnChange)
{
    struct TCase
    {
        const char* what;
        std::function<void(CArea&)> set;
        CRect expected;
        int layouts;
    };
    // Single setters clamp to 0..2048, so x -5 becomes 0, x 5000 becomes 2048 and y passed as the
    // unsigned form of -1 becomes 2048; SetRect stores its rectangle unclamped; a setter given the
    // current value neither lays out nor marks dirty.
    const TCase cases[] = {
        {"x -5", [](CArea& a) { a.SetX(-5); }, CRect(0, 20, 100, 50), 1},
        {"x 5000", [](CArea& a) { a.SetX(5000); }, CRect(2048, 20, 100, 50), 1},
        {"x same", [](CArea& a) { a.SetX(10); }, CRect(10, 20, 100, 50), 0},
        {"y -1 unsigned", [](CArea& a) { a.SetY(static_cast<uint32_t>(-1)); }, CRect(10, 2048, 100, 50), 1},
        {"y same", [](CArea& a) { a.SetY(20); }, CRect(10, 20, 100, 50), 0},
        {"width 3000", [](CArea& a) { a.SetWidth(3000); }, CRect(10, 20, 2048, 50), 1},
        {"height 7", [](CArea& a) { a.SetHeight(7); }, CRect(10, 20, 100, 7), 1},
        {"rect unclamped", [](CArea& a) { a.SetRect(CRect(-3, 5000, 4000, 1)); }, CRect(-3, 5000, 4000, 1), 1},
        {"rect same", [](CArea& a) { a.SetRect(CRect(10, 20, 100, 50)); }, CRect(10, 20, 100, 50), 0},
    };
    for (const TCase& c : cases)
    {
        CLayoutCounter area;
        // Paint clears the dirty flag every new area starts with, so IsDirty afterwards shows only
        // what the setter did.
        area.Paint();
        c.set(area);
        EXPECT_EQ(c.expected, area.GetRect()) << c.what;
        EXPECT_EQ(c.layouts, area.layouts) << c.what;
        EXPECT_EQ(c.layouts > 0, area.IsDirty()) << c.what;
    }
    CArea client(nullptr, 100, 40);
    // The client rectangle insets 4 on each side: 100 by 40 gives (4, 4, 92, 32).
    EXPECT_EQ(CRect(4, 4, 92, 32), client.GetClientRect());
    CArea aspect(nullptr, 100, 40);
    // Height follows width times the ratio: 100 times 0.2 gives 20.
    aspect.SetAspectRatio(0.2f);
    EXPECT_EQ(20u, aspect.GetHeight());
}

TEST(AreaTest, AnAreaOwnsOnlyWhatItAdded)
{
    std::vector<std::string> log;
    CArea root(nullptr, 100, 100);
    auto* a = new CRecordingArea(&root, CRect(0, 0, 10, 10), &log, "a");
    auto* b = new CRecordingArea(&root, CRect(0, 0, 10, 10), &log, "b");
    root.AddChild(a);
    root.AddChild(b, true);
    // Passing true with AddChild lists the child hidden.
    EXPECT_FALSE(b->IsVisible());
    // Refused: a second listing, null, the area itself.
    root.AddChild(a);
    root.AddChild(nullptr);
    root.AddChild(&root);
    EXPECT_EQ(2u, root.GetChildCount());
    // The index is the position in the child list, and IndexOf gives -1 for anything not listed,
    // the area itself included.
    EXPECT_EQ(1, root.IndexOf(b));
    EXPECT_EQ(1, b->GetIndex());
    EXPECT_EQ(-1, root.IndexOf(&root));
    EXPECT_EQ(nullptr, root.GetChild(2));

    // Not listed: left alone, still the caller's.
    CRecordingArea stranger(&root, CRect(0, 0, 1, 1), &log, "stranger");
    // Removing an area that is not listed deletes nothing; stranger lives on the stack and would
    // be deleted twice otherwise.
    root.RemoveChild(&stranger);
    EXPECT_TRUE(log.empty());

    root.SetFocusChild(a);
    // Removing a listed child deletes it and clears the focus child when that child had the focus.
    root.RemoveChild(a);
    EXPECT_EQ((std::vector<std::string>{"a:deleted"}), log);
    EXPECT_EQ(nullptr, root.GetFocusChild());
    EXPECT_EQ(1u, root.GetChildCount());

    // Replace inside the list deletes the old child; outside stores nothing.
    auto* c = new CRecordingArea(&root, CRect(0, 0, 1, 1), &log, "c");
    root.SetFocusChild(b);
    // Replacing at a listed index deletes the old child, here b, and clears the focus that pointed
    // at it.
    root.ReplaceChild(0, c);
    EXPECT_EQ(c, root.GetChild(0));
    EXPECT_EQ(nullptr, root.GetFocusChild());
    CRecordingArea kept(&root, CRect(0, 0, 1, 1), &log, "kept");
    // An index past the end stores nothing and deletes nothing, so kept stays with the caller.
    root.ReplaceChild(5, &kept);
    // Replacing a child with itself deletes nothing: the log below has no entry for c.
    root.ReplaceChild(0, c);
    EXPECT_EQ(c, root.GetChild(0));
    EXPECT_EQ((std::vector<std::string>{"a:deleted", "b:deleted"}), log);

    root.AddChild(new CRecordingArea(&root, CRect(0, 0, 1, 1), &log, "d"));
    // The list is c then d, and the log shows d deleted before c: children go from last to first.
    root.DeleteChildren();
    EXPECT_EQ(0u, root.GetChildCount());
    EXPECT_EQ((std::vector<std::string>{"a:deleted", "b:deleted", "d:deleted", "c:deleted"}), log);
}

TEST(AreaTest, DestructorDeletesChildrenAndDialogOnce)
{
    std::vector<std::string> log;
    {
        CRecordingArea root(nullptr, CRect(0, 0, 100, 100), &log, "root");
        root.AddChild(new CRecordingArea(&root, CRect(0, 0, 1, 1), &log, "first"));
        root.AddChild(new CRecordingArea(&root, CRect(0, 0, 1, 1), &log, "second"));
        root.OpenDialog(new CRecordingArea(&root, CRect(0, 0, 10, 10), &log, "dialog"), true);
    }
    // The derived destructor logs root first; then the dialog is deleted, then the children from
    // last added to first, each exactly once.
    EXPECT_EQ((std::vector<std::string>{"root:deleted", "dialog:deleted", "second:deleted", "first:deleted"}), log);
}

TEST(AreaTest, InvalidateMarksOnlyVisibleSubtrees)
{
    CArea root(nullptr, 100, 100);
    auto* child = new CArea(&root, 10, 10);
    auto* grandchild = new CArea(child, 5, 5);
    root.AddChild(child);
    child->AddChild(grandchild);
    root.Paint();
    child->SetVisible(false);
    // Hiding the parent makes the grandchild report itself hidden as well.
    EXPECT_FALSE(grandchild->IsVisible());
    root.Paint();
    // Invalidating a hidden subtree marks nothing dirty.
    child->Invalidate();
    EXPECT_FALSE(child->IsDirty());
    EXPECT_FALSE(grandchild->IsDirty());
    // Showing the child again marks it, its grandchild and the root dirty.
    child->SetVisible(true);
    EXPECT_TRUE(root.IsDirty());
    EXPECT_TRUE(child->IsDirty());
    EXPECT_TRUE(grandchild->IsDirty());
}

TEST(AreaTest, PaintDrawsOnlyDirtyAreasParentsFirst)
{
    COffscreenScreen screen(200, 200);
    std::vector<std::string> log;
    CRecordingArea root(nullptr, CRect(0, 0, 200, 200), &log, "root");
    auto* a = new CRecordingArea(&root, CRect(10, 10, 50, 50), &log, "a");
    auto* b = new CRecordingArea(&root, CRect(40, 40, 50, 50), &log, "b");
    root.AddChild(a);
    root.AddChild(b);
    root.Paint();
    // Everything is dirty from construction, so the first paint draws each area once; the second
    // paint below draws nothing.
    EXPECT_EQ(1, root.drawCount);
    EXPECT_EQ(1, a->drawCount);
    EXPECT_EQ(1, b->drawCount);
    root.Paint();
    EXPECT_EQ(1, a->drawCount);

    b->Invalidate();
    root.Paint();
    // Only b was invalidated, so only b draws again; its parent and sibling are left alone.
    EXPECT_EQ(1, root.drawCount);
    EXPECT_EQ(1, a->drawCount);
    EXPECT_EQ(2, b->drawCount);

    // A hidden dirty area is not drawn but no longer dirty.
    a->SetVisible(false);
    // Hiding a dirties the root, which redraws, and b redraws over it; a is skipped and its dirty
    // flag cleared.
    root.Paint();
    EXPECT_EQ(2, root.drawCount);
    EXPECT_EQ(1, a->drawCount);
    EXPECT_EQ(3, b->drawCount);

    // Later children cover earlier ones: b's background wins where they overlap.
    a->SetVisible(true);
    a->SetBackground(CColour8(255, 0, 0));
    b->SetBackground(CColour8(0, 0, 255));
    root.Paint();
    // (45, 45) lies inside a (10 to 59) and b (40 to 89); b, added later, is drawn last. (15, 15)
    // lies inside a only.
    EXPECT_EQ(CColour8(0, 0, 255), PixelAt(screen.surface, 45, 45));
    EXPECT_EQ(CColour8(255, 0, 0), PixelAt(screen.surface, 15, 15));
}

TEST(AreaTest, AppearanceSettersReachEveryChild)
{
    CArea root(nullptr, 100, 100);
    auto* child = new CArea(&root, 10, 10);
    root.AddChild(child);
    root.Paint();
    // The text colour is passed to the child and marks it dirty.
    root.SetTextColour(CColour8(7, 7, 7));
    EXPECT_EQ(CColour8(7, 7, 7), child->GetTextColour());
    EXPECT_TRUE(child->IsDirty());
    root.Paint();
    // Unchanged here, still passed on.
    child->SetForeground(CColour8(1, 1, 1));
    root.SetForeground(root.GetForeground());
    EXPECT_EQ(root.GetForeground(), child->GetForeground());
    root.SetEnabled(false);
    EXPECT_FALSE(child->IsEnabled());
    root.Paint();
    // 12 is already the font size, so nothing is marked; 20 is a change and marks the root.
    root.SetFontSize(12);
    EXPECT_FALSE(root.IsDirty());
    root.SetFontSize(20);
    EXPECT_TRUE(root.IsDirty());
}

TEST(AreaTest, DrawingIsRelativeToTheArea)
{
    COffscreenScreen screen(100, 100, 32);
    CArea root(nullptr, CRect(5, 5, 90, 90));
    root.SetBackground(CColour8(0, 0, 0));
    auto* child = new CArea(&root, CRect(10, 10, 20, 20));
    root.AddChild(child);
    // Screen position adds the parents' offsets: root (5, 5) plus child (10, 10) gives (15, 15).
    EXPECT_EQ(CPoint(15, 15), child->GetScreenPosition());
    child->FillRect(CRect(0, 0, 2, 2), CColour8(255, 0, 0));
    EXPECT_EQ(CColour8(255, 0, 0), PixelAt(screen.surface, 15, 15));
    EXPECT_EQ(CColour8(255, 0, 0), PixelAt(screen.surface, 16, 16));
    EXPECT_NE(CColour8(255, 0, 0), PixelAt(screen.surface, 17, 17));
    // The line at y 5 from x 0 to 3 lands at screen y 20, x 15 to 18.
    child->DrawLine(0, 5, 3, 5, CColour8(0, 255, 0));
    EXPECT_EQ(CColour8(0, 255, 0), PixelAt(screen.surface, 18, 20));
    // The outline of (5, 5, 3, 3) runs over area pixels 5 to 7, so its far corner is at screen
    // (22, 22).
    child->DrawRect(CRect(5, 5, 3, 3), CColour8(0, 0, 255));
    EXPECT_EQ(CColour8(0, 0, 255), PixelAt(screen.surface, 22, 22));
    // The disabled hatch uses the root's background, not the area's own.
    root.SetBackground(CColour8(9, 9, 9));
    child->SetBackground(CColour8(200, 200, 200));
    // Row 10 of the area is screen row 25; the hatch pixel there takes the root's 9, 9, 9 even
    // though the child's own background is 200, 200, 200.
    child->HatchRect(CRect(0, 10, 4, 1), true);
    EXPECT_EQ(CColour8(9, 9, 9), PixelAt(screen.surface, 15, 25));
    // The clipped image: black where the image does not reach.
    CImage image(2, 2);
    image.Fill(CColour8(0, 200, 0), false);
    // The 2 by 2 image at (1, 1) covers area pixels 1 to 2, screen 16 to 17; the rest of the 4 by
    // 4 clip, screen 15 and 18, is black.
    child->DrawImageClipped(CPoint(1, 1), image, CRect(0, 0, 4, 4));
    EXPECT_EQ(CColour8(0, 0, 0), PixelAt(screen.surface, 15, 15));
    EXPECT_EQ(CColour8(0, 200, 0), PixelAt(screen.surface, 16, 16));
    EXPECT_EQ(CColour8(0, 0, 0), PixelAt(screen.surface, 18, 18));
}

TEST(AreaTest, ChildAtFindsTheFirstChildDeep)
{
    CArea root(nullptr, 100, 100);
    auto* a = new CArea(&root, CRect(10, 10, 50, 50));
    auto* inner = new CArea(a, CRect(5, 5, 10, 10));
    auto* b = new CArea(&root, CRect(30, 30, 50, 50));
    root.AddChild(a);
    a->AddChild(inner);
    root.AddChild(b);
    // (35, 35) lies inside both a (10 to 59) and b (30 to 79); the first listed, a, is returned.
    // The deep search also gives a, since inner spans only 15 to 24.
    EXPECT_EQ(a, root.ChildAt(CPoint(35, 35), false));
    EXPECT_EQ(a, root.ChildAt(CPoint(35, 35), true));
    EXPECT_EQ(inner, root.ChildAt(CPoint(16, 16), true));
    // A point that no child covers returns the root itself.
    EXPECT_EQ(&root, root.ChildAt(CPoint(1, 1), true));
    EXPECT_EQ(b, root.ChildAt(CPoint(70, 70), true));
}

TEST(AreaTest, ArrangeAreasSpreadsAndNeverWraps)
{
    CArea owner(nullptr, 400, 400);
    struct TCase
    {
        const char* what;
        size_t count;
        CRect rect;
        uint32_t gap;
        bool horizontal;
        std::vector<CRect> expected;
    };
    // Three in a row, 101 wide with gap 5: 101 - 2 * 5 = 91 gives widths 30, 31, 30 at x 0, 35 and
    // 71. The column is 100 high with gap 2: 100 - 4 = 96 gives heights of 32.
    const TCase cases[] = {
        {"three in a row", 3, CRect(0, 0, 101, 20), 5, true,
            {CRect(0, 0, 30, 20), CRect(35, 0, 31, 20), CRect(71, 0, 30, 20)}},
        {"two in a row", 2, CRect(0, 0, 100, 20), 10, true, {CRect(0, 0, 45, 20), CRect(55, 0, 45, 20)}},
        {"column", 3, CRect(7, 3, 40, 100), 2, false,
            {CRect(7, 3, 40, 32), CRect(7, 37, 40, 32), CRect(7, 71, 40, 32)}},
        {"single", 1, CRect(4, 4, 50, 10), 3, true, {CRect(4, 4, 50, 10)}},
        {"gaps wider than the row", 3, CRect(0, 0, 10, 20), 30, true,
            {CRect(0, 0, 0, 20), CRect(30, 0, 0, 20), CRect(10, 0, 0, 20)}},
    };
    for (const TCase& c : cases)
    {
        std::vector<CArea*> areas;
        for (size_t i = 0; i < c.count; ++i)
            areas.push_back(new CArea(&owner, CRect(1, 1, 1, 1)));
        CArea::ArrangeAreas(areas, c.rect, c.gap, c.horizontal);
        for (size_t i = 0; i < c.count; ++i)
        {
            EXPECT_EQ(c.expected[i], areas[i]->GetRect()) << c.what << " #" << i;
            // With gaps wider than the row, the space left would be negative; the widths come out
            // 0 and no width may exceed 2048.
            EXPECT_LE(areas[i]->GetWidth(), 2048u) << c.what;
            delete areas[i];
        }
    }
    // Nothing for a rectangle 2048 wide, or lower than 6, or no areas; null
    // entries are skipped.
    CArea one(&owner, CRect(1, 1, 1, 1));
    std::vector<CArea*> areas = {&one, nullptr};
    CArea::ArrangeAreas(areas, CRect(0, 0, 2048, 20), 0, true);
    // A height of 5 is too low, so nothing is placed.
    CArea::ArrangeAreas(areas, CRect(0, 0, 100, 5), 0, true);
    CArea::ArrangeAreas({}, CRect(0, 0, 100, 20), 0, true);
    EXPECT_EQ(CRect(1, 1, 1, 1), one.GetRect());
    CArea::ArrangeAreas(areas, CRect(0, 0, 100, 20), 0, true);
    // The null entry still takes its share: two slots of 50 over 100 pixels, and only the first is
    // placed.
    EXPECT_EQ(CRect(0, 0, 50, 20), one.GetRect());
}

namespace {
int gCallbackSum = 0;
// Checks that the owner is passed through unchanged, then adds the value to the running sum.
void CountCall(void* owner, CArea*, int value)
{
    EXPECT_EQ(&gCallbackSum, owner);
    gCallbackSum += value;
}
}  // namespace

TEST(AreaTest, CallbackRunsOnlyWithAFunction)
{
    void (*unset)(void*, CArea*, int) = nullptr;
    // A null function is not called, so the sum stays 0.
    CallAreaCallback(unset, &gCallbackSum, nullptr, 5);
    EXPECT_EQ(0, gCallbackSum);
    CallAreaCallback(&CountCall, &gCallbackSum, nullptr, 5);
    EXPECT_EQ(5, gCallbackSum);
}
