// The Util string functions that the reply parsers and the GUI rely on.
#include "shared/foundation/Util.h"

#include <gtest/gtest.h>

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
