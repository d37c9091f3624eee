// Labels with a real font: word wrap, image height, anchors per alignment, repainting, callbacks and the parent's double click.
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "gui/DrawText.h"
#include "gui/Label.h"

using namespace guitest;
using namespace widgettest;

namespace {

// The two backgrounds differ, so InkBox can tell text from label background and label background
// from root background.
const CColour8 kRootBackground(10, 10, 10);
const CColour8 kLabelBackground(0, 0, 80);

class LabelTest : public CWidgetTest
{
protected:
    void SetUp() override
    {
        CWidgetTest::SetUp();
        // When the base setup skipped the test, the root is left unconfigured.
        if (IsSkipped())
            return;
        root.SetBackground(kRootBackground);
        // The root becomes the root area, so Paint and Pixel work on it.
        SetRootArea(&root);
    }

    // Adds a label of the type at the rectangle, in its own background.
    CLabel* AddLabel(int32_t type, const CRect& rect)
    {
        CLabel* label = new CLabel(&root, type);
        root.AddChild(label);
        label->SetRect(rect);
        label->SetBackground(kLabelBackground);
        label->SetForeground(CColour8(255, 255, 255));
        label->SetTextColour(CColour8(255, 255, 255));
        return label;
    }
    // Measured with the label's own font and size, so the widths match what the label lays out.
    int32_t Width(CLabel* label, const std::string& text)
    {
        int32_t width = 0, height = 0;
        MeasureText(text, label->GetFont(), label->GetFontSize(), width, height);
        return width;
    }
    // The height of an empty string is taken as one line's height.
    int32_t LineHeight(CLabel* label)
    {
        int32_t width = 0, height = 0;
        MeasureText("", label->GetFont(), label->GetFontSize(), width, height);
        return height;
    }

    std::vector<std::string> log;
    // The root logs its hook calls into log as "root:<what>", which shows what reached the parent.
    CRecordingArea root{nullptr, CRect(0, 0, 800, 600), &log, "root"};
};

struct TCallbackLog
{
    std::vector<std::string> calls;
};
// The three callbacks cast the owner back to TCallbackLog and record which event fired.
void RecordDown(void* owner, CLabel*) { static_cast<TCallbackLog*>(owner)->calls.push_back("down"); }
void RecordUp(void* owner, CLabel*) { static_cast<TCallbackLog*>(owner)->calls.push_back("up"); }
void RecordDouble(void* owner, CLabel*) { static_cast<TCallbackLog*>(owner)->calls.push_back("double"); }

}  // namespace

TEST_F(LabelTest, TypesChooseFontAndSize)
{
    struct
    {
        int32_t type;
        const char* font;
        int32_t size;
    } cases[] = {{0, "ProggySquare", 12}, {1, "arial", 11}, {2, "arial", 8}, {7, nullptr, 12}};
    for (const auto& c : cases)
    {
        CLabel label(nullptr, c.type);
        EXPECT_EQ(200u, label.GetWidth());
        EXPECT_EQ(30u, label.GetHeight());
        EXPECT_EQ(1, label.GetAlignment());
        EXPECT_TRUE(label.IsMultiline());
        ASSERT_NE(nullptr, label.GetFont());
        EXPECT_EQ(c.font != nullptr ? c.font : gFontManager.GetDefaultFont()->GetName(), label.GetFont()->GetName());
        EXPECT_EQ(c.size, label.GetFontSize()) << c.type;
    }
}

TEST_F(LabelTest, TwoWordsTooWideBreakAtTheBlankIntoACentredBlock)
{
    CLabel* label = AddLabel(1, CRect(100, 100, 90, 100));
    const std::string first = "Controller";
    const std::string second = "Settings";
    // The whole text must be too wide for the 90 - 8 room while the first word alone fits, so the
    // label has to wrap at the blank.
    ASSERT_GT(Width(label, first + " " + second), 90 - 8);
    ASSERT_LE(Width(label, first), 90 - 8);
    label->SetText(first + " " + second);
    const int32_t lineHeight = LineHeight(label);
    const CImage& image = label->GetWrappedImage();
    EXPECT_EQ(90u, image.GetWidth());
    // The block height is one line plus 1.1 lines for each further line, so two lines give 2.1
    // line heights: a line height of 13 gives uint32_t(27.3) = 27.
    EXPECT_EQ(static_cast<uint32_t>(2.1 * lineHeight), image.GetHeight());

    Paint(root);
    // The ink lies inside the centred block; both lines carry ink.
    const int32_t blockTop = 100 + 50 - static_cast<int32_t>(image.GetHeight() / 2);
    const CRect ink = InkBox(CRect(100, 100, 90, 100), kLabelBackground);
    EXPECT_GE(ink.GetY(), blockTop);
    EXPECT_LE(ink.GetBottom(), blockTop + static_cast<int32_t>(image.GetHeight()));
    EXPECT_GT(ink.GetHeight(), static_cast<uint32_t>(lineHeight));
    // Right-aligned (the default): the text ends 5 pixels inside the right edge.
    EXPECT_NEAR(190 - 5, ink.GetRight(), 2);
    // Background of the label outside the block, the root's outside the label.
    EXPECT_EQ(kLabelBackground, Pixel(102, 102));
    EXPECT_EQ(kRootBackground, Pixel(99, 102));
}

TEST_F(LabelTest, AWordWiderThanTheLabelIsCutBetweenCharacters)
{
    CLabel* label = AddLabel(1, CRect(0, 0, 60, 200));
    label->SetAlignment(0);
    const std::string word = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    ASSERT_GT(Width(label, word), 60 * 3);
    label->SetText(word);
    const CImage& image = label->GetWrappedImage();
    const int32_t lineHeight = LineHeight(label);
    // This inverts the height = lineHeight * (1 + 1.1 * (n - 1)) rule; the 1.0001 guards against
    // truncation. With lineHeight 10 and height 43: (4.3 - 1) / 1.1 = 3, and 3 + 1.0001 gives 4
    // lines.
    const uint32_t lines = static_cast<uint32_t>((image.GetHeight() / static_cast<double>(lineHeight) - 1) / 1.1 + 1.0001);
    EXPECT_GE(lines, 4u);
    Paint(root);
    const CRect ink = InkBox(CRect(0, 0, 60, 200), kLabelBackground);
    // The ink must end inside the width less 8, with one pixel of slack.
    EXPECT_LE(ink.GetRight(), 60 - 8 + 1);
    EXPECT_LE(ink.GetX(), 2);
}

TEST_F(LabelTest, AHugeTextWrapsWithoutStallingAndFillsTheLabel)
{
    CLabel* label = AddLabel(1, CRect(0, 0, 200, 100));
    label->SetText(std::string(200000, 'x') + " " + std::string(1000, 'y'));
    // The wrapped block is capped at 100 - 4 = 96 rows, however many lines the text would need.
    EXPECT_EQ(96u, label->GetWrappedImage().GetHeight());
    Paint(root);
    EXPECT_NE(CRect(), InkBox(CRect(0, 0, 200, 100), kLabelBackground));
}

TEST_F(LabelTest, TheBlockIsCutToTheLabelHeightLessFour)
{
    CLabel* label = AddLabel(1, CRect(0, 0, 60, 30));
    label->SetText("one two three four five six seven");
    // Seven short words in a 60-wide label need more lines than fit, so the height is 30 - 4 = 26.
    EXPECT_EQ(26u, label->GetWrappedImage().GetHeight());
}

TEST_F(LabelTest, OneLineAnchorsPerAlignment)
{
    struct
    {
        int32_t alignment;
        // A value of -1 skips that edge check.
        int32_t expectedLeft, expectedRight;  // -1: not checked
    } cases[] = {{1, -1, 300 - 5}, {0, 100, -1}, {2, -1, -1}};
    for (const auto& c : cases)
    {
        root.DeleteChildren();
        CLabel* label = AddLabel(0, CRect(100, 100, 200, 30));
        label->SetMultiline(false);
        label->SetAlignment(c.alignment);
        label->SetText("Kalvind");
        Paint(root);
        // A one-line label draws no background, so ink is measured against the root's colour.
        const CRect ink = InkBox(CRect(100, 100, 200, 30), kRootBackground);
        ASSERT_GT(ink.GetWidth(), 20u);
        if (c.expectedLeft >= 0)
        {
            EXPECT_NEAR(c.expectedLeft, ink.GetX(), 2) << c.alignment;
        }
        if (c.expectedRight >= 0)
        {
            EXPECT_NEAR(c.expectedRight, ink.GetRight(), 2) << c.alignment;
        }
        if (c.alignment == 2)
        {
            // Centred alignment: the middle of the ink sits on the label's middle, 100 + 200 / 2.
            EXPECT_NEAR(200, ink.GetX() + static_cast<int32_t>(ink.GetWidth() / 2), 2);
        }
        // The middle of the line on the label's middle; no background of its own.
        EXPECT_NEAR(115, ink.GetY() + static_cast<int32_t>(ink.GetHeight() / 2), 3);
        EXPECT_EQ(kRootBackground, Pixel(101, 101));
    }
}

TEST_F(LabelTest, AOneLineLabelsNewTextRepaintsWhatLiesBeneath)
{
    CLabel* label = AddLabel(0, CRect(100, 100, 200, 30));
    label->SetMultiline(false);
    label->SetText("WWWWWWWWWWWWWWWW");
    Paint(root);
    const CRect wide = InkBox(CRect(100, 100, 200, 30), kRootBackground);
    label->SetText("i");
    // The one-line label has no background of its own, so its parent must repaint to clear the
    // wider text left behind.
    EXPECT_TRUE(root.IsDirty());
    Paint(root);
    const CRect narrow = InkBox(CRect(100, 100, 200, 30), kRootBackground);
    // A single "i" must leave less than a quarter of the ink width of the row of W's.
    EXPECT_LT(narrow.GetWidth() * 4, wide.GetWidth());
}

TEST_F(LabelTest, SetTextStoresAndRepaintsOnlyOnAChange)
{
    CLabel* label = AddLabel(1, CRect(0, 0, 200, 30));
    label->SetText("unit");
    Paint(root);
    label->SetText("unit");
    EXPECT_FALSE(label->IsDirty());
    // With the third argument set, the stored text comes back in upper case, and the change marks
    // the label dirty.
    label->SetText("unit", false, true);
    EXPECT_EQ("UNIT", label->GetText());
    EXPECT_TRUE(label->IsDirty());
    // Without a language manager a translated text is its reference.
    label->SetText("Blink", true, false);
    EXPECT_EQ("Blink", label->GetText());
}

TEST_F(LabelTest, EmptyOrTinyLabelsDrawOnlyTheirBackgroundAndAreNotHatched)
{
    // Three cases: full size with empty text, too narrow (10 wide) and too low (10 high); none may
    // draw text or hatching.
    for (const CRect& rect : {CRect(0, 0, 200, 30), CRect(0, 0, 10, 30), CRect(0, 0, 200, 10)})
    {
        root.DeleteChildren();
        CLabel* label = AddLabel(1, rect);
        label->SetText(rect.GetWidth() == 200 && rect.GetHeight() == 30 ? "" : "text");
        label->SetEnabled(false);
        Paint(root);
        // Every pixel of the rectangle must still be label background.
        EXPECT_EQ(static_cast<int>(rect.GetWidth() * rect.GetHeight()), CountColour(rect, kLabelBackground));
    }
}

TEST_F(LabelTest, ADisabledLabelIsHatched)
{
    CLabel* label = AddLabel(1, CRect(0, 0, 200, 30));
    label->SetText("x");
    label->SetEnabled(false);
    Paint(root);
    // The stipple in the root's background covers part of the label.
    EXPECT_GT(CountColour(CRect(0, 0, 200, 30), kRootBackground), 200 * 30 / 4);
}

TEST_F(LabelTest, LinkLookDrawsBlueUnderlinedText)
{
    CLabel* label = AddLabel(1, CRect(0, 0, 200, 30));
    label->SetAlignment(0);
    label->SetLinkLook(true);
    label->SetText("Open");
    Paint(root);
    int blue = 0;
    int longestRun = 0;
    // Every row is scanned for link-coloured pixels, keeping the longest unbroken horizontal run,
    // which is where the underline shows.
    for (int y = 0; y < 30; ++y)
    {
        int run = 0;
        for (int x = 0; x < 200; ++x)
        {
            if (Pixel(x, y) == CLabel::kLinkColour)
            {
                ++blue;
                longestRun = std::max(longestRun, ++run);
            }
            else
                run = 0;
        }
    }
    EXPECT_GT(blue, 0);
    // The underline runs across the word.
    EXPECT_GE(longestRun, Width(label, "Open") - 2);
}

TEST_F(LabelTest, CallbacksGetTheOwnerAndUnsetOnesAreSkipped)
{
    CLabel* label = AddLabel(1, CRect(10, 20, 100, 30));
    TCallbackLog calls;
    // These calls come before any callback is set.
    label->OnMouseDown(CPoint(1, 1), MOUSE_LEFT);
    label->OnMouseUp(CPoint(1, 1));
    // An owner without a function calls nothing.
    label->SetMouseDownCallback(&calls, nullptr);
    label->OnMouseDown(CPoint(1, 1), MOUSE_LEFT);
    EXPECT_TRUE(calls.calls.empty());
    label->SetMouseDownCallback(&calls, RecordDown);
    label->SetMouseUpCallback(&calls, RecordUp);
    label->SetDoubleClickCallback(&calls, RecordDouble);
    bool handled = false;
    // The right button fires the down callback as well; the empty log afterwards shows that none
    // of these events reached the root.
    root.MouseDown(CPoint(15, 25), MOUSE_RIGHT, handled);
    root.MouseUp(CPoint(15, 25));
    root.DoubleClick(CPoint(15, 25), MOUSE_LEFT);
    EXPECT_EQ((std::vector<std::string>{"down", "up", "double"}), calls.calls);
    EXPECT_TRUE(log.empty());
}

TEST_F(LabelTest, ADoubleClickWithoutCallbackReachesTheParentInItsCoordinates)
{
    AddLabel(1, CRect(10, 20, 100, 30));
    // The label spans 10..110 by 20..50; with no callback, the root logs the double click at the
    // same point, 15,27, and button b0.
    root.DoubleClick(CPoint(15, 27), MOUSE_LEFT);
    EXPECT_EQ((std::vector<std::string>{"root:double 15,27 b0"}), log);
}

TEST_F(LabelTest, AParentlessLabelIgnoresADoubleClickAndPaintsItsOwnBackground)
{
    CLabel label(nullptr, 0);
    label.SetBackground(kLabelBackground);
    label.SetMultiline(false);
    label.SetText("alone");
    // With no parent, the double click has nowhere to go.
    label.OnDoubleClick(CPoint(3, 3), MOUSE_LEFT);
    SetRootArea(&label);
    Paint(label);
    EXPECT_EQ(kLabelBackground, Pixel(1, 1));
    EXPECT_NE(CRect(), InkBox(CRect(0, 0, 200, 30), kLabelBackground));
    // The fixture's root becomes the root area again for the steps after the test.
    SetRootArea(&root);
}

TEST_F(LabelTest, VerticalTextTurnsTheBlock)
{
    CLabel* label = AddLabel(1, CRect(0, 0, 40, 200));
    // Turned vertical, the block is one line height wide and the label's full 200 high.
    label->SetHorizontal(0);
    label->SetText("Vertical caption");
    const CImage& image = label->GetWrappedImage();
    EXPECT_EQ(static_cast<uint32_t>(LineHeight(label)), image.GetWidth());
    EXPECT_EQ(200u, image.GetHeight());
}
