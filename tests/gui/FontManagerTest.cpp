// The font manager: which files become entries and in what order, look-up by name, the default and its fallback.
#include "gui/FontManager.h"

#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"
#include "support/MemoryLog.h"
#include "support/ScopedValue.h"
#include "support/TempDir.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace
{
// Passed as the check the manager asks about ".fon" files, so the empty placeholder files written
// by Touch stay listed; the one test that needs real rendering uses the default constructor
// instead.
bool AcceptEveryFont(const std::string& /*path*/)
{
    return true;
}

// std::ofstream truncates, so an empty byte list leaves a zero-byte file, which is what Touch
// relies on.
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Writes little-endian, low byte first; Put32 with 1268 (0x4F4) stores F4 04 00 00.
void Put16(std::vector<unsigned char>& bytes, size_t at, size_t value)
{
    bytes[at] = value & 0xFF;
    bytes[at + 1] = (value >> 8) & 0xFF;
}

void Put32(std::vector<unsigned char>& bytes, size_t at, size_t value)
{
    Put16(bytes, at, value & 0xFFFF);
    Put16(bytes, at + 2, value >> 16);
}

// A small Windows bitmap font (raster font resource, version 2): 8 x 8 boxes for
// the printable ASCII characters, the content of a ".fon" file the TrueType
// library can render.
std::vector<unsigned char> BitmapFont()
{
    // Sizes traced: 95 glyphs, so bits = 118 + 4 * 96 = 502, face = 502 + 95 * 8 = 1262 and the
    // file is 1262 + 5 + 1 = 1268 bytes, the last byte ending the name with zero.
    const size_t first = 0x20, last = 0x7E, glyphs = last - first + 1, height = 8;
    const size_t table = 118;               // the character table follows the header
    const size_t bits = table + 4 * (glyphs + 1);
    const size_t face = bits + glyphs * height;
    const std::string name = "Boxes";
    std::vector<unsigned char> bytes(face + name.size() + 1, 0);
    Put16(bytes, 0, 0x200);                 // version
    Put32(bytes, 2, bytes.size());          // file size
    Put16(bytes, 68, 8);                    // points
    Put16(bytes, 70, 96);                   // vertical and horizontal resolution
    Put16(bytes, 72, 96);
    Put16(bytes, 74, 7);                    // ascent
    Put16(bytes, 83, 400);                  // weight
    Put16(bytes, 86, 8);                    // pixel width and height
    Put16(bytes, 88, height);
    Put16(bytes, 91, 8);                    // average and maximum width
    Put16(bytes, 93, 8);
    bytes[95] = first;
    bytes[96] = last;
    Put16(bytes, 99, 1);                    // bytes per row
    Put32(bytes, 105, face);                // face name
    Put32(bytes, 113, bits);                // bitmaps
    // The table has one entry more than there are glyphs; each gives width 8 and a bitmap offset,
    // and the extra entry reuses glyph 0's bitmap.
    for (size_t i = 0; i <= glyphs; ++i)
    {
        Put16(bytes, table + 4 * i, 8);
        Put16(bytes, table + 4 * i + 2, bits + (i < glyphs ? i : 0) * height);
    }
    // One byte per row: the top and bottom rows are fully set, the rows between set only the outer
    // two bits, which draws the box outline.
    for (size_t glyph = 0; glyph < glyphs; ++glyph)
    {
        for (size_t row = 0; row < height; ++row)
            bytes[bits + glyph * height + row] = (row == 0 || row == height - 1) ? 0xFF : 0x81;
    }
    std::copy(name.begin(), name.end(), bytes.begin() + face);
    return bytes;
}

// An application folder with a "fonts" folder, a logger that keeps its lines in
// memory, both put back afterwards.
class FontManagerTest : public ::testing::Test
{
protected:
    // Runs after the members are built, so gApplicationDirectory already names the temporary root
    // whose "fonts" folder Load reads.
    void SetUp() override { boost::filesystem::create_directory(Fonts()); }
    std::string Fonts() const { return mRoot / "fonts"; }
    void Touch(const std::vector<std::string>& names) const
    {
        for (const std::string& name : names)
            WriteFile(Fonts() + "/" + name, {});
    }
    std::vector<std::string> Lines() const { return mLog.Lines("FontManager"); }
    // The file names of the entries in the manager's list order, so order checks need no full
    // paths.
    static std::vector<std::string> Leaves(const CFontManager& manager)
    {
        std::vector<std::string> leaves;
        for (unsigned int i = 0; i < manager.GetFontCount(); ++i)
            leaves.push_back(boost::filesystem::path(manager.GetFontAt(i)->GetPath()).filename().string());
        return leaves;
    }

    // Declaration order matters: mRoot is built before mApplication reads its path, and
    // mApplication is destroyed first, putting gApplicationDirectory back before the folder goes.
    CTempDir mRoot;
    CMemoryLog mLog;
    CScopedValue<boost::filesystem::path> mApplication{gApplicationDirectory, mRoot.Path()};
};
}

TEST_F(FontManagerTest, ListsFonThenTtfInFileNameOrderAndFindsByName)
{
    // Extensions match in any case; the ".txt" file, the bare "ttf", the ".bak" ending and the
    // directory named "sub.ttf" must not become entries.
    Touch({"lcddot.TTF", "arial.ttf", "ARIAL.fon", "ProggySquare.ttf", "my.font.v2.ttf", "b.Fon", "readme.txt",
           "ttf", "c.ttf.bak"});
    boost::filesystem::create_directory(Fonts() + "/sub.ttf");
    CFontManager manager(AcceptEveryFont);
    manager.Load();

    // All ".fon" entries come before all ".ttf" ones, each group in byte order, so capitals sort
    // first ("ProggySquare" before "arial").
    const std::vector<std::string> order = {"ARIAL.fon", "b.Fon", "ProggySquare.ttf", "arial.ttf", "lcddot.TTF",
                                            "my.font.v2.ttf"};
    ASSERT_EQ(order, Leaves(manager));
    EXPECT_EQ(Fonts() + "/ARIAL.fon", manager.GetFontAt(0)->GetPath());
    EXPECT_EQ("my.font.v2", manager.GetFontAt(5)->GetName());

    ASSERT_NE(nullptr, manager.GetDefaultFont());
    EXPECT_EQ("ProggySquare", manager.GetDefaultFont()->GetName());
    // Look-up ignores case, and any name without an exact match falls back to the default,
    // including the empty name, an unlisted file's name and the prefix "my.font".
    const std::pair<const char*, const char*> lookUps[] = {
        {"arial", "ARIAL.fon"},  // the ".fon" file wins over the ".ttf" of the same name
        {"ARIAL", "ARIAL.fon"},           {"B", "b.Fon"},
        {"LcdDot", "lcddot.TTF"},         {"my.font.v2", "my.font.v2.ttf"},
        {"my.font", "ProggySquare.ttf"},  {"proggysquare", "ProggySquare.ttf"},
        {"courier", "ProggySquare.ttf"},  {"", "ProggySquare.ttf"},
        {"readme", "ProggySquare.ttf"},   {"sub", "ProggySquare.ttf"},
    };
    for (const auto& lookUp : lookUps)
    {
        TFontEntry* entry = manager.GetFont(lookUp.first);
        ASSERT_NE(nullptr, entry) << lookUp.first;
        EXPECT_EQ(Fonts() + "/" + lookUp.second, entry->GetPath()) << lookUp.first;
    }
    // Index 6 equals the count, so out-of-range indexes, up to the largest unsigned value, give
    // the default rather than null.
    EXPECT_EQ(manager.GetDefaultFont(), manager.GetFontAt(6));
    EXPECT_EQ(manager.GetDefaultFont(), manager.GetFontAt(0xFFFFFFFFu));

    EXPECT_EQ(std::vector<std::string>({"Loading fonts from \"" + Fonts() + "\"", "6 fonts loaded"}), Lines());
}

TEST_F(FontManagerTest, EverythingIsNullBeforeLoad)
{
    // No fallback applies before Load: with no entries even the default is null.
    CFontManager manager(AcceptEveryFont);
    EXPECT_EQ(nullptr, manager.GetFont("arial"));
    EXPECT_EQ(nullptr, manager.GetFont("ProggySquare"));
    EXPECT_EQ(nullptr, manager.GetDefaultFont());
    EXPECT_EQ(nullptr, manager.GetFontAt(0));
    EXPECT_EQ(0u, manager.GetFontCount());
}

TEST_F(FontManagerTest, WithoutProggySquareTheFirstListedFontIsTheDefaultReportedOnce)
{
    // With no "ProggySquare", "lcddot.fon" is first listed because ".fon" files precede ".ttf"
    // ones.
    Touch({"zeta.ttf", "arial.ttf", "lcddot.fon"});
    CFontManager manager(AcceptEveryFont);
    testing::internal::CaptureStderr();
    manager.Load();
    const std::string error = testing::internal::GetCapturedStderr();

    ASSERT_NE(nullptr, manager.GetDefaultFont());
    EXPECT_EQ("lcddot", manager.GetDefaultFont()->GetName());
    EXPECT_EQ("lcddot", manager.GetFont("ProggySquare")->GetName());
    EXPECT_EQ("lcddot", manager.GetFont("courier")->GetName());
    EXPECT_EQ("arial", manager.GetFont("Arial")->GetName());
    EXPECT_NE(std::string::npos, error.find("\"ProggySquare\" not found")) << error;
    // The only newline being the last character proves the warning is a single line.
    EXPECT_EQ(error.find('\n'), error.size() - 1) << "one line: " << error;

    // Look-ups report nothing further.
    testing::internal::CaptureStderr();
    manager.GetFont("courier");
    manager.GetDefaultFont();
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

TEST_F(FontManagerTest, MissingFolderGivesNoFonts)
{
    // A missing folder still logs both lines, with a count of 0, besides the stderr report.
    boost::filesystem::remove(Fonts());
    CFontManager manager(AcceptEveryFont);
    testing::internal::CaptureStderr();
    manager.Load();
    EXPECT_NE("", testing::internal::GetCapturedStderr());
    EXPECT_EQ(0u, manager.GetFontCount());
    EXPECT_EQ(nullptr, manager.GetDefaultFont());
    EXPECT_EQ(nullptr, manager.GetFont("arial"));
    EXPECT_EQ(std::vector<std::string>({"Loading fonts from \"" + Fonts() + "\"", "0 fonts loaded"}), Lines());
}

TEST_F(FontManagerTest, SecondLoadReplacesTheEntriesAndTheDefault)
{
    Touch({"ProggySquare.ttf", "arial.ttf"});
    CFontManager manager(AcceptEveryFont);
    manager.Load();
    ASSERT_EQ(2u, manager.GetFontCount());

    // After the second load "arial.ttf" sorts before "lcddot.ttf", so it becomes the default;
    // stderr is captured to keep the missing-default warning out of the output.
    boost::filesystem::remove(Fonts() + "/ProggySquare.ttf");
    Touch({"lcddot.ttf"});
    testing::internal::CaptureStderr();
    manager.Load();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::vector<std::string>({"arial.ttf", "lcddot.ttf"}), Leaves(manager));
    // The old default went with the first load's entries.
    ASSERT_NE(nullptr, manager.GetDefaultFont());
    EXPECT_EQ("arial", manager.GetDefaultFont()->GetName());

    // Removing the folder empties the list too, so no entry from an earlier load survives.
    boost::filesystem::remove_all(Fonts());
    testing::internal::CaptureStderr();
    manager.Load();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(0u, manager.GetFontCount());
    EXPECT_EQ(nullptr, manager.GetDefaultFont());
    EXPECT_EQ(nullptr, manager.GetFont("arial"));
}

TEST_F(FontManagerTest, FonFilesTheTrueTypeLibraryCannotRenderAreSkipped)
{
    WriteFile(Fonts() + "/Boxes.fon", BitmapFont());
    Touch({"Empty.fon", "ProggySquare.ttf"});
    WriteFile(Fonts() + "/Text.fon", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
    // The default constructor checks ".fon" files by rendering them, so the empty and text files
    // are skipped and logged, while "Boxes.fon" stays.
    CFontManager manager;  // the real check
    manager.Load();

    // ".ttf" files are not opened while loading, so the empty one stays listed.
    EXPECT_EQ(std::vector<std::string>({"Boxes.fon", "ProggySquare.ttf"}), Leaves(manager));
    // The skipped file's name is not an entry, so its look-up gives the default.
    EXPECT_EQ("ProggySquare", manager.GetFont("Empty")->GetName());
    const std::vector<std::string> expected = {
        "Loading fonts from \"" + Fonts() + "\"",
        "Skipped \"" + Fonts() + "/Empty.fon\": the TrueType library cannot render it",
        "Skipped \"" + Fonts() + "/Text.fon\": the TrueType library cannot render it",
        "2 fonts loaded"};
    EXPECT_EQ(expected, Lines());
}

TEST_F(FontManagerTest, RenderCheckLeavesTheTrueTypeLibraryAsItFoundIt)
{
    WriteFile(Fonts() + "/Boxes.fon", BitmapFont());
    Touch({"Empty.fon"});
    // A missing file and a directory path must both fail the check rather than throw.
    const std::pair<std::string, bool> cases[] = {
        {Fonts() + "/Boxes.fon", true}, {Fonts() + "/Empty.fon", false}, {Fonts() + "/Missing.fon", false},
        {Fonts(), false}};
    // Precondition: no earlier test may leave the library started, or the before-and-after
    // comparison means nothing.
    ASSERT_EQ(0, TTF_WasInit());
    for (const auto& c : cases)
        EXPECT_EQ(c.second, CanRenderFont(c.first)) << c.first;
    EXPECT_EQ(0, TTF_WasInit());

    // While the screen has the library running, the check neither stops nor restarts it.
    ASSERT_EQ(0, TTF_Init());
    for (const auto& c : cases)
        EXPECT_EQ(c.second, CanRenderFont(c.first)) << c.first;
    EXPECT_NE(0, TTF_WasInit());
    // A single TTF_Quit bringing the count back to 0 shows the checks left no start of their own
    // behind.
    TTF_Quit();
    EXPECT_EQ(0, TTF_WasInit());
}

TEST_F(FontManagerTest, CheckIsAskedOnlyForFonFiles)
{
    // Static so the capture-free lambda can reach it; cleared because a static outlives repeated
    // runs of the test.
    static std::vector<std::string> asked;
    asked.clear();
    Touch({"a.ttf", "b.FON", "c.fon"});
    CFontManager manager([](const std::string& path) {
        asked.push_back(boost::filesystem::path(path).filename().string());
        // Rejects only "c.fon", which is then dropped; "a.ttf" must never be asked about.
        return path.find("/c.") == std::string::npos;
    });
    testing::internal::CaptureStderr();
    manager.Load();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::vector<std::string>({"b.FON", "c.fon"}), asked);
    EXPECT_EQ(std::vector<std::string>({"b.FON", "a.ttf"}), Leaves(manager));
}

TEST(FontManager, LoadsWithoutLogger)
{
    CTempDir root;
    boost::filesystem::create_directory(root / "fonts");
    WriteFile(root / "fonts/ProggySquare.ttf", {});
    CLogger* const savedLogger = gLogger;
    // The global logger is restored before any assertion, so a failing ASSERT cannot return early
    // and leave it null for later tests.
    gLogger = nullptr;
    CFontManager manager(AcceptEveryFont);
    manager.LoadFolder(root / "fonts");
    gLogger = savedLogger;
    ASSERT_NE(nullptr, manager.GetDefaultFont());
    EXPECT_EQ("ProggySquare", manager.GetDefaultFont()->GetName());
}

TEST(FontEntry, NameIsTheFileNameWithoutTheLastExtension)
{
    // Only the last extension is cut, a dot in a directory name is ignored, and a name without
    // extension stays whole.
    const std::pair<const char*, const char*> cases[] = {
        {"/a/fonts/arial.ttf", "arial"}, {"/a/fonts/my.font.v2.ttf", "my.font.v2"},
        {"/a/fonts.d/plain", "plain"},   {"relative.FON", "relative"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, TFontEntry(c.first).GetName()) << c.first;
    TFontEntry entry("/x/a.ttf");
    // SetPath recomputes the name from the new path.
    entry.SetPath("/y/b.fon");
    EXPECT_EQ("/y/b.fon", entry.GetPath());
    EXPECT_EQ("b", entry.GetName());
}
