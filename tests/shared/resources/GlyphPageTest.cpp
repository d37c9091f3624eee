// A glyph page: loading a folder, names ignoring case and blanks, undecodable files, loading twice.
#include "shared/resources/GlyphPage.h"

#include <algorithm>

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "shared/resources/Glyph.h"
#include "shared/resources/GlyphFixtures.h"
#include "shared/resources/ImageTestSupport.h"

using glyphtest::Plain;
using glyphtest::WriteGlyph;
using imagetest::Contains;

TEST(GlyphPage, LoadsOneGlyphPerFileNamedWithoutExtension)
{
    CTempDir root;
    const std::string folder = root / "display";
    WriteGlyph(folder, "Corner_On_Up.png", Plain(4, 4, CColour8(1u, 0u, 0u, 255u)));
    WriteGlyph(folder, "my icon.png", Plain(5, 5, CColour8(2u, 0u, 0u, 255u)));
    // Only the last extension is removed, so this glyph is named arrow.v2.
    WriteGlyph(folder, "arrow.v2.png", Plain(6, 6, CColour8(3u, 0u, 0u, 255u)));
    // A sub-folder is not a glyph.
    WriteGlyph(folder + "/nested", "inner.png", Plain(2, 2, CColour8()));

    imagetest::CCapturedLog log;
    CGlyphPage page(folder);
    page.Load();
    EXPECT_EQ(3u, page.GetGlyphCount());
    EXPECT_EQ("display", page.GetName());
    // The page name is the folder's last component, and a trailing slash makes no difference.
    EXPECT_EQ("display", CGlyphPage(folder + "/").GetName());
    const std::vector<std::string> lines = log.Lines();
    EXPECT_TRUE(Contains(lines, "GlyphPage|Loading from \"" + folder + "\""));
    EXPECT_TRUE(Contains(lines, "GlyphPage|3 glyphs loaded"));
    ASSERT_NE(nullptr, page.FindGlyph("arrow.v2"));
    // A sub-folder's images are not read into the page.
    EXPECT_EQ(nullptr, page.FindGlyph("inner"));
}

TEST(GlyphPage, NamesMatchIgnoringCaseAndABlankAlsoMatchesAnUnderscore)
{
    CTempDir root;
    const std::string folder = root / "page";
    WriteGlyph(folder, "Corner_On_Up.png", Plain(4, 4, CColour8(1u, 0u, 0u, 255u)));
    WriteGlyph(folder, "my icon.png", Plain(5, 5, CColour8(2u, 0u, 0u, 255u)));
    CGlyphPage page(folder);
    page.Load();

    struct TCase
    {
        const char* query;
        int red;  // 0: not found
    };
    // A blank in the query matches an underscore in the stored name, but not the other way round:
    // "my_icon" misses "my icon". A trailing blank, a bare prefix and the empty query all miss, so
    // matching is on the whole name.
    const TCase cases[] = {
        {"corner_on_up", 1}, {"CORNER ON UP", 1}, {"Corner On_Up", 1}, {"corner on up ", 0},
        {"my icon", 2},      {"MY ICON", 2},      {"my_icon", 0},       {"corner", 0},
        {"", 0},
    };
    for (const TCase& c : cases)
    {
        CImage out = Plain(1, 1, CColour8(9u, 9u, 9u, 9u));
        const bool found = page.GetGlyph(out, c.query, 32);
        EXPECT_EQ(c.red != 0, found) << c.query;
        // HasGlyph must agree with GetGlyph, and a miss must leave the preset out pixel untouched.
        EXPECT_EQ(c.red != 0, page.HasGlyph(c.query)) << c.query;
        if (found)
            EXPECT_EQ(c.red, out.GetPixel(0, 0).GetRed()) << c.query;
        else
            EXPECT_EQ(CColour8(9u, 9u, 9u, 9u), out.GetPixel(0, 0)) << c.query;
    }
}

TEST(GlyphPage, SameNamedFilesAreTakenInFileNameOrder)
{
    CTempDir root;
    const std::string folder = root / "page";
    // Written in the other order, so that the listing's own order is not what decides.
    WriteGlyph(folder, "mark.png", Plain(2, 2, CColour8(2u, 0u, 0u, 255u)));
    // This file gives a glyph named mark.bmp; only the two others are named mark.
    WriteGlyph(folder, "mark.bmp.png", Plain(2, 2, CColour8(3u, 0u, 0u, 255u)));
    CImage bmp = Plain(2, 2, CColour8(1u, 0u, 0u, 255u));
    // The PNG is saved under another name and then renamed, so the .bmp file holds PNG bytes.
    ASSERT_TRUE(bmp.SavePng(folder + "/mark.gd"));
    boost::filesystem::rename(folder + "/mark.gd", folder + "/mark.bmp");

    CGlyphPage page(folder);
    page.Load();
    EXPECT_EQ(3u, page.GetGlyphCount());
    CImage out;
    ASSERT_TRUE(page.GetGlyph(out, "mark", 32));
    // Two glyphs are named mark. The lookup takes the one from mark.bmp, because 'b' sorts before
    // 'p' in the file names.
    EXPECT_EQ(1, out.GetPixel(0, 0).GetRed());  // mark.bmp comes before mark.png
}

TEST(GlyphPage, AFileThatDoesNotDecodeIsSkippedAndLogged)
{
    CTempDir root;
    const std::string folder = root / "page";
    WriteGlyph(folder, "good.png", Plain(3, 3, CColour8(5u, 6u, 7u, 255u)));
    glyphtest::WriteText(folder + "/readme", "a text file");
    glyphtest::WriteText(folder + "/broken.png", "not a picture");

    imagetest::CCapturedLog log;
    CGlyphPage page(folder);
    page.Load();
    // Neither undecodable file adds a glyph. Each is logged by its file name, and the page count
    // covers only the image that decoded.
    EXPECT_EQ(1u, page.GetGlyphCount());
    EXPECT_EQ(nullptr, page.FindGlyph("readme"));
    EXPECT_EQ(nullptr, page.FindGlyph("broken"));
    const std::vector<std::string> lines = log.Lines();
    EXPECT_TRUE(Contains(lines, "GlyphPage|Error loading readme"));
    EXPECT_TRUE(Contains(lines, "GlyphPage|Error loading broken.png"));
    EXPECT_TRUE(Contains(lines, "GlyphPage|1 glyphs loaded"));
    EXPECT_TRUE(Contains(lines, "Utilities|Could not load image \"" + folder + "/broken.png\""));
}

TEST(GlyphPage, LoadingTwiceHoldsEveryGlyphTwiceAndFindsTheFirst)
{
    CTempDir root;
    const std::string folder = root / "page";
    WriteGlyph(folder, "dot.png", Plain(3, 3, CColour8(1u, 0u, 0u, 255u)));
    imagetest::CCapturedLog log;
    CGlyphPage page(folder);
    page.Load();
    const CGlyph* first = page.FindGlyph("dot");
    // A second Load appends rather than replaces. The count doubles to 2, and the lookup still
    // returns the very glyph object found after the first load.
    page.Load();
    EXPECT_EQ(2u, page.GetGlyphCount());
    EXPECT_EQ(first, page.FindGlyph("dot"));
    EXPECT_TRUE(Contains(log.Lines(), "GlyphPage|2 glyphs loaded"));
}

TEST(GlyphPage, AMissingOrEmptyFolderGivesAnEmptyPage)
{
    CTempDir root;
    boost::filesystem::create_directories(root / "empty");
    for (const std::string& folder : {root / "missing", root / "empty"})
    {
        // A new capture is made for each folder, so each folder must log its own "0 glyphs loaded"
        // line.
        imagetest::CCapturedLog log;
        CGlyphPage page(folder);
        page.Load();
        EXPECT_EQ(0u, page.GetGlyphCount()) << folder;
        EXPECT_TRUE(Contains(log.Lines(), "GlyphPage|0 glyphs loaded")) << folder;
        CImage out = Plain(2, 2, CColour8(4u, 4u, 4u, 4u));
        // On an empty page a lookup fails and leaves the out image exactly as it was.
        EXPECT_FALSE(page.GetGlyph(out, "anything", 32));
        EXPECT_EQ(Plain(2, 2, CColour8(4u, 4u, 4u, 4u)), out);
    }
}
