// Group box: client rectangle, title and notch, hatched title when disabled, the frame's colour, the click on press and release.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "gui/AreaGroup.h"

using namespace guitest;
using namespace widgettest;

namespace {

const CColour8 kGroupBackground(10, 20, 70);
const CColour8 kGroupForeground(240, 220, 30);

class AreaGroupTest : public CRootTest
{
protected:
    AreaGroupTest() { root.SetBackground(kRootColour); }

    CAreaGroup* AddGroup(const CRect& rect)
    {
        CAreaGroup* group = new CAreaGroup(&root);
        root.AddChild(group);
        group->SetRect(rect);
        group->SetBackground(kGroupBackground);
        group->SetForeground(kGroupForeground);
        return group;
    }
};

std::vector<std::string>* gClicks = nullptr;

void Clicked(void* owner, CAreaGroup* group)
{
    gClicks->push_back(*static_cast<std::string*>(owner) + " " + group->GetTitle());
}

}  // namespace

TEST_F(AreaGroupTest, ConstructionSizesFontAndClientRectangle)
{
    CAreaGroup group(nullptr);
    EXPECT_EQ(CRect(0, 0, 200, 300), group.GetRect());
    EXPECT_EQ("CAreaGroup", group.GetName());
    EXPECT_EQ(11, group.GetFontSize());
    EXPECT_TRUE(group.IsTitleVisible());
    EXPECT_EQ("", group.GetTitle());
    EXPECT_EQ(CRect(6, 14, 188, 281), group.GetClientRect());

    CAreaGroup sized(&root, 146, 47);
    EXPECT_EQ(CRect(0, 0, 146, 47), sized.GetRect());
    EXPECT_EQ(0u, root.GetChildCount());
    EXPECT_EQ(CRect(6, 14, 134, 28), sized.GetClientRect());
    // The frame is composed for the height below the title's 4 pixels.
    EXPECT_EQ(146u, sized.GetFrameImage().GetWidth());
    EXPECT_EQ(43u, sized.GetFrameImage().GetHeight());

    // Too small for its frame: empty, not wrapped round.
    CAreaGroup tiny(nullptr, 5, 3);
    EXPECT_EQ(CRect(6, 14, 0, 0), tiny.GetClientRect());
}

TEST_F(AreaGroupTest, TheTitleIsTranslatedInCapitalsAndInvalidatesOnlyWhenItChanges)
{
    CAreaGroup* group = AddGroup(CRect(10, 10, 200, 100));
    group->SetTitle("Start address", true);
    EXPECT_EQ("START ADDRESS", group->GetTitle());
    group->SetTitle("Start address", false);
    EXPECT_EQ("Start address", group->GetTitle());

    Paint(root);
    EXPECT_FALSE(group->IsDirty());
    group->SetTitle("Start address", false);
    EXPECT_FALSE(group->IsDirty());
    group->SetTitleVisible(true);
    EXPECT_FALSE(group->IsDirty());
    group->SetTitleVisible(false);
    EXPECT_TRUE(group->IsDirty());
}

TEST_F(AreaGroupTest, TheFrameTakesTheForegroundColourKeepingItsShape)
{
    CAreaGroup* group = AddGroup(CRect(10, 10, 200, 100));
    const CImage& frame = group->GetFrameImage();
    int opaque = 0;
    for (uint32_t y = 0; y < frame.GetHeight(); ++y)
        for (uint32_t x = 0; x < frame.GetWidth(); ++x)
        {
            const CColour8 pixel = frame.GetPixel(x, y);
            if (pixel.GetAlpha() == 0)
                continue;
            ++opaque;
            ASSERT_EQ(CColour8(kGroupForeground.GetRed(), kGroupForeground.GetGreen(), kGroupForeground.GetBlue(), pixel.GetAlpha()), pixel);
        }
    EXPECT_GT(opaque, 0);
    // The middle is see-through: the group's background shows there.
    EXPECT_EQ(0, frame.GetPixel(100, 48).GetAlpha());

    const CColour8 red(255, 0, 0);
    group->SetForeground(red);
    const CColour8 edge = group->GetFrameImage().GetPixel(1, 48);
    ASSERT_GT(edge.GetAlpha(), 0);
    EXPECT_EQ(255, edge.GetRed());
    EXPECT_EQ(0, edge.GetGreen());
}

TEST_F(AreaGroupTest, ATitleCutsANotchIntoTheTopEdgeAndIsHatchedWhenDisabled)
{
    // Without a title the top edge runs unbroken under where the title would sit.
    CAreaGroup* plain = AddGroup(CRect(10, 10, 200, 100));
    // A blank title: a notch of background and no ink.
    CAreaGroup* notched = AddGroup(CRect(300, 10, 200, 100));
    notched->SetTitle("    ", false);
    Paint(root);
    const CRect box = notched->GetTitleRect();
    ASSERT_GT(box.GetWidth(), 0u);
    EXPECT_EQ(8, box.GetX());
    EXPECT_EQ(0, box.GetY());
    const CRect plainBox(10 + box.GetX(), 10, box.GetWidth(), box.GetHeight());
    const CRect notchBox(300 + box.GetX(), 10, box.GetWidth(), box.GetHeight());
    const int area = static_cast<int>(box.GetWidth() * box.GetHeight());
    EXPECT_LT(CountColour(plainBox, kGroupBackground), area);
    EXPECT_EQ(area, CountColour(notchBox, kGroupBackground));
    EXPECT_EQ(CRect(), plain->GetTitleRect());

    // A real title draws in the foreground colour inside its box.
    CAreaGroup* titled = AddGroup(CRect(10, 200, 200, 100));
    titled->SetTitle("Group", false);
    Paint(root);
    const CRect titleBox = titled->GetTitleRect();
    const CRect onScreen(10 + titleBox.GetX(), 200, titleBox.GetWidth(), titleBox.GetHeight());
    EXPECT_GT(CountColour(onScreen, kGroupForeground), 0);
    EXPECT_EQ(0, CountColour(onScreen, kRootColour));

    // Disabled: the box is hatched in the root's background colour.
    titled->SetEnabled(false);
    Paint(root);
    EXPECT_GT(CountColour(onScreen, kRootColour), 0);

    // A hidden title leaves the edge alone.
    notched->SetTitleVisible(false);
    Paint(root);
    EXPECT_LT(CountColour(notchBox, kGroupBackground), area);
}

TEST_F(AreaGroupTest, APressOnTheGroupAndAReleaseAnywhereClickOnceWithTheOwner)
{
    std::vector<std::string> clicks;
    gClicks = &clicks;
    std::string owner = "owner";
    CAreaGroup* group = AddGroup(CRect(100, 100, 200, 100));
    group->SetTitle("G", false);
    group->SetOnClick(&owner, &Clicked);

    bool handled = false;
    root.MouseDown(CPoint(150, 150), MOUSE_LEFT, handled);
    EXPECT_TRUE(group->IsPressed());
    root.MouseUp(CPoint(700, 500));
    EXPECT_FALSE(group->IsPressed());
    EXPECT_EQ((std::vector<std::string>{"owner G"}), clicks);

    // A release without a press on the group clicks nothing.
    group->OnMouseUp(CPoint(10, 10));
    EXPECT_EQ(1u, clicks.size());

    // The right button presses too.
    handled = false;
    root.MouseDown(CPoint(150, 150), MOUSE_RIGHT, handled);
    root.MouseUp(CPoint(150, 150));
    EXPECT_EQ(2u, clicks.size());

    // With a null owner the callback is never called.
    group->SetOnClick(nullptr, &Clicked);
    handled = false;
    root.MouseDown(CPoint(150, 150), MOUSE_LEFT, handled);
    root.MouseUp(CPoint(150, 150));
    EXPECT_EQ(2u, clicks.size());
    EXPECT_FALSE(group->IsPressed());
    gClicks = nullptr;
}
