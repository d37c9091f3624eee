// Caption bars: size and font, a title kept whole and whether it fits, colours, relayout on change, the drawn frame and title.
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "gui/CaptionBar.h"
#include "gui/DrawText.h"

using namespace guitest;
using namespace widgettest;

namespace {

const CColour8 kFrame(40, 120, 200);
const CColour8 kTitle(240, 240, 240);

class CaptionBarTest : public CWidgetTest
{
protected:
    int32_t Width(CCaptionBar& bar, const std::string& text)
    {
        int32_t width = 0, height = 0;
        MeasureText(text, bar.GetFont(), bar.GetFontSize(), width, height);
        return width;
    }
};

}  // namespace

TEST_F(CaptionBarTest, ABarIs50By200InArial18WithTheTitleInTheBackgroundColour)
{
    CCaptionBar bar(nullptr, false);
    EXPECT_EQ(50u, bar.GetWidth());
    EXPECT_EQ(200u, bar.GetHeight());
    ASSERT_NE(nullptr, bar.GetFont());
    EXPECT_EQ("arial", bar.GetFont()->GetName());
    EXPECT_EQ(18, bar.GetFontSize());
    EXPECT_EQ(bar.GetBackground(), bar.GetTextColour());
    bar.SetTextColour(CColour8(1, 2, 3));
    EXPECT_EQ(bar.GetBackground(), bar.GetTextColour());
    bar.SetBackground(kTitle);
    EXPECT_EQ(kTitle, bar.GetTextColour());
}

// A title is never shortened: TextFits tells whether it fits the bar's length (less the margin),
// along the bar's height when vertical and its width when horizontal.
TEST_F(CaptionBarTest, ATitleIsKeptWholeAndTextFitsSaysWhetherTheBarHoldsIt)
{
    struct TCase
    {
        std::string title;
        int32_t horizontal;
    };
    const TCase cases[] = {
        {"SETTINGS", 0},
        {"RESTORE INCOMPLETE", 0},
        {"FIRMWARE UPGRADE OF EVERY SELECTED UNIT IN SERVICE MODE", 0},
        {"RESTORE INCOMPLETE", 1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.title);
        CCaptionBar bar(nullptr, false);
        bar.SetHorizontal(c.horizontal);
        bar.SetRect(CRect(0, 0, c.horizontal != 0 ? 200 : 50, c.horizontal != 0 ? 50 : 200));
        bar.SetText(c.title);
        EXPECT_EQ(c.title, bar.GetText());
        EXPECT_EQ(Width(bar, c.title) <= 200 - 8, bar.TextFits()) << Width(bar, c.title);
        // A bar one pixel too short for it says so.
        const uint32_t needed = uint32_t(Width(bar, c.title) + 8);
        if (c.horizontal != 0)
            bar.SetWidth(needed);
        else
            bar.SetHeight(needed);
        EXPECT_TRUE(bar.TextFits());
        if (c.horizontal != 0)
            bar.SetWidth(needed - 1);
        else
            bar.SetHeight(needed - 1);
        EXPECT_FALSE(bar.TextFits());
        EXPECT_EQ(c.title, bar.GetText());
    }
}

TEST_F(CaptionBarTest, TheSameTitleTwiceLaysOutOnce)
{
    CArea root(nullptr, CRect(0, 0, 800, 600));
    CCaptionBar* bar = new CCaptionBar(&root, false);
    root.AddChild(bar);
    bar->SetText("Settings", false, true);
    EXPECT_EQ("SETTINGS", bar->GetText());
    root.Paint();
    bar->SetText("Settings", false, true);
    EXPECT_FALSE(bar->IsDirty());
}

TEST_F(CaptionBarTest, TheFrameIsRoundedOnTheLeftAndTheTitleDrawnOnIt)
{
    CArea root(nullptr, CRect(0, 0, 800, 600));
    root.SetBackground(CColour8(0, 0, 0));
    SetRootArea(&root);
    for (bool flip : {false, true})
    {
        root.DeleteChildren();
        CCaptionBar* bar = new CCaptionBar(&root, flip);
        root.AddChild(bar);
        bar->SetRect(CRect(100, 100, 50, 200));
        bar->SetForeground(kFrame);
        bar->SetBackground(kTitle);
        bar->SetText("DEVICE");
        root.Paint();
        // The strip is tinted with the frame colour over the title colour; the
        // rounded corner shows the background alone.
        const auto isFrame = [](const CColour8& p) { return p != kTitle && p.GetRed() < kTitle.GetRed(); };
        EXPECT_TRUE(isFrame(Pixel(125, 297)));
        const int cornerX = flip ? 149 : 100;
        const int otherX = flip ? 100 : 149;
        EXPECT_EQ(kTitle, Pixel(cornerX, 100)) << flip;
        EXPECT_TRUE(isFrame(Pixel(otherX, 100))) << flip;
        // The title's ink in the title colour, taller than wide (turned).
        const CColour8 strip = Pixel(125, 105);
        const CRect ink = InkBox(CRect(108, 108, 34, 184), strip);
        EXPECT_GT(ink.GetHeight(), ink.GetWidth());
        EXPECT_GT(CountColour(ink, kTitle), 10);
    }
}
