// The built resource set: every glyph, skin image, font and sound the program asks for is there and loads.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <SDL/SDL.h>
#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include "shared/resources/GlyphManager.h"
#include "shared/resources/GlyphPage.h"
#include "shared/resources/SkinManager.h"

namespace fs = boost::filesystem;

#ifndef TARVO_RESOURCE_SET_DIR
#error "TARVO_RESOURCE_SET_DIR names the build folder that holds the resource set"
#endif

namespace
{
// The build must define TARVO_RESOURCE_SET_DIR, or the #error above stops compilation; every path
// below is relative to it.
const std::string kSet = TARVO_RESOURCE_SET_DIR;

// The names asked of the "display" page; the corner_ and side_ entries follow the state sets in
// kStates plus the fill pair.
const std::vector<std::string> kDisplayGlyphs = {
    "corner_off_up", "corner_off_down", "corner_on_up", "corner_on_down", "side_off_up", "side_off_down",
    "side_on_up", "side_on_down", "corner_fill_up", "corner_fill_down", "side_fill_up", "side_fill_down",
    "corner_caption", "grip_up", "up", "down", "left", "right",
};
const std::vector<std::string> kDeviceGlyphs = {"kalvind", "plenro"};
const std::vector<std::string> kSkinImages = {"application_icon", "sidebar", "button_up", "button_down"};
const std::vector<std::string> kFonts = {"ProggySquare", "arial", "lcddot"};
const std::vector<std::string> kSounds = {"success", "failure", "positive", "negative"};

// Names of the regular files of a folder without their extensions, and whether it has sub-folders.
std::multiset<std::string> FileStems(const std::string& folder, const std::string& extension, bool* hasFolders)
{
    // A multiset, so two files sharing a stem with different extensions both count and break the
    // equality with Set.
    std::multiset<std::string> stems;
    *hasFolders = false;
    // A boost directory_iterator built without an error code throws when the folder is missing,
    // which fails the test.
    for (fs::directory_iterator it(folder), end; it != end; ++it)
    {
        // Sub-folders only set the flag and are not listed; an empty extension takes every file,
        // otherwise extension() includes the dot, so callers pass ".ttf".
        if (fs::is_directory(it->path()))
            *hasFolders = true;
        else if (extension.empty() || it->path().extension() == extension)
            stems.insert(it->path().stem().string());
    }
    return stems;
}

// Builds the expected multiset so it compares directly with FileStems' result, duplicates
// included.
std::multiset<std::string> Set(const std::vector<std::string>& names)
{
    return std::multiset<std::string>(names.begin(), names.end());
}

// The state frames: glyph set, the background alpha the manager paints under it.
struct TFrameState
{
    bool on;
    bool down;
    const char* set;
    // Alpha expected inside the frame: 0 for both off states, 165 on and up, 255 on and down.
    int alpha;
};
const TFrameState kStates[] = {
    {false, false, "off_up", 0},
    {false, true, "off_down", 0},
    {true, false, "on_up", 165},
    {true, true, "on_down", 255},
};

class ResourceSetTest : public ::testing::Test
{
protected:
    // Loads the glyph folders once and shares the manager across every test of the suite;
    // TearDownTestSuite frees it.
    static void SetUpTestSuite()
    {
        sGlyphs = new CGlyphManager();
        sGlyphs->Load(kSet + "/glyphs");
    }
    static void TearDownTestSuite()
    {
        delete sGlyphs;
        sGlyphs = nullptr;
    }

    // Starting at 1 x 1 means a failed look-up also fails the size checks after it; the EXPECT
    // names the glyph and lets the test go on.
    static CImage Display(const std::string& name)
    {
        CImage out(1, 1);
        EXPECT_TRUE(sGlyphs->GetGlyph(out, "display", name, CGlyphManager::kGlyphSize)) << name;
        return out;
    }

    static CGlyphManager* sGlyphs;
};
CGlyphManager* ResourceSetTest::sGlyphs = nullptr;
}  // namespace

TEST_F(ResourceSetTest, TheGlyphPagesHoldEveryLookedUpGlyphAndNothingElse)
{
    bool hasFolders = false;
    EXPECT_EQ(Set(kDisplayGlyphs), FileStems(kSet + "/glyphs/display", "", &hasFolders));
    EXPECT_FALSE(hasFolders);
    EXPECT_EQ(Set(kDeviceGlyphs), FileStems(kSet + "/glyphs/device", "", &hasFolders));
    EXPECT_FALSE(hasFolders);
    // One page per glyph sub-folder: display and device.
    EXPECT_EQ(2u, sGlyphs->GetPageCount());

    // Every file decoded (an undecodable one would be missing from the page).
    EXPECT_EQ(kDisplayGlyphs.size(), sGlyphs->GetGlyphCount("display"));
    EXPECT_EQ(kDeviceGlyphs.size(), sGlyphs->GetGlyphCount("device"));
    for (const std::string& name : kDeviceGlyphs)
    {
        CImage icon(1, 1);
        ASSERT_TRUE(sGlyphs->GetGlyph(icon, "device", name, CGlyphManager::kGlyphSize)) << name;
        EXPECT_EQ(32u, icon.GetWidth()) << name;
        EXPECT_EQ(32u, icon.GetHeight()) << name;
    }
    for (const char* arrow : {"up", "down", "left", "right"})
    {
        const CImage icon = Display(arrow);
        EXPECT_EQ(32u, icon.GetWidth()) << arrow;
        EXPECT_EQ(0, icon.GetPixel(0, 0).GetAlpha()) << arrow;      // shape in alpha
        EXPECT_EQ(255, icon.GetPixel(16, 16).GetAlpha()) << arrow;  // filled middle
    }
}

// A side is one pixel wide and as tall as the corner is deep, so it can be repeated along an edge
// between two corners.
TEST_F(ResourceSetTest, FrameGlyphsAreSquareCornersWithSidesOfTheirDepth)
{
    for (const char* set : {"off_up", "off_down", "on_up", "on_down", "fill_up", "fill_down"})
    {
        const CImage corner = Display(std::string("corner_") + set);
        const CImage side = Display(std::string("side_") + set);
        EXPECT_EQ(corner.GetWidth(), corner.GetHeight()) << set;
        EXPECT_EQ(1u, side.GetWidth()) << set;
        EXPECT_EQ(corner.GetHeight(), side.GetHeight()) << set;
        // The outermost corner pixel lies outside the rounding.
        EXPECT_EQ(0, corner.GetPixel(0, 0).GetAlpha()) << set;
    }
    const CImage caption = Display("corner_caption");
    EXPECT_EQ(caption.GetWidth(), caption.GetHeight());
    EXPECT_EQ(0, caption.GetPixel(0, 0).GetAlpha());
    // The caption corner's inner pixel carries 153, the same alpha the up fill frame is checked
    // for below.
    EXPECT_EQ(153, caption.GetPixel(caption.GetWidth() - 1, caption.GetHeight() - 1).GetAlpha());
}

TEST_F(ResourceSetTest, ComposedFramesShowNoNotches)
{
    // A frame's border runs unbroken: every row of the top edge and every column of the
    // left edge has one alpha from the corner's last pixel to the far corner's first, and
    // the inside carries the state's alpha.
    for (const TFrameState& state : kStates)
    {
        CImage frame;
        // For a 90 x 60 frame with corners c deep, each top row d < c is checked from x = c - 1 to
        // 90 - c; with c = 8 that is 7 to 82, the left corner's last column to the right corner's
        // first.
        sGlyphs->GetFrame(frame, 90, 60, state.on, state.down);
        // The corner glyph's width stands for the frame's corner depth.
        const uint32_t corner = Display(std::string("corner_") + state.set).GetWidth();
        for (uint32_t depth = 0; depth < corner; ++depth)
        {
            const int top = frame.GetPixel(corner - 1, depth).GetAlpha();
            const int left = frame.GetPixel(depth, corner - 1).GetAlpha();
            for (uint32_t along = corner - 1; along <= 90 - corner; ++along)
                ASSERT_EQ(top, frame.GetPixel(along, depth).GetAlpha()) << state.set << " top " << along << "," << depth;
            for (uint32_t along = corner - 1; along <= 60 - corner; ++along)
                ASSERT_EQ(left, frame.GetPixel(depth, along).GetAlpha()) << state.set << " left " << depth << "," << along;
            // The other edges mirror the first two.
            EXPECT_EQ(top, frame.GetPixel(45, 59 - depth).GetAlpha()) << state.set;
            // The bottom edge is sampled at its middle column 45 and the right edge at its middle
            // row 30, each at the same depth from the outside.
            EXPECT_EQ(left, frame.GetPixel(89 - depth, 30).GetAlpha()) << state.set;
            // Top and left agreeing keeps the border alike, depth for depth, on every side.
            EXPECT_EQ(top, left) << state.set;
        }
        EXPECT_EQ(255, frame.GetPixel(45, 0).GetAlpha()) << state.set;  // a visible border
        // Samples the inside every 7 pixels from (c, c), enough to catch a wrong state alpha
        // without reading each pixel.
        for (uint32_t y = corner; y < 60 - corner; y += 7)
            for (uint32_t x = corner; x < 90 - corner; x += 7)
                ASSERT_EQ(state.alpha, frame.GetPixel(x, y).GetAlpha()) << state.set << " " << x << "," << y;
        // Rounded: the very corners are clear.
        EXPECT_EQ(0, frame.GetPixel(0, 0).GetAlpha());
        EXPECT_EQ(0, frame.GetPixel(89, 59).GetAlpha());
    }
    for (bool down : {false, true})
    {
        CImage fill;
        // A tall 20 x 80 fill frame; the 8-row margin at each end leaves room for the rounding,
        // where the outer column may be clear.
        sGlyphs->GetFillFrame(fill, 20, 80, down);
        const int alpha = down ? 255 : 153;
        for (uint32_t y = 0; y < 80; ++y)
        {
            // Every row from below the rounding to above it is filled edge to edge.
            if (y >= 8 && y < 72)
            {
                ASSERT_EQ(alpha, fill.GetPixel(0, y).GetAlpha()) << y;
            }
            // The middle column is filled on every row, rounding included.
            ASSERT_EQ(alpha, fill.GetPixel(10, y).GetAlpha()) << y;
        }
    }
}

TEST_F(ResourceSetTest, TheSkinHoldsEveryLookedUpImage)
{
    bool hasFolders = false;
    EXPECT_EQ(Set(kSkinImages), FileStems(kSet + "/skin", "", &hasFolders));
    EXPECT_FALSE(hasFolders);

    CSkinManager skin;
    // With no "tarvo" sub-folder in the set, only the skin folder's own page exists, page 0.
    skin.SetSkin("tarvo");
    skin.Load(kSet + "/skin");
    EXPECT_EQ(kSkinImages.size(), skin.GetPage(0)->GetGlyphCount());
    for (const std::string& name : kSkinImages)
    {
        CImage image(1, 1);
        EXPECT_TRUE(skin.GetGlyph(image, name, 32)) << name;
    }

    // The window icon: exactly 32 x 32; its top-left colour is the transparent key,
    // so the picture itself must not use it.
    CImage icon(1, 1);
    // Asked at 16, the icon still comes back 32 x 32, so the size argument does not shrink it.
    ASSERT_TRUE(skin.GetGlyph(icon, "application_icon", 16));
    ASSERT_EQ(32u, icon.GetWidth());
    ASSERT_EQ(32u, icon.GetHeight());
    const CColour8 key = icon.GetPixel(0, 0);
    // Only the inner 20 x 20 block, from 6 to 25, is checked, leaving the margins free to use the
    // key.
    for (uint32_t y = 6; y < 26; ++y)
        for (uint32_t x = 6; x < 26; ++x)
            ASSERT_NE(key, icon.GetPixel(x, y)) << x << "," << y;

    CImage sidebar(1, 1);
    ASSERT_TRUE(skin.GetGlyph(sidebar, "sidebar", 32));
    EXPECT_EQ(50u, sidebar.GetWidth());
    EXPECT_EQ(600u, sidebar.GetHeight());
    // Alpha 255 in the middle: the sidebar is fully opaque there.
    EXPECT_EQ(255, sidebar.GetPixel(25, 300).GetAlpha());  // drawn unblended over nothing
}

TEST(ResourceSet, FontsAreTrueTypeFilesUnderTheLookedUpNamesWithTheirLicence)
{
    bool hasFolders = false;
    EXPECT_EQ(Set(kFonts), FileStems(kSet + "/fonts", ".ttf", &hasFolders));
    // No bitmap .fon fonts may sit beside the TrueType ones.
    EXPECT_TRUE(FileStems(kSet + "/fonts", ".fon", &hasFolders).empty());
    EXPECT_TRUE(fs::is_regular_file(kSet + "/fonts/LICENCE-fonts-dejavu-core.txt"));
    for (const std::string& name : kFonts)
    {
        std::ifstream file(kSet + "/fonts/" + name + ".ttf", std::ios::binary);
        char magic[4] = {};
        file.read(magic, 4);
        // The first four bytes must be the TrueType sfnt version 0x00010000; a file with any other
        // header fails.
        EXPECT_EQ(std::string("\x00\x01\x00\x00", 4), std::string(magic, 4)) << name;
    }
}

TEST(ResourceSet, SoundsAreShort16BitWavesAt44100Hz)
{
    bool hasFolders = false;
    // Any extension counts here, but each sound is then opened as .wav, so a stray extension fails
    // the load.
    EXPECT_EQ(Set(kSounds), FileStems(kSet + "/audio", "", &hasFolders));
    EXPECT_FALSE(hasFolders);
    for (const std::string& name : kSounds)
    {
        const std::string path = kSet + "/audio/" + name + ".wav";
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        // SDL_LoadWAV returns null on failure, and SDL_GetError then tells why.
        ASSERT_NE(nullptr, SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) << path << ": " << SDL_GetError();
        EXPECT_EQ(44100, spec.freq) << name;
        EXPECT_EQ(AUDIO_S16LSB, spec.format) << name;
        // Bytes per second are 2 per sample times channels times rate; 8820 bytes of mono 44100 Hz
        // audio, for instance, give 0.1 s.
        const double seconds = double(length) / (2.0 * spec.channels * spec.freq);
        EXPECT_GT(seconds, 0.02) << name;
        EXPECT_LT(seconds, 0.6) << name;
        // Audible, and starting and ending quietly (no click).
        const Sint16* samples = reinterpret_cast<const Sint16*>(buffer);
        // Counts samples over all channels together, since they are interleaved.
        const size_t count = length / 2;
        int peak = 0;
        for (size_t n = 0; n < count; ++n)
            peak = std::max(peak, std::abs(int(samples[n])));
        // A peak over 4000 is audible; under 32000 stays short of clipping at 32767.
        EXPECT_GT(peak, 4000) << name;
        EXPECT_LT(peak, 32000) << name;
        // First and last samples near zero mean the sound starts and ends without a jump.
        EXPECT_LT(std::abs(int(samples[0])), 200) << name;
        EXPECT_LT(std::abs(int(samples[count - 1])), 200) << name;
        SDL_FreeWAV(buffer);
    }
}
