// TrueType text with a real font: measuring, the alignments, vertical text, fitting to a box, text on an image.
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include "GuiTestSupport.h"
#include "gui/DrawText.h"
#include "gui/FontManager.h"
#include "shared/resources/Image.h"

using namespace guitest;

namespace {

// InkBox treats every other colour as ink, so the screens drawn on are expected to start black.
const CColour8 kTextBackground(0, 0, 0);

class DrawTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Assertions here stop each test when TrueType failed to start or the test font is
        // missing; the font must then really open at size 14.
        ASSERT_TRUE(trueType.ok);
        ASSERT_TRUE(boost::filesystem::exists(fontPath)) << fontPath;
        SelectTextColour(CColour8(255, 255, 255));
        SelectFont(&entry);
        SelectFontSize(14);
        ASSERT_NE(nullptr, GetOpenFont());
    }
    // Deselecting leaves the global selection not referring to entry, which goes away with the
    // fixture.
    void TearDown() override { SelectFont(nullptr); }

    // The bounding box of every pixel that is not the background.
    static SDL_Rect InkBox(SDL_Surface* surface)
    {
        // Starts inverted so the first ink pixel sets all four bounds; with no ink x2 stays below
        // x1 and the box keeps width and height 0.
        int x1 = surface->w, y1 = surface->h, x2 = -1, y2 = -1;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                if (PixelAt(surface, x, y) != kTextBackground)
                {
                    x1 = std::min(x1, x);
                    y1 = std::min(y1, y);
                    x2 = std::max(x2, x);
                    y2 = std::max(y2, y);
                }
        SDL_Rect box = {static_cast<Sint16>(x1), static_cast<Sint16>(y1), 0, 0};
        if (x2 >= x1)
        {
            box.w = static_cast<Uint16>(x2 - x1 + 1);
            box.h = static_cast<Uint16>(y2 - y1 + 1);
        }
        return box;
    }
    static bool Within(const SDL_Rect& inner, const SDL_Rect& outer)
    {
        // An empty ink box never counts as within, so a render that drew nothing fails the check.
        return inner.w > 0 && IsRectInside(inner, outer);
    }

    CTrueType trueType;
    // Declared before entry, which is built from it; members are initialised in declaration order.
    std::string fontPath = FindTestFontPath();
    TFontEntry entry{fontPath};
};

}  // namespace

TEST_F(DrawTextTest, SizeIsTextWidthAndLineSkip)
{
    int32_t width = 0, height = 0;
    GetTextSize("Hello", width, height);
    EXPECT_GT(width, 10);
    // The height is the font's line skip, even for an empty string.
    EXPECT_EQ(TTF_FontLineSkip(GetOpenFont()), height);
    int32_t longer = 0;
    GetTextSize("Hello, world", longer, height);
    EXPECT_GT(longer, width);
    GetTextSize("", width, height);
    EXPECT_EQ(0, width);
    EXPECT_EQ(TTF_FontLineSkip(GetOpenFont()), height);
    CRect line;
    TextLineRect("Hello", line);
    EXPECT_EQ(0, line.GetX());
    EXPECT_EQ(static_cast<uint32_t>(height), line.GetHeight());

    // A larger size measures larger; without a font everything is 0.
    SelectFontSize(28);
    int32_t big = 0;
    GetTextSize("Hello", big, height);
    // A loose check: Hello at 28 must be wider than half of Hello, world at 14.
    EXPECT_GT(big, longer / 2);
    SelectFont(nullptr);
    EXPECT_EQ(nullptr, GetOpenFont());
    GetTextSize("Hello", width, height);
    EXPECT_EQ(0, width);
    EXPECT_EQ(0, height);
    COffscreenScreen screen(50, 50);
    // With no font, rendering reports an empty rectangle.
    const SDL_Rect none = RenderText(screen.surface, "Hello", CPoint(0, 0), 0, 0, true);
    EXPECT_EQ(0, none.w);
}

TEST_F(DrawTextTest, MissingFontFileMeasuresNothing)
{
    // A path that does not exist: no font opens, and measuring overwrites both 1s with 0.
    TFontEntry missing("/nonexistent/folder/NoSuchFont.ttf");
    SelectFont(&missing);
    EXPECT_EQ(nullptr, GetOpenFont());
    int32_t width = 1, height = 1;
    GetTextSize("Hello", width, height);
    EXPECT_EQ(0, width);
    EXPECT_EQ(0, height);
}

TEST_F(DrawTextTest, AlignmentsPlaceTheTextAroundTheAnchor)
{
    int w = 0, h = 0;
    ASSERT_EQ(0, TTF_SizeUTF8(GetOpenFont(), "Align", &w, &h));
    const CPoint anchor(100, 50);
    struct TCase
    {
        int32_t horizontal;
        int32_t vertical;
        int x;
        int y;
    };
    // Horizontal 0 puts the left edge on the anchor, 2 centres it at 100 - w/2, and 1 and 7 put
    // the right edge there; vertically 0 and 3 put the top there, 2 centres and 1 and 9 put the
    // bottom there; so 2,2 gives 100 - w/2, 50 - h/2.
    const TCase cases[] = {
        {0, 0, 100, 50}, {0, 3, 100, 50}, {2, 0, 100 - w / 2, 50},
        {1, 0, 100 - w, 50}, {7, 0, 100 - w, 50},
        {0, 2, 100, 50 - h / 2}, {0, 1, 100, 50 - h}, {0, 9, 100, 50 - h},
        {2, 2, 100 - w / 2, 50 - h / 2}, {1, 1, 100 - w, 50 - h},
    };
    for (const TCase& c : cases)
    {
        COffscreenScreen screen(200, 100);
        const SDL_Rect covered = RenderText(screen.surface, "Align", anchor, c.horizontal, c.vertical, true);
        EXPECT_EQ(c.x, covered.x) << c.horizontal << "/" << c.vertical;
        EXPECT_EQ(c.y, covered.y) << c.horizontal << "/" << c.vertical;
        EXPECT_EQ(w, covered.w);
        // The ink must lie inside the reported rectangle, which is as wide as TTF_SizeUTF8
        // measures.
        EXPECT_TRUE(Within(InkBox(screen.surface), covered)) << c.horizontal << "/" << c.vertical;
    }
}

TEST_F(DrawTextTest, VerticalTextIsTurnedAndCentredOnTheAnchor)
{
    int w = 0, h = 0;
    ASSERT_EQ(0, TTF_SizeUTF8(GetOpenFont(), "Upwards", &w, &h));
    COffscreenScreen screen(100, 150);
    // False turns the text; even with alignment 1,1 the box is centred on the anchor, at 50 - h/2
    // and 75 - w/2, with width and height swapped.
    const SDL_Rect covered = RenderText(screen.surface, "Upwards", CPoint(50, 75), 1, 1, false);
    EXPECT_EQ(50 - h / 2, covered.x);
    EXPECT_EQ(75 - w / 2, covered.y);
    EXPECT_EQ(h, covered.w);
    EXPECT_EQ(w, covered.h);
    const SDL_Rect ink = InkBox(screen.surface);
    EXPECT_TRUE(Within(ink, covered));
    // Ink taller than it is wide shows the text was turned.
    EXPECT_GT(ink.h, ink.w);
}

TEST_F(DrawTextTest, ScreenTextFilesItsRectangle)
{
    COffscreenScreen screen(200, 100);
    DrawScreenText("Dirty", CPoint(10, 10), 0, 0, true);
    // Drawing on the screen files exactly one rectangle, starting at the anchor's x.
    ASSERT_EQ(1, GetDirtyRectCount());
    EXPECT_EQ(10, GetDirtyRects()[0].x);
    EXPECT_GT(GetDirtyRects()[0].w, 0);
    // Nothing for an empty text.
    DrawScreenText("", CPoint(10, 10), 0, 0, true);
    EXPECT_EQ(1, GetDirtyRectCount());
}

TEST_F(DrawTextTest, FittingShortensAroundTheMiddle)
{
    const std::string letters = "ABCDEFGHIJKLMNOPQRST";
    int32_t width = 0, height = 0;
    // A box 8 pixels wider than a shortened form yields exactly that form: fitting leaves 8 pixels
    // spare and drops letters from the middle, keeping both ends.
    GetTextSize("ABCDEFGH...NOPQRST", width, height);
    EXPECT_EQ("ABCDEFGH...NOPQRST", FitTextToWidth(letters, static_cast<uint32_t>(width) + 8));
    GetTextSize("ABCDEFG...OPQRST", width, height);
    EXPECT_EQ("ABCDEFG...OPQRST", FitTextToWidth(letters, static_cast<uint32_t>(width) + 8));
    // Wide enough: unchanged.
    GetTextSize(letters, width, height);
    EXPECT_EQ(letters, FitTextToWidth(letters, static_cast<uint32_t>(width) + 8));
    // Six characters or fewer never shorten; nor does a box under 8 pixels.
    EXPECT_EQ("ABCDEF", FitTextToWidth("ABCDEF", 9));
    // A box of 7, under the 8-pixel minimum, returns the text unchanged.
    EXPECT_EQ(letters, FitTextToWidth(letters, 7));
    // A very narrow box ends at seven or fewer characters with the dots.
    const std::string tiny = FitTextToWidth(letters, 8);
    EXPECT_LE(tiny.size(), 7u);
    EXPECT_NE(std::string::npos, tiny.find("..."));
    // A huge text is cut before it is measured, keeping its ends.
    const std::string huge = "<" + std::string(200000, 'x') + ">";
    // 200002 characters: both ends survive and the result fits within 300 - 8 = 292.
    const std::string cut = FitTextToWidth(huge, 300);
    EXPECT_EQ('<', cut.front());
    EXPECT_EQ('>', cut.back());
    GetTextSize(cut, width, height);
    EXPECT_LE(width, 292);
}

// A label of 40 "é" (the cells of the grids fit their texts this way): every width
// gives whole characters, so nothing is drawn as garbage.
TEST_F(DrawTextTest, FittingCutsBetweenWholeCharacters)
{
    std::string accented;
    for (int i = 0; i < 40; ++i)
        accented += "\xC3\xA9";
    const std::string mixed = "Z\xC3\xBCrich \xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x98\x80 B\xC3\xBChne links";
    for (const std::string& text : {accented, mixed})
    {
        // Every box from 8 to 398 in steps of 3 must give valid UTF-8, so no cut falls inside a
        // multi-byte character.
        for (uint32_t box = 8; box < 400; box += 3)
        {
            const std::string fitted = FitTextToWidth(text, box);
            ASSERT_TRUE(guitest::IsValidUtf8(fitted)) << box;
        }
    }
}

// A label set in Latin-1 by another tool: each stray byte is one replacement mark and the
// letters after it are drawn, measured as drawn.
TEST_F(DrawTextTest, EachByteThatIsNotUtf8IsDrawnAsOneReplacementMark)
{
    const std::string mark = "\xEF\xBF\xBD";
    struct TCase
    {
        std::string text;
        std::string drawnAs;
    };
    const TCase cases[] = {
        {"B\xE9 S\xE9" "atin1", "B" + mark + " S" + mark + "atin1"},
        {"Stage \xC3", "Stage " + mark},                          // a lead byte at the end
        {"A\xE2\x82" "B", "A" + mark + mark + "B"},                // a character cut short
        {"\xC0\xAF" "x", mark + mark + "x"},                        // an overlong form
        {"\xED\xA0\x80" "x", mark + mark + mark + "x"},            // a surrogate
        {"\x80" "Z\xC3\xBC" "rich", mark + "Z\xC3\xBC" "rich"},    // a stray continuation byte
    };
    for (const TCase& c : cases)
    {
        // The raw text must measure and draw, width and every pixel, exactly as its form with
        // replacement marks does.
        SCOPED_TRACE(c.drawnAs);
        int32_t width = 0, height = 0, expectedWidth = 0;
        GetTextSize(c.text, width, height);
        GetTextSize(c.drawnAs, expectedWidth, height);
        EXPECT_EQ(expectedWidth, width);
        COffscreenScreen drawn(300, 40);
        COffscreenScreen expected(300, 40);
        const SDL_Rect covered = RenderText(drawn.surface, c.text, CPoint(2, 2), 0, 0, true);
        const SDL_Rect expectedCovered = RenderText(expected.surface, c.drawnAs, CPoint(2, 2), 0, 0, true);
        EXPECT_EQ(expectedCovered.w, covered.w);
        int differing = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 300; ++x)
                differing += PixelAt(drawn.surface, x, y) != PixelAt(expected.surface, x, y) ? 1 : 0;
        EXPECT_EQ(0, differing);
    }
}

TEST_F(DrawTextTest, FittedTextUsesTheBoxOfItsDirection)
{
    COffscreenScreen screen(300, 300);
    const std::string text = "A long label that cannot fit";
    // Horizontal text is fitted to the width of 80 and vertical text to the height of 80, each
    // staying within 80 - 8 = 72; the other limit is 1000.
    const SDL_Rect across = DrawTextFitted(screen.surface, text, CPoint(0, 0), 0, 0, true, 80, 1000);
    EXPECT_LE(across.w, 72);
    const SDL_Rect up = DrawTextFitted(screen.surface, text, CPoint(150, 150), 0, 0, false, 1000, 80);
    EXPECT_LE(up.h, 72);
    EXPECT_GT(up.h, 0);
}

TEST_F(DrawTextTest, TextOnImage)
{
    const std::string folder = boost::filesystem::path(fontPath).parent_path().string();
    // The manager finds fonts by file stem after loading the folder that holds the test font.
    gFontManager.LoadFolder(folder);
    const std::string name = boost::filesystem::path(fontPath).stem().string();
    ASSERT_NE(nullptr, gFontManager.GetFont(name));

    CImage image(120, 30);
    // Fills the 120x30 image with 0,0,80 and draws yellow text centred on 60,15 in the named font
    // at size 12.
    DrawTextOnImage(image, "On image", CColour8(0, 0, 80), CColour8(255, 255, 0), 60, 15, name, 12, 2, 2);
    EXPECT_EQ(CColour8(0, 0, 80), image.GetPixel(0, 0));
    int yellowish = 0;
    for (uint32_t y = 0; y < image.GetHeight(); ++y)
        for (uint32_t x = 0; x < image.GetWidth(); ++x)
            if (image.GetPixel(x, y).GetRed() > 200 && image.GetPixel(x, y).GetGreen() > 200)
                ++yellowish;
    // More than ten pixels with red and green above 200 show that yellow ink was drawn.
    EXPECT_GT(yellowish, 10);
    // Centred: the image's edges stay the fill colour.
    EXPECT_EQ(CColour8(0, 0, 80), image.GetPixel(1, 15));
    EXPECT_EQ(CColour8(0, 0, 80), image.GetPixel(118, 15));

    // A fill colour with alpha 0 keeps the image's own pixels.
    CImage kept(40, 20);
    kept.Fill(CColour8(9, 8, 7), false);
    // The fill has alpha 0, so 9,8,7 must survive at 39,19, far from the x drawn at 0,0.
    DrawTextOnImage(kept, "x", CColour8(255, 0, 0, 0), CColour8(255, 255, 255), 0, 0, name, 12, 0, 0);
    EXPECT_EQ(CColour8(9, 8, 7), kept.GetPixel(39, 19));

    SelectFont(nullptr);
    // Loading a missing folder replaces the manager's entries, so later tests do not see this
    // folder's fonts.
    gFontManager.LoadFolder("/nonexistent/fonts");
}

// The font manager frees its entries on every load, so a new entry may sit
// at an old one's address: the selection follows the file, not the address.
TEST_F(DrawTextTest, AnEntryAtTheSameAddressWithAnotherFileReopens)
{
    const std::string mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    // Skipped where the second font file is absent.
    if (!boost::filesystem::exists(mono))
        GTEST_SKIP() << "no second font";
    TFontEntry reused(fontPath);
    SelectFont(&reused);
    const std::string before = TTF_FontFaceFamilyName(GetOpenFont());
    reused.SetPath(mono);
    SelectFont(&reused);
    ASSERT_NE(nullptr, GetOpenFont());
    // The family name read from the open font shows which file is open.
    EXPECT_STREQ("DejaVu Sans Mono", TTF_FontFaceFamilyName(GetOpenFont()));
    EXPECT_NE(before, TTF_FontFaceFamilyName(GetOpenFont()));
}
