// The Util string functions that the reply parsers and the GUI rely on.
#include "shared/foundation/Util.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
bool IsValidUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size())
    {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

std::string Repeat(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}
}  // namespace

TEST(Util, GetTextAfterSpace)
{
    const struct { const char* text; const char* after; } cases[] = {
        {"glabl Stage left", "Stage left"},
        {"glabl", "glabl"},
        {" abc", ""},
        {"abc ", ""},
        {"a\tb c", "c"},
        {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(c.after, Util::GetTextAfterSpace(c.text)) << '"' << c.text << '"';
}

TEST(Util, TitleCase)
{
    EXPECT_EQ("Hello World", Util::TitleCase("hELLO wORLD"));
    EXPECT_EQ("A  B", Util::TitleCase("a  b"));
    EXPECT_EQ("", Util::TitleCase(""));
    EXPECT_EQ("1st Ünit", Util::TitleCase("1ST Ünit"));
}

TEST(Util, ShortenMiddleDropsTwoCharactersPerCall)
{
    std::string text = "abcdefg";
    EXPECT_TRUE(Util::ShortenMiddle(text));
    EXPECT_EQ("a...g", text);

    std::string shortText = "abcdef";
    EXPECT_FALSE(Util::ShortenMiddle(shortText));
    EXPECT_EQ("abcdef", shortText);

    std::string longText = "0123456789";
    EXPECT_TRUE(Util::ShortenMiddle(longText));
    EXPECT_EQ("012...89", longText);
    // Repeated calls stop once the text is down to six characters.
    int calls = 1;
    while (Util::ShortenMiddle(longText))
        ++calls;
    EXPECT_EQ(2, calls);
    EXPECT_EQ(6u, longText.size());
}

TEST(Util, Utf8BoundaryAndPrefix)
{
    const std::string text = "a\xC3\xA9\xE6\xBC\xA2\xF0\x9F\x98\x80z";  // a é 漢 😀 z
    const bool boundaries[] = {true, true, false, true, false, false, true, false, false, false, true, true, true};
    for (std::size_t i = 0; i < sizeof boundaries / sizeof boundaries[0]; ++i)
        EXPECT_EQ(boundaries[i], Util::IsUtf8Boundary(text, i)) << i;

    const struct { std::size_t maxBytes; const char* prefix; } cases[] = {
        {0, ""}, {1, "a"}, {2, "a"}, {3, "a\xC3\xA9"}, {5, "a\xC3\xA9"}, {6, "a\xC3\xA9\xE6\xBC\xA2"},
        {9, "a\xC3\xA9\xE6\xBC\xA2"}, {10, "a\xC3\xA9\xE6\xBC\xA2\xF0\x9F\x98\x80"}, {11, text.c_str()}, {99, text.c_str()}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.prefix, Util::Utf8Prefix(text, c.maxBytes)) << c.maxBytes;
        // The end cut keeps the same whole characters and marks the cut, unless the text fits.
        const std::string cut = c.maxBytes >= text.size() ? text : std::string(c.prefix) + "...";
        EXPECT_EQ(cut, Util::CutEnd(text, c.maxBytes)) << c.maxBytes;
    }
}

// Each byte outside a well-formed character becomes one U+FFFD; well-formed text stays.
TEST(Util, ReplaceInvalidUtf8MarksEachStrayByte)
{
    const std::string mark = "\xEF\xBF\xBD";
    const struct { std::string text; std::string replaced; } cases[] = {
        {"", ""},
        {"plain ASCII ~\x7F", "plain ASCII ~\x7F"},
        {"a\xC3\xA9\xE6\xBC\xA2\xF0\x9F\x98\x80z", "a\xC3\xA9\xE6\xBC\xA2\xF0\x9F\x98\x80z"},
        {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},                    // U+10FFFF, the last one
        {"B\xE9 S\xE9" "atin1", "B" + mark + " S" + mark + "atin1"},
        {"\xF4\x90\x80\x80", mark + mark + mark + mark},             // beyond U+10FFFF
        {"\xC0\x80", mark + mark},                                   // overlong
        {"\xE0\x9F\xBF", mark + mark + mark},                        // overlong
        {"\xED\xBF\xBF", mark + mark + mark},                        // surrogate
        {"\xE6\xBC", mark + mark},                                   // cut short at the end
        {"\xE6\xBC" "a", mark + mark + "a"},
        {"\xBF\xF5\xFF", mark + mark + mark},
        {mark, mark},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.replaced, Util::ReplaceInvalidUtf8(c.text)) << c.text;
    }
}

// A long path loses the middle of its folders and keeps its file name.
TEST(Util, SplitLinesKeepsEmptyLinesButStartsNoneAfterTheLastLineFeed)
{
    const struct { std::string text; std::vector<std::string> lines; } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\n", {"one"}},
        {"sentence\nunit\npath", {"sentence", "unit", "path"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"\n", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.lines, Util::SplitLines(c.text)) << c.text;
}

TEST(Util, CutMiddleOfPathKeepsTheFileName)
{
    const std::string home = "/home/" + std::string(60, 'h') + "/Documents/Tarvo";
    const struct { std::string path; std::size_t maxBytes; std::string cut; } cases[] = {
        {"/home/op/Backups/backup.xml", 72, "/home/op/Backups/backup.xml"},
        {home + "/Backups/backup.xml", 40, "/home/hhhhhhh...arvo/Backups/backup.xml"},
        {home + "/Backups/backup.xml", 26, "/home/...ckups/backup.xml"},
        // No room for the folders beside the name: the whole path is cut in its middle.
        {"/a/" + std::string(40, 'n') + ".bin", 20, "/a/nnnnn...nnnn.bin"},
        {std::string(50, 'x'), 20, "xxxxxxxxx...xxxxxxxx"},
    };
    for (const auto& c : cases)
    {
        const std::string cut = Util::CutMiddleOfPath(c.path, c.maxBytes);
        EXPECT_EQ(c.cut, cut) << c.path << " to " << c.maxBytes;
        EXPECT_LE(cut.size(), c.maxBytes);
    }
}

// The one middle shortening: ASCII texts give what they always gave; other texts
// are cut between whole characters only.
TEST(Util, ShortenMiddleKeepsAsciiResultsAndWholeCharacters)
{
    const struct { const char* text; const char* once; } steps[] = {
        {"abcdefg", "a...g"},
        {"abcdefgh", "ab...h"},
        {"0123456789", "012...89"},
        {"a...g", "a...g"},
        {"Wait for Kalvind to reboot...", "Wait for Kal...to reboot..."},
    };
    for (const auto& c : steps)
    {
        std::string text = c.text;
        Util::ShortenMiddle(text);
        EXPECT_EQ(c.once, text) << c.text;
    }

    // A label of 40 "é": every step leaves whole characters, start and end kept.
    std::string accented = Repeat("\xC3\xA9", 40);
    int count = 0;
    while (Util::ShortenMiddle(accented))
    {
        ++count;
        ASSERT_TRUE(IsValidUtf8(accented)) << "step " << count;
        if (accented.size() > 7)
        {
            EXPECT_EQ(0u, accented.find("\xC3\xA9"));
            EXPECT_EQ(accented.size() - 2, accented.rfind("\xC3\xA9"));
        }
    }
    EXPECT_GE(count, 20);

    for (const std::string piece : {"\xE6\xBC\xA2", "\xF0\x9F\x98\x80", "x\xC3\xBC", "ab\xE2\x82\xAC"})
    {
        for (int pieces = 1; pieces < 30; ++pieces)
        {
            std::string text = Repeat(piece, pieces);
            while (Util::ShortenMiddle(text))
                ASSERT_TRUE(IsValidUtf8(text)) << Repeat(piece, pieces);
        }
    }
}

TEST(Util, CutMiddleLeavesWhatTheStepsWouldLeave)
{
    // ASCII: the same text as step-by-step shortening at that length, for odd and even lengths.
    for (std::size_t length = 7; length < 90; ++length)
    {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += char('A' + i % 26);
        for (std::size_t maxBytes : {7u, 8u, 20u, 31u, 64u})
        {
            std::string stepped = text;
            while (stepped.size() > maxBytes)
                Util::ShortenMiddle(stepped);
            std::string cut = text;
            Util::CutMiddle(cut, maxBytes);
            EXPECT_EQ(stepped, cut) << length << " to " << maxBytes;
        }
    }
    // Short enough, or a bound below the shortest shortened text: unchanged.
    std::string text = "abcdefghij";
    Util::CutMiddle(text, 10);
    EXPECT_EQ("abcdefghij", text);
    Util::CutMiddle(text, 6);
    EXPECT_EQ("abcdefghij", text);
    // Multi-byte: whole characters, within the bound.
    for (std::size_t maxBytes = 7; maxBytes < 40; ++maxBytes)
    {
        std::string accented = Repeat("\xC3\xA9", 40) + Repeat("\xE6\xBC\xA2", 20);
        Util::CutMiddle(accented, maxBytes);
        EXPECT_TRUE(IsValidUtf8(accented)) << maxBytes;
        EXPECT_LE(accented.size(), maxBytes);
        EXPECT_NE(std::string::npos, accented.find("..."));
    }
}

TEST(Util, ShortenMiddleToFitStopsWhenItFitsOrIsShort)
{
    const auto upTo = [](std::size_t bytes) { return [bytes](const std::string& t) { return t.size() <= bytes; }; };
    EXPECT_EQ("0123456789", Util::ShortenMiddleToFit("0123456789", upTo(10)));
    EXPECT_EQ("012...89", Util::ShortenMiddleToFit("0123456789", upTo(8)));
    EXPECT_EQ("01...9", Util::ShortenMiddleToFit("0123456789", upTo(2)));  // 6 bytes: stops though too long
    EXPECT_EQ("abcdefg", Util::ShortenMiddleToFit("abcdefg", upTo(1), 7));
    EXPECT_EQ("", Util::ShortenMiddleToFit("", upTo(0)));
    // A huge text is cut at once: few measurements, both ends kept.
    int measured = 0;
    const std::string huge = "<" + std::string(100000, 'x') + ">";
    const std::string shown = Util::ShortenMiddleToFit(huge,
        [&measured](const std::string& t) {
            ++measured;
            return t.size() <= 40;
        },
        Util::kShortTextLength, 64);
    EXPECT_EQ('<', shown.front());
    EXPECT_EQ('>', shown.back());
    EXPECT_LE(shown.size(), 40u);
    EXPECT_LT(measured, 20);
    // Whole characters for every bound.
    const std::string label = "Z\xC3\xBCrich \xC3\xA9tage " + Repeat("\xE6\xBC\xA2", 10) + " \xF0\x9F\x98\x80 end";
    for (std::size_t bytes = 0; bytes < label.size(); ++bytes)
        EXPECT_TRUE(IsValidUtf8(Util::ShortenMiddleToFit(label, upTo(bytes)))) << bytes;
}

TEST(Util, UnitDisplayNameShortensTheLabelAtAWholeCharacter)
{
    const struct
    {
        std::string label;
        std::string shown;
    } cases[] = {
        {"", "10.0.0.1"},
        {"Stage 4", "Stage 4 (10.0.0.1)"},
        {std::string(24, 'a'), std::string(24, 'a') + " (10.0.0.1)"},
        {std::string(25, 'a'), std::string(24, 'a') + "... (10.0.0.1)"},
        // Twelve "é" fill the 24 bytes; after an "a" the cut would split the twelfth.
        {Repeat("\xC3\xA9", 13) + "x", Repeat("\xC3\xA9", 12) + "... (10.0.0.1)"},
        {"a" + Repeat("\xC3\xA9", 13), "a" + Repeat("\xC3\xA9", 11) + "... (10.0.0.1)"},
        // The name is one line whatever bytes the label holds.
        {"Stage\n4\r\t\x7F", "Stage?4??? (10.0.0.1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, Util::UnitDisplayName(c.label, "10.0.0.1")) << c.label;
}

TEST(Util, CountsForTheOperatorGroupTheirThousandsAndTakeTheWordForOneOrMany)
{
    const struct
    {
        std::size_t number;
        const char* grouped;
        const char* counted;
    } cases[] = {
        {0, "0", "0 tasks"},       {1, "1", "1 task"},           {999, "999", "999 tasks"},
        {1000, "1,000", "1,000 tasks"}, {1290, "1,290", "1,290 tasks"}, {1234567, "1,234,567", "1,234,567 tasks"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Util::GroupThousands(c.number), c.grouped);
        EXPECT_EQ(Util::CountOf(c.number, "task", "tasks"), c.counted);
    }
}
