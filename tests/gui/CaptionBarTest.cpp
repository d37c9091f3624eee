// Caption bars: size and font, shortening a long title around its middle, colours, relayout on change, the drawn frame and title.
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

TEST_F(CaptionBarTest, ALongTitleLosesTwoCharactersAroundItsMiddlePerCut)
{
    CCaptionBar bar(nullptr, false);
    const std::string fits = "SETTINGS";
    ASSERT_LE(Width(bar, fits), 192);
    bar.SetText(fits);
    EXPECT_EQ(fits, bar.GetShownText());

    const std::string title = "FIRMWARE UPGRADE OF EVERY SELECTED UNIT IN SERVICE MODE";
    ASSERT_GT(Width(bar, title), 192);
    bar.SetText(title);
    const std::string shown = bar.GetShownText();
    EXPECT_LE(Width(bar, shown), 192);
    EXPECT_NE(std::string::npos, shown.find("..."));
    EXPECT_EQ(title.substr(0, 4), shown.substr(0, 4));
    EXPECT_EQ(title.substr(title.size() - 4), shown.substr(shown.size() - 4));
    EXPECT_EQ(0u, (title.size() - shown.size()) % 2);

    // One cut by hand: the first n/2 - 2 characters, "...", the rest from n/2 + 3.
    CCaptionBar narrow(nullptr, false);
    const std::string word = "ABCDEFGHIJ";
    narrow.SetText(word);
    narrow.SetHeight(static_cast<uint32_t>(Width(narrow, "ABC...IJ") + 8 + 1));
    const std::string once = narrow.GetShownText();
    if (Width(narrow, "ABC...IJ") < Width(narrow, word))
    {
        EXPECT_EQ("ABC...IJ", once);
    }

    // It stops at 6 characters however narrow the bar.
    narrow.SetHeight(12);
    EXPECT_GE(narrow.GetShownText().size(), 6u);
    EXPECT_LE(narrow.GetShownText().size(), 7u);
}

TEST_F(CaptionBarTest, ShorteningKeepsWholeCharacters)
{
    CCaptionBar bar(nullptr, false);
    bar.SetHeight(60);
    // Two-byte characters throughout: a cut by bytes would split one.
    std::string title;
    for (int i = 0; i < 20; ++i)
        title += "\xc3\xa4";
    bar.SetText(title);
    const std::string shown = bar.GetShownText();
    ASSERT_LT(shown.size(), title.size());
    const size_t dots = shown.find("...");
    ASSERT_NE(std::string::npos, dots);
    EXPECT_EQ(0u, dots % 2);
    EXPECT_EQ(0u, (shown.size() - dots - 3) % 2);
    EXPECT_EQ(0xc3, static_cast<unsigned char>(shown[dots + 3]));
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
