// Check boxes: layout of box and label, toggling with and without an audio manager, refused presses, the cross.
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "gui/Checkbox.h"
#include "gui/Label.h"

using namespace guitest;
using namespace widgettest;

namespace {

// Gathers one string per change callback, in call order, so a test can compare the whole sequence
// of reports at once.
struct TChanges
{
    std::vector<std::string> calls;
};
// The owner is the TChanges handed to SetOnChange. Each report reads "<state> b<button>": after
// the first Press, state 1 and button 0 give "1 b0", and the right-button mouse-down in the toggle
// test gives "0 b1".
void OnChange(void* owner, CCheckbox* box, TMouseButton button)
{
    static_cast<TChanges*>(owner)->calls.push_back(std::to_string(box->GetState()) + " b" + std::to_string(button));
}

class CheckboxTest : public CWidgetTest
{
protected:
    // The parent for the drawing test's check box, which paints into the 800 x 600 root.
    CArea root{nullptr, CRect(0, 0, 800, 600)};
};

}  // namespace

TEST_F(CheckboxTest, DefaultsAndLayout)
{
    CCheckbox box(nullptr);
    EXPECT_EQ(200u, box.GetWidth());
    EXPECT_EQ(40u, box.GetHeight());
    EXPECT_EQ("CCheckbox", box.GetName());
    EXPECT_EQ(0, box.GetState());
    EXPECT_EQ(CRect(0, 0, 40, 40), box.GetBoxRect());
    // The label starts 5 pixels past the 40-wide box and takes the rest of the width: 45 + 155 =
    // 200.
    EXPECT_EQ(CRect(45, 0, 155, 40), box.GetLabel()->GetRect());
    EXPECT_EQ(0, box.GetLabel()->GetAlignment());
    EXPECT_EQ(11, box.GetLabel()->GetFontSize());
    box.SetText("Enabled");
    EXPECT_EQ("Enabled", box.GetText());

    // Taller than the box: the box is centred vertically.
    box.SetRect(CRect(0, 0, 200, 100));
    // A 100-high rect with a 40-high box gives a top of (100 - 40) / 2 = 30.
    EXPECT_EQ(CRect(0, 30, 40, 40), box.GetBoxRect());
    // Narrower than tall: the box is as wide as the check box.
    box.SetRect(CRect(0, 0, 30, 40));
    // The box side is the smaller of width and height, here 30.
    EXPECT_EQ(CRect(0, 0, 30, 30), box.GetBoxRect());
}

TEST_F(CheckboxTest, APressTogglesPlaysPositiveAndReports)
{
    CRecordingSounds sounds;
    CCheckbox box(nullptr);
    TChanges changes;
    box.SetOnChange(&changes, OnChange);
    box.Press();
    EXPECT_TRUE(box.IsChecked());
    // A right-button mouse-down toggles too, here from 1 back to 0.
    box.OnMouseDown(CPoint(3, 3), MOUSE_RIGHT);
    EXPECT_EQ(0, box.GetState());
    // SetState adds nothing to the calls list or the sounds, and any non-zero state counts as
    // checked, so the next Press goes to 0.
    box.SetState(2);
    EXPECT_TRUE(box.IsChecked());
    box.Press();
    EXPECT_EQ(0, box.GetState());
    // A release does nothing.
    box.Release();
    EXPECT_EQ(0, box.GetState());
    EXPECT_EQ((std::vector<std::string>{"1 b0", "0 b1", "0 b0"}), changes.calls);
    // Only the two Presses and the mouse-down are heard, each as "positive".
    EXPECT_EQ((std::vector<std::string>{"positive", "positive", "positive"}), sounds.Take());
}

TEST_F(CheckboxTest, WithoutAnAudioManagerItStillToggles)
{
    // Built with true, which per the test's name runs without an audio manager. The toggle and its
    // report still happen.
    CRecordingSounds none(true);
    CCheckbox box(nullptr);
    TChanges changes;
    box.SetOnChange(&changes, OnChange);
    box.Press();
    EXPECT_EQ(1, box.GetState());
    EXPECT_EQ((std::vector<std::string>{"1 b0"}), changes.calls);
}

TEST_F(CheckboxTest, ADisabledCheckBoxPlaysNegativeAndKeepsItsState)
{
    CRecordingSounds sounds;
    CCheckbox box(nullptr);
    TChanges changes;
    box.SetOnChange(&changes, OnChange);
    box.SetChecked(true);
    box.SetEnabled(false);
    // A disabled box keeps its state, sends no report and plays "negative".
    box.Press();
    EXPECT_EQ(1, box.GetState());
    EXPECT_TRUE(changes.calls.empty());
    EXPECT_EQ((std::vector<std::string>{"negative"}), sounds.Take());
}

TEST_F(CheckboxTest, ACheckedBoxDrawsTheCross)
{
    CCheckbox* box = new CCheckbox(&root);
    root.AddChild(box);
    box->SetRect(CRect(100, 100, 200, 40));
    SetRootArea(&root);
    root.Paint();
    // The cross's centre: the box (100, 100, 40, 40) shrunk by 5.
    const CColour8 before = Pixel(120, 120);
    box->SetChecked(true);
    // SetChecked marks the box dirty so that the next Paint redraws it with the cross.
    EXPECT_TRUE(box->IsDirty());
    root.Paint();
    EXPECT_EQ(box->GetForeground(), Pixel(120, 120));
    EXPECT_NE(before, Pixel(120, 120));
}
