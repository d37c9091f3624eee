// The skin manager: the page named like the skin first, the skin folder's own page as fallback, sub-folder pages.
#include "shared/resources/SkinManager.h"

#include <algorithm>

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
// A 2 x 2 picture whose red tells where it came from.
CImage Tagged(unsigned tag)
{
    // Red carries the tag and alpha is 255; tags start at 1 because Look reports 0 for no glyph.
    return Plain(2, 2, CColour8(tag, 0u, 0u, 255u));
}

// A colour no test glyph uses, to tell whether a failed look-up wrote to its output.
const CImage kUntouched = Plain(3, 3, CColour8(7u, 7u, 7u, 7u));

// Red of the glyph found, 0 when none was (the out image must then be untouched).
int Look(const CSkinManager& skin, const std::string& name)
{
    CImage out = kUntouched;
    if (!skin.GetGlyph(out, name, 32))
        return out == kUntouched ? 0 : -1;
    return out.GetPixel(0, 0).GetRed();
}
}  // namespace

TEST(SkinManager, ThePageNamedLikeTheSkinIsAskedFirstThenTheSkinFolder)
{
    CTempDir root;
    const std::string folder = root / "skin";
    WriteGlyph(folder, "button_up.png", Tagged(1));
    WriteGlyph(folder, "sidebar.png", Tagged(2));
    WriteGlyph(folder + "/Tarvo", "button_up.png", Tagged(3));
    WriteGlyph(folder + "/other", "only_other.png", Tagged(4));

    CSkinManager skin;
    // Before SetSkin the skin is "zorvik", for which no sub-folder exists here.
    EXPECT_EQ("zorvik", skin.GetSkin());
    skin.Load(folder);
    // The skin folder's own page, named after the folder, comes first, then one page per
    // sub-folder; index 3 is past the end and gives null.
    EXPECT_EQ(3u, skin.GetPages().size());
    EXPECT_EQ("skin", skin.GetPage(0)->GetName());
    EXPECT_EQ(nullptr, skin.GetPage(3));

    struct TCase
    {
        const char* skinName;
        const char* glyph;
        int red;
    };
    // Skin and glyph names match ignoring case, and "Button Up" finds button_up; a glyph missing
    // from the skin's page falls back only to the skin folder's page, never to another sub-folder,
    // so "only_other" is found only under the skin "other".
    const TCase cases[] = {
        {"zorvik", "button_up", 1},  // no such page: the skin folder's own
        {"tarvo", "button_up", 3},   {"TARVO", "Button Up", 3}, {"tarvo", "SIDEBAR", 2},
        {"tarvo", "only_other", 0},  {"other", "only_other", 4}, {"skin", "button_up", 1},
        {"tarvo", "missing", 0},
    };
    for (const TCase& c : cases)
    {
        skin.SetSkin(c.skinName);
        EXPECT_EQ(c.red, Look(skin, c.glyph)) << c.skinName << " " << c.glyph;
    }
}

TEST(SkinManager, AnEmptyOrMissingSkinFolderGivesOnePageAndNoGlyphs)
{
    CTempDir root;
    boost::filesystem::create_directories(root / "empty");
    // A missing folder is handled like an empty one: both are logged and both leave just the skin
    // folder's own empty page.
    for (const std::string& folder : {root / "empty", root / "missing"})
    {
        imagetest::CCapturedLog log;
        CSkinManager skin;
        skin.Load(folder);
        EXPECT_EQ(1u, skin.GetPages().size());
        EXPECT_TRUE(Contains(log.Lines(), "SkinManager|Loading from \"" + folder + "\""));
        EXPECT_TRUE(Contains(log.Lines(), "SkinManager|1 glyphs pages loaded"));
        EXPECT_EQ(0, Look(skin, "sidebar"));
    }
    CSkinManager unloaded;
    // With no Load call at all, look-ups fail without touching the output.
    EXPECT_EQ(0, Look(unloaded, "sidebar"));
}

TEST(SkinManager, ASubFolderNamedLikeTheSkinFolderGetsItsOwnPage)
{
    CTempDir root;
    const std::string folder = root / "skin";
    WriteGlyph(folder, "button_up.png", Tagged(1));
    WriteGlyph(folder + "/SKIN", "button_up.png", Tagged(5));
    WriteGlyph(folder + "/SKIN", "sub_only.png", Tagged(6));

    imagetest::CCapturedLog log;
    CSkinManager skin;
    skin.Load(folder);
    EXPECT_TRUE(Contains(log.Lines(), "SkinManager|2 glyphs pages loaded"));
    ASSERT_EQ(2u, skin.GetPages().size());
    // Two distinct pages even though their names match ignoring case.
    EXPECT_NE(skin.GetPage(0), skin.GetPage(1));
    // Each page holds its own folder's files, once.
    EXPECT_EQ(1u, skin.GetPage(0)->GetGlyphCount());
    EXPECT_EQ(2u, skin.GetPage(1)->GetGlyphCount());
    // The name "skin" finds the skin folder's own page, which comes first.
    skin.SetSkin("Skin");
    // FindPage returns the first page whose name matches ignoring case, here the folder's own
    // page, so the sub-folder's button_up (tag 5) stays hidden.
    EXPECT_EQ(skin.GetPage(0), skin.FindPage("SKIN"));
    EXPECT_EQ(1, Look(skin, "button_up"));
}

TEST(SkinManager, SubFoldersDifferingOnlyInCaseAreBothReadInFolderNameOrder)
{
    CTempDir root;
    const std::string folder = root / "skin";
    WriteGlyph(folder, "sidebar.png", Tagged(1));
    WriteGlyph(folder + "/night", "button_up.png", Tagged(2));
    WriteGlyph(folder + "/night", "late.png", Tagged(3));
    WriteGlyph(folder + "/Night", "button_up.png", Tagged(4));

    CSkinManager skin;
    skin.Load(folder);
    ASSERT_EQ(3u, skin.GetPages().size());
    // Sub-folders are read in byte order, so "Night" comes before "night" and is the page a
    // case-insensitive skin name finds first.
    EXPECT_EQ("Night", skin.GetPage(1)->GetName());
    EXPECT_EQ(1u, skin.GetPage(1)->GetGlyphCount());
    EXPECT_EQ("night", skin.GetPage(2)->GetName());
    EXPECT_EQ(2u, skin.GetPage(2)->GetGlyphCount());
    skin.SetSkin("NIGHT");
    EXPECT_EQ(4, Look(skin, "button_up"));
    // sidebar is in neither night page, so it comes from the skin folder's own page.
    EXPECT_EQ(1, Look(skin, "sidebar"));
}

TEST(SkinManager, InitialiseLoadsTheApplicationFoldersSkin)
{
    CTempDir root;
    WriteGlyph(root / "skin", "application_icon.png", Tagged(9));
    const boost::filesystem::path saved = gApplicationDirectory;
    gApplicationDirectory = root.Path();
    CSkinManager skin;
    // Initialise loads from the skin folder under gApplicationDirectory, which is put back before
    // the check so later tests see the saved value.
    skin.Initialise();
    gApplicationDirectory = saved;
    EXPECT_EQ(9, Look(skin, "Application Icon"));
}
