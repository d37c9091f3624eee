// The glyph manager: pages from sub-folders, look-ups with their fallbacks, composed and cached frames.
#include "shared/resources/GlyphManager.h"

#include <algorithm>
#include <map>

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "shared/foundation/Globals.h"
#include "shared/resources/GlyphFixtures.h"
#include "shared/resources/GlyphPage.h"
#include "shared/resources/ImageTestSupport.h"

using glyphtest::Plain;
using glyphtest::WriteGlyph;
using imagetest::Contains;

namespace
{
// The tiny frame fixture: a 2 x 2 corner with four told-apart pixels A B / C D and a
// 1 x 2 side E over F. Red names the pixel (1 = A .. 6 = F), green the glyph set, so a
// frame's pixels show which glyph, turned how, landed where. D and F are a corner's
// and a side's inner pixels.
constexpr int kInnerAlpha = 201;

// Pixels are laid out A B over C D with red 1 to 4. Green carries the set tag: Corner(3) gives
// green 3 on all four pixels. Only D, the inner pixel at (1,1), has kInnerAlpha, so a misplaced or
// wrongly turned corner shows up in Names.
CImage Corner(int set)
{
    CImage corner(2, 2);
    corner.SetPixel(0, 0, CColour8(1u, unsigned(set), 0u, 255u));
    corner.SetPixel(1, 0, CColour8(2u, unsigned(set), 0u, 255u));
    corner.SetPixel(0, 1, CColour8(3u, unsigned(set), 0u, 255u));
    corner.SetPixel(1, 1, CColour8(4u, unsigned(set), 0u, unsigned(kInnerAlpha)));
    return corner;
}

// E on top, F below, with red 5 and 6. F is the inner pixel and carries kInnerAlpha, so the test
// can see which way a side faces once it is turned.
CImage Side(int set)
{
    CImage side(1, 2);
    side.SetPixel(0, 0, CColour8(5u, unsigned(set), 0u, 255u));
    side.SetPixel(0, 1, CColour8(6u, unsigned(set), 0u, unsigned(kInnerAlpha)));
    return side;
}

// The glyph sets of the fixture page, by the green tag of their pixels.
const std::map<std::string, int> kSets = {
    {"off_up", 1}, {"off_down", 2}, {"on_up", 3}, {"on_down", 4}, {"fill_up", 5}, {"fill_down", 6},
};

// Writes a corner and a side for each of the six sets, plus a caption corner tagged 7. That makes
// 6 × 2 + 1 = 13 files, the count GetGlyphCount("Display") expects.
void WriteFramePage(const std::string& display)
{
    for (const auto& set : kSets)
    {
        WriteGlyph(display, "corner_" + set.first + ".png", Corner(set.second));
        WriteGlyph(display, "side_" + set.first + ".png", Side(set.second));
    }
    WriteGlyph(display, "corner_caption.png", Corner(7));
}

// A frame as rows of pixel names: A..F for fixture pixels, '.' for background.
std::vector<std::string> Names(const CImage& frame, int set, int backgroundAlpha)
{
    std::vector<std::string> rows;
    for (uint32_t y = 0; y < frame.GetHeight(); ++y)
    {
        std::string row;
        for (uint32_t x = 0; x < frame.GetWidth(); ++x)
        {
            const CColour8 p = frame.GetPixel(x, y);
            const int red = p.GetRed();
            // The background is black with the alpha the caller passes for the frame state. A
            // pixel from the wrong set, or with an alpha that does not fit its letter, prints '?'
            // and never a letter.
            if (p == CColour8(0u, 0u, 0u, unsigned(backgroundAlpha)))
                row += '.';
            else if (red >= 1 && red <= 6 && p.GetGreen() == set && p.GetBlue() == 0 &&
                     p.GetAlpha() == ((red == 4 || red == 6) ? kInnerAlpha : 255))
                row += char('A' + red - 1);
            else
                row += '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Each test gets its own temporary root whose glyphs folder already holds the display page. Tests
// that need more pages add their folders before calling Load.
class GlyphManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGlyphs = mRoot / "glyphs";
        WriteFramePage(mGlyphs + "/display");
    }

    CTempDir mRoot;
    std::string mGlyphs;
};
}  // namespace

TEST_F(GlyphManagerTest, EverySubFolderIsAPageFoundIgnoringCase)
{
    WriteGlyph(mGlyphs + "/device", "kalvind.png", Plain(3, 3, CColour8(9u, 9u, 9u, 255u)));
    // An image lying directly in the glyphs folder belongs to no page, so only display and device
    // count as pages.
    WriteGlyph(mGlyphs, "loose.png", Plain(3, 3, CColour8()));  // not in a page: ignored

    imagetest::CCapturedLog log;
    CGlyphManager manager;
    manager.Load(mGlyphs);
    EXPECT_EQ(mGlyphs, manager.GetFolder());
    EXPECT_EQ(2u, manager.GetPageCount());
    EXPECT_TRUE(Contains(log.Lines(), "GlyphManager|Loading from \"" + mGlyphs + "\""));
    EXPECT_TRUE(Contains(log.Lines(), "GlyphManager|2 glyph pages loaded"));
    ASSERT_NE(nullptr, manager.FindPage("DISPLAY"));
    EXPECT_EQ("display", manager.FindPage("DISPLAY")->GetName());
    // The loaded root is not itself a page, and the name a page reports keeps its folder's own
    // case.
    EXPECT_EQ(nullptr, manager.FindPage("glyphs"));
    EXPECT_EQ(13u, manager.GetGlyphCount("Display"));
    EXPECT_EQ(0u, manager.GetGlyphCount("none"));
    EXPECT_NE(nullptr, manager.FindGlyph("device", "KALVIND"));
    EXPECT_EQ(nullptr, manager.FindGlyph("device", "loose"));
}

TEST_F(GlyphManagerTest, LookUpsFallBackToTheDefaultImage)
{
    WriteGlyph(mGlyphs + "/device", "kalvind.png", Plain(3, 4, CColour8(9u, 8u, 7u, 255u)));
    CGlyphManager manager;
    manager.Load(mGlyphs);

    // A found glyph comes back as stored. A missing glyph, or a glyph in a missing page, gives a
    // default-constructed image instead.
    EXPECT_EQ(Plain(3, 4, CColour8(9u, 8u, 7u, 255u)), manager.GetGlyph("device", "kalvind", 32));
    const CImage fallback;  // 10 x 10 opaque black
    EXPECT_EQ(fallback, manager.GetGlyph("device", "plenro", 32));
    EXPECT_EQ(fallback, manager.GetGlyph("nothing", "kalvind", 32));

    CImage out = Plain(2, 2, CColour8(1u, 1u, 1u, 1u));
    // The overload that fills an out image reports a miss by returning false and leaves the out
    // image as it was. On a hit it replaces the out image entirely, so the width becomes 3.
    EXPECT_FALSE(manager.GetGlyph(out, "device", "plenro", 32));
    EXPECT_FALSE(manager.GetGlyph(out, "nothing", "kalvind", 32));
    EXPECT_EQ(Plain(2, 2, CColour8(1u, 1u, 1u, 1u)), out);
    EXPECT_TRUE(manager.GetGlyph(out, "DEVICE", "Kalvind", 32));
    EXPECT_EQ(3u, out.GetWidth());
}

// Device and device are separate folders on a case-sensitive file system, so together with display
// there are three pages.
TEST_F(GlyphManagerTest, SubFoldersDifferingOnlyInCaseEachGetTheirOwnPage)
{
    WriteGlyph(mGlyphs + "/Device", "first.png", Plain(2, 2, CColour8(1u, 0u, 0u, 255u)));
    WriteGlyph(mGlyphs + "/device", "second.png", Plain(2, 2, CColour8(2u, 0u, 0u, 255u)));
    WriteGlyph(mGlyphs + "/device", "third.png", Plain(2, 2, CColour8(3u, 0u, 0u, 255u)));

    imagetest::CCapturedLog log;
    {
        CGlyphManager manager;
        manager.Load(mGlyphs);
        EXPECT_EQ(3u, manager.GetPageCount());
        EXPECT_TRUE(Contains(log.Lines(), "GlyphManager|3 glyph pages loaded"));
        // Both folders were read; the name finds the first in folder-name order.
        EXPECT_TRUE(Contains(log.Lines(), "GlyphPage|Loading from \"" + mGlyphs + "/device\""));
        // The device folder's page holds its 2 glyphs, yet the name lookup lands on Device with 1.
        // 'D' (0x44) sorts before 'd' (0x64), so Device comes first in folder-name order.
        EXPECT_TRUE(Contains(log.Lines(), "GlyphPage|2 glyphs loaded"));
        EXPECT_EQ(1u, manager.GetGlyphCount("device"));
        EXPECT_NE(nullptr, manager.FindGlyph("DEVICE", "first"));
    }  // each page deleted once (the sanitizer build watches)
}

TEST_F(GlyphManagerTest, InitialiseLoadsTheApplicationFoldersGlyphs)
{
    const boost::filesystem::path saved = gApplicationDirectory;
    // The global is restored right after Initialise, so the checks below and any later test see
    // the original application directory.
    gApplicationDirectory = mRoot.Path();
    CGlyphManager manager;
    manager.Initialise();
    gApplicationDirectory = saved;
    EXPECT_EQ(mRoot.Path() + "/glyphs", manager.GetFolder());
    EXPECT_EQ(1u, manager.GetPageCount());
}

// At 6 × 5 the four 2 × 2 corners fill four columns and four rows. That leaves two columns of top
// and bottom side and one row of left and right side. The corners are turned so A stays outermost:
// top-right reads C A over D B, a quarter turn clockwise, and bottom-right is a half turn. The
// sides are turned the same way, with E outside and F facing in. The middle takes the state's
// background alpha: 0 when off, 165 when on and up, 255 when on and down.
TEST_F(GlyphManagerTest, ButtonFramesAreComposedFromTurnedCornersAndSides)
{
    struct TCase
    {
        bool on;
        bool down;
        const char* set;
        int alpha;
    };
    const TCase cases[] = {
        {false, false, "off_up", 0},
        {false, true, "off_down", 0},
        {true, false, "on_up", 165},
        {true, true, "on_down", 255},
    };
    CGlyphManager manager;
    manager.Load(mGlyphs);
    for (const TCase& c : cases)
    {
        CImage frame;
        manager.GetFrame(frame, 6, 5, c.on, c.down);
        const std::vector<std::string> expected = {
            "ABEECA",
            "CDFFDB",
            "EF..FE",
            "BDFFDC",
            "ACEEBA",
        };
        EXPECT_EQ(expected, Names(frame, kSets.at(c.set), c.alpha)) << c.set;
    }
}

TEST_F(GlyphManagerTest, FillFramesUseTheFillGlyphsAndAreNotCounted)
{
    CGlyphManager manager;
    manager.Load(mGlyphs);
    // Fill frames must leave this counter where it was; only GetFrame compositions count.
    const unsigned composed = gComposedFrameCount;
    for (bool down : {false, true})
    {
        CImage frame;
        manager.GetFillFrame(frame, 5, 4, down);
        // At width 5 there is one column of side between the corners. At height 4 the corners
        // cover every row, so no left or right side shows.
        const std::vector<std::string> expected = {
            "ABECA",
            "CDFDB",
            "BDFDC",
            "ACEBA",
        };
        EXPECT_EQ(expected, Names(frame, kSets.at(down ? "fill_down" : "fill_up"), down ? 255 : 153));
        CImage again;
        manager.GetFillFrame(again, 5, 4, down);
        EXPECT_EQ(frame, again);
    }
    CImage tall;
    manager.GetFillFrame(tall, 5, 6, false);
    // At height 6, rows 2 and 3 lie between the corners, so (2, 2) is inside the frame and shows
    // the up fill's background alpha.
    EXPECT_EQ(CColour8(0u, 0u, 0u, 153u), tall.GetPixel(2, 2));  // 153 inside
    // The three cache entries are 5 × 4 up, 5 × 4 down and 5 × 6 up; each repeated request hits
    // one of them.
    EXPECT_EQ(3u, manager.GetFillCacheSize());
    EXPECT_EQ(composed, gComposedFrameCount);
}

TEST_F(GlyphManagerTest, CaptionFramesHaveOnlyTheUpperCornersAndAreNotCached)
{
    CGlyphManager manager;
    manager.Load(mGlyphs);
    const unsigned composed = gComposedFrameCount;
    CImage frame;
    manager.GetCaptionFrame(frame, 5, 4);
    // Only the top corners come from the caption glyph. There are no sides, and the lower rows and
    // the gap between the corners are background with alpha 153.
    const std::vector<std::string> expected = {
        "AB.CA",
        "CD.DB",
        ".....",
        ".....",
    };
    EXPECT_EQ(expected, Names(frame, 7, 153));
    // Filling the out image with red first shows that a caption frame is rebuilt completely each
    // time, even though nothing is cached.
    CImage again = Plain(5, 4, CColour8(200u, 0u, 0u, 255u));
    manager.GetCaptionFrame(again, 5, 4);
    EXPECT_EQ(frame, again);
    EXPECT_EQ(0u, manager.GetFrameCacheSize());
    EXPECT_EQ(0u, manager.GetFillCacheSize());
    EXPECT_EQ(composed, gComposedFrameCount);
}

TEST_F(GlyphManagerTest, EqualRequestsComposeOnceAndStatesAreCachedApart)
{
    imagetest::CCapturedLog log;
    CGlyphManager manager;
    manager.Load(mGlyphs);
    const unsigned composed = gComposedFrameCount;

    CImage first, second;
    manager.GetFrame(first, 40, 30, true, false);
    manager.GetFrame(second, 40, 30, true, false);
    // The second equal request is served from the cache, so only one composition is counted.
    EXPECT_EQ(composed + 1, gComposedFrameCount);
    EXPECT_EQ(first, second);

    CImage down;
    manager.GetFrame(down, 40, 30, true, true);
    EXPECT_EQ(165, first.GetPixel(20, 15).GetAlpha());
    EXPECT_EQ(255, down.GetPixel(20, 15).GetAlpha());
    manager.GetFrame(down, 30, 40, true, true);
    // Size and state together key the cache: 40 × 30 on-up, 40 × 30 on-down and 30 × 40 on-down
    // are three entries. A 30 × 40 frame is a different key from 40 × 30.
    EXPECT_EQ(composed + 3, gComposedFrameCount);
    EXPECT_EQ(3u, manager.GetFrameCacheSize());

    CImage fill;
    manager.GetFillFrame(fill, 40, 30, false);
    EXPECT_EQ(composed + 3, gComposedFrameCount);

    // The counter is set to a known value so the statistics line can be matched exactly.
    gComposedFrameCount = 3;
    manager.LogStatistics();
    EXPECT_TRUE(Contains(log.Lines(), "GlyphManager|Debug: 3"));
}

TEST_F(GlyphManagerTest, ASizeOfZeroOrLessIsCachedUnderTheSizeItIsComposedAt)
{
    CGlyphManager manager;
    manager.Load(mGlyphs);
    const unsigned composed = gComposedFrameCount;
    CImage frame;
    // A width of 0 is composed at width 1. Widths 0, -4 and 1 then all share that single cache
    // entry and one composition.
    manager.GetFrame(frame, 0, 20, false, false);
    EXPECT_EQ(1u, frame.GetWidth());
    EXPECT_EQ(20u, frame.GetHeight());
    manager.GetFrame(frame, 0, 20, false, false);
    manager.GetFrame(frame, -4, 20, false, false);
    manager.GetFrame(frame, 1, 20, false, false);
    EXPECT_EQ(composed + 1, gComposedFrameCount);
    EXPECT_EQ(1u, manager.GetFrameCacheSize());

    // A height of 0 likewise becomes 1, and the repeated request is cached once.
    manager.GetFillFrame(frame, 8, 0, true);
    manager.GetFillFrame(frame, 8, 0, true);
    EXPECT_EQ(1u, manager.GetFillCacheSize());
    EXPECT_EQ(1u, frame.GetHeight());
}

TEST_F(GlyphManagerTest, AFrameNeverDependsOnTheCallersImage)
{
    CGlyphManager manager;
    manager.Load(mGlyphs);
    // An out image of the requested width, full of red: nothing of it may show.
    CImage out = Plain(8, 3, CColour8(200u, 10u, 10u, 255u));
    manager.GetFrame(out, 8, 6, true, false);
    CImage fresh;
    CGlyphManager other;
    other.Load(mGlyphs);
    other.GetFrame(fresh, 8, 6, true, false);
    EXPECT_EQ(fresh, out);
    EXPECT_EQ(CColour8(0u, 0u, 0u, 165u), out.GetPixel(3, 2));

    CImage fill = Plain(8, 6, CColour8(200u, 10u, 10u, 255u));
    manager.GetFillFrame(fill, 8, 6, false);
    EXPECT_EQ(CColour8(0u, 0u, 0u, 153u), fill.GetPixel(3, 2));
}

TEST(GlyphManager, WithoutPagesFramesAreComposedFromDefaultImages)
{
    CTempDir root;
    imagetest::CCapturedLog log;
    CGlyphManager manager;
    manager.Load(root / "glyphs");
    EXPECT_TRUE(Contains(log.Lines(), "GlyphManager|0 glyph pages loaded"));
    CImage frame;
    // With no pages every corner and side is the 10 × 10 opaque black default. So (15, 5) lies in
    // the top side band, and the 10 × 10 middle around (15, 15) keeps the off state's alpha of 0.
    manager.GetFrame(frame, 30, 30, false, false);
    // 10 x 10 opaque black corners and sides around a transparent middle.
    EXPECT_EQ(CColour8(0u, 0u, 0u, 255u), frame.GetPixel(0, 0));
    EXPECT_EQ(CColour8(0u, 0u, 0u, 255u), frame.GetPixel(15, 5));
    EXPECT_EQ(CColour8(0u, 0u, 0u, 255u), frame.GetPixel(29, 29));
    EXPECT_EQ(CColour8(0u, 0u, 0u, 0u), frame.GetPixel(15, 15));
}
