// Progress bars: size and default text, the value's bounds, the drawn fill for a table of values, the text above it.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "gui/ProgressBar.h"
#include "shared/resources/Language.h"
#include "shared/resources/LanguageManager.h"

using namespace guitest;
using namespace widgettest;

namespace {

// The two colours differ in every channel, so the checks below can tell the bar's tint apart from
// its background.
const CColour8 kBarForeground(230, 200, 40);
const CColour8 kBarBackground(10, 20, 60);

class ProgressBarTest : public CRootTest
{
protected:
    ProgressBarTest() { root.SetBackground(CColour8(0, 0, 0)); }

    // Bars sit at (10, 10) on the root, so the screen checks below add 10 to both bar coordinates.
    CProgressBar* Add(uint32_t width)
    {
        CProgressBar* bar = new CProgressBar(&root);
        root.AddChild(bar);
        bar->SetRect(CRect(10, 10, width, CProgressBar::kHeight));
        bar->SetForeground(kBarForeground);
        bar->SetBackground(kBarBackground);
        return bar;
    }

    // One past the rightmost column where the middle row of the bar image differs from
    // the bare frame: how far the fill reaches.
    static int FillReach(const CImage& image)
    {
        // The reference is an unfilled frame of the same size. Only alpha is compared, so the
        // foreground tint alone never counts as fill.
        CImage bare;
        gGlyphManager.GetFrame(bare, static_cast<int>(image.GetWidth()), static_cast<int>(image.GetHeight()), false,
            false);
        // This is the middle row, which is row 20 of the 40-high bar image.
        const uint32_t y = image.GetHeight() / 2;
        // The value stays 0 when no column differs. Otherwise it is the last differing column plus
        // one: if columns 0 to 170 differ, the result is 171, even if a column inside that span
        // matches the frame.
        int reach = 0;
        for (uint32_t x = 0; x < image.GetWidth(); ++x)
            if (image.GetPixel(x, y).GetAlpha() != bare.GetPixel(x, y).GetAlpha())
                reach = static_cast<int>(x) + 1;
        return reach;
    }
};

}  // namespace

TEST_F(ProgressBarTest, ANewBarIs200By80AtZeroWithTheProgressPhrase)
{
    // The bar has no parent and is never resized, so what is checked here are the constructor's
    // defaults.
    CProgressBar bar(nullptr);
    EXPECT_EQ(200u, bar.GetWidth());
    EXPECT_EQ(80u, bar.GetHeight());
    EXPECT_EQ("CProgressBar", bar.GetName());
    EXPECT_EQ(0.0f, bar.GetValue());
    EXPECT_EQ(0.0f, bar.GetMinimum());
    EXPECT_EQ(1.0f, bar.GetMaximum());
    EXPECT_EQ("PROGRESS", bar.GetText());
    EXPECT_EQ(11, bar.GetFontSize());
    EXPECT_EQ(gFontManager.GetFont("arial"), bar.GetFont());

    // With a language loaded the text is its phrase, upper-cased.
    CLanguageManager manager;
    // The global manager is swapped only around the constructor and restored before GetText. The
    // translated text must therefore be fixed when the bar is built.
    CLanguage* german = new CLanguage(&manager, "english", "english");
    german->AddPhrase("Progress", "Fortschritt");
    manager.AddLanguage(german);
    manager.SetLanguage("english");
    CLanguageManager* saved = gLanguageManager;
    gLanguageManager = &manager;
    CProgressBar translated(nullptr);
    gLanguageManager = saved;
    EXPECT_EQ("FORTSCHRITT", translated.GetText());
}

TEST_F(ProgressBarTest, ValuesAreBoundedAndTheFillIsTheirShareOfTheWidth)
{
    // Each row gives the value passed, the value kept after bounding and the expected fill in
    // pixels. For example, 0.25 × 342 = 85.5 is expected as 85, so the half pixel is dropped.
    struct Case
    {
        float fraction;
        float stored;
        uint32_t fill;  // on a 342-pixel bar
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN and any value below the minimum are stored as 0. Any value above the maximum, infinity
    // included, is stored as 1.
    const Case cases[] = {
        {0.0f, 0.0f, 0},   {0.5f, 0.5f, 171},  {1.0f, 1.0f, 342},  {1.5f, 1.0f, 342},
        {-1.0f, 0.0f, 0},  {nan, 0.0f, 0},     {0.25f, 0.25f, 85}, {-0.0001f, 0.0f, 0},
        {std::numeric_limits<float>::infinity(), 1.0f, 342},
        {-std::numeric_limits<float>::infinity(), 0.0f, 0},
    };
    CProgressBar* bar = Add(342);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fraction);
        // Moving to 0.75 first makes every case a real change. Without it, a case equal to the
        // previous value would not redraw, as the next test shows.
        bar->SetValue(0.75f);
        bar->SetValue(c.fraction);
        EXPECT_EQ(c.stored, bar->GetValue());
        EXPECT_EQ(c.fill, bar->GetFillWidth());
        Paint(root);
        const CImage& image = bar->GetBarImage();
        ASSERT_EQ(342u, image.GetWidth());
        ASSERT_EQ(40u, image.GetHeight());

        // No fill leaves the bare frame; a fill reaches close to its width and never beyond.
        const int reach = FillReach(image);
        if (c.fill == 0)
        {
            EXPECT_EQ(0, reach);
        }
        else
        {
            EXPECT_LE(reach, static_cast<int>(c.fill));
            // The fill may stop up to 7 pixels short of its width, presumably because of the frame
            // edges, but it never goes past it.
            EXPECT_GT(reach, static_cast<int>(c.fill) - 8);
        }
        // The image is tinted with the foreground, and drawn in the lower half.
        EXPECT_EQ(kBarForeground.GetRed(), image.GetPixel(c.fill / 2, 20).GetRed());
        // Screen row 70 is in the bar's lower half, where the image is drawn, and row 49 is in the
        // upper half, which stays background. A fill above 16 keeps the sample column away from
        // the left frame edge.
        if (c.fill > 16)
        {
            EXPECT_NE(kBarBackground, Pixel(10 + static_cast<int>(c.fill) / 2, 10 + 60));
            EXPECT_EQ(kBarBackground, Pixel(10 + static_cast<int>(c.fill) / 2, 10 + 39));
        }
        // Eight pixels past the fill end must be background. Fills within 16 of the right end are
        // skipped, because there the sample would land on the frame.
        if (c.fill < 342 - 16)
        {
            EXPECT_EQ(kBarBackground, Pixel(10 + static_cast<int>(c.fill) + 8, 10 + 60));
        }
    }
}

TEST_F(ProgressBarTest, AnUnchangedValueOrTextCausesNoRedraw)
{
    CProgressBar* bar = Add(200);
    bar->SetValue(0.4f);
    Paint(root);
    bar->SetValue(0.4f);
    // "PROGRESS" equals the default text, so setting it changes nothing.
    bar->SetText("PROGRESS");
    EXPECT_FALSE(bar->IsDirty());
    // A value of 2.0 is stored as 1.0. Setting 1.0 afterwards matches the stored value, so it
    // causes no redraw.
    bar->SetValue(2.0f);
    EXPECT_TRUE(bar->IsDirty());
    Paint(root);
    bar->SetValue(1.0f);
    EXPECT_FALSE(bar->IsDirty());
    bar->SetText("Copying");
    EXPECT_TRUE(bar->IsDirty());
    EXPECT_EQ("Copying", bar->GetText());
}

TEST_F(ProgressBarTest, TheTextIsCentredAboveTheBarAndAnEmptyTextDrawsNone)
{
    CProgressBar* bar = Add(300);
    Paint(root);
    // This is the bar's upper 40 rows in screen coordinates, where the text is drawn.
    const CRect upper(10, 10, 300, 40);
    const CRect ink = InkBox(upper, kBarBackground);
    ASSERT_GT(ink.GetWidth(), 0u);
    // The ink's top must lie 20 to 24 pixels into the bar. Its centre must be within 3 pixels of
    // 160, which is the bar's x of 10 plus half its 300 width.
    EXPECT_GE(ink.GetY(), 10 + 20);
    EXPECT_LE(ink.GetY(), 10 + 24);
    const int centre = ink.GetX() + static_cast<int>(ink.GetWidth()) / 2;
    EXPECT_NEAR(10 + 150, centre, 3);

    // An empty text leaves the upper half with no ink at all.
    bar->SetText("");
    Paint(root);
    EXPECT_EQ(0u, InkBox(upper, kBarBackground).GetWidth());
}
