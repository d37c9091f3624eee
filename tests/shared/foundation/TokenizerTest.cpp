// Reading the key-value text format token by token.
#include "shared/foundation/Tokenizer.h"

#include <fstream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempDir.h"

typedef std::vector<std::pair<TTokenType, std::string>> TTokens;

// A tokenizer over a temporary file holding the given bytes.
class Tokenizer : public ::testing::Test {
protected:
    std::string File(const std::string& content)
    {
        // mCount gives each call its own file name, so a test can open several files.
        const std::string path = mDir / ("f" + std::to_string(mCount++) + ".txt");
        // Binary mode writes "\r\n" and byte 4 unchanged.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Every token up to the end, with Next (line ends included).
    TTokens All(const std::string& content)
    {
        CTokenizer tokenizer(File(content));
        TTokens tokens;
        // Next also returns line ends, whereas NextToken reads "1.01.3\n" as one word followed by
        // the end. The guard stops after 1000 tokens if the end never comes. Line-end tokens are
        // recorded with empty text.
        for (int guard = 0; guard < 1000 && tokenizer.Next() != TOKEN_END; ++guard)
            tokens.emplace_back(tokenizer.GetKind(), tokenizer.GetKind() == TOKEN_NEWLINE ? "" : tokenizer.GetToken());
        return tokens;
    }

    CTempDir mDir;
    int mCount = 0;
};

TEST_F(Tokenizer, KindsOfToken)
{
    const struct { std::string content; TTokens tokens; } cases[] = {
        {"key \"a, b\"", {{TOKEN_WORD, "key"}, {TOKEN_STRING, "a, b"}}},
        {"a,b", {{TOKEN_WORD, "a,b"}}},
        {"1,2", {{TOKEN_INTEGER, "1"}, {TOKEN_PUNCTUATION, ","}, {TOKEN_INTEGER, "2"}}},
        {"{ x }", {{TOKEN_PUNCTUATION, "{"}, {TOKEN_WORD, "x"}, {TOKEN_PUNCTUATION, "}"}}},
        {"w{\"q\"/}", {{TOKEN_WORD, "w{\"q\"/}"}}},
        {"a\r\nb\tc", {{TOKEN_WORD, "a"}, {TOKEN_NEWLINE, ""}, {TOKEN_WORD, "b"}, {TOKEN_WORD, "c"}}},
        {"\"open\nx", {{TOKEN_STRING, "open"}, {TOKEN_NEWLINE, ""}, {TOKEN_WORD, "x"}}},
        {"\"\"x", {{TOKEN_STRING, ""}, {TOKEN_WORD, "x"}}},
        // comments are tokens of their own
        {"// note {\nx", {{TOKEN_COMMENT, "// note {"}, {TOKEN_NEWLINE, ""}, {TOKEN_WORD, "x"}}},
        {"/* a\n} */ y", {{TOKEN_COMMENT, "/* a\n} */"}, {TOKEN_WORD, "y"}}},
        {"/*/z", {{TOKEN_COMMENT, "/*/"}, {TOKEN_WORD, "z"}}},
        {"/ abc\ndef */ ghi", {{TOKEN_COMMENT, "/ abc\ndef */"}, {TOKEN_WORD, "ghi"}}},
        {"/* never closed", {{TOKEN_COMMENT, "/* never closed"}}},
        // numbers and what only looks like one
        {"-12 3.5 1.01.3", {{TOKEN_INTEGER, "-12"}, {TOKEN_FLOAT, "3.5"}, {TOKEN_WORD, "1.01.3"}}},
        {"1e5 12ab 5_3 5-3 5{", {{TOKEN_WORD, "1e5"}, {TOKEN_WORD, "12ab"}, {TOKEN_WORD, "5_3"},
                                 {TOKEN_WORD, "5-3"}, {TOKEN_WORD, "5{"}}},
        {"0x1F - 7", {{TOKEN_INTEGER, "0x1F"}, {TOKEN_INTEGER, "-"}, {TOKEN_INTEGER, "7"}}},
        // a byte 4 ends the file, except inside a string, which it closes
        {std::string("a\x04" "b"), {{TOKEN_WORD, "a"}}},
        {std::string("\"ab\x04" "cd\" x"), {{TOKEN_STRING, "ab"}, {TOKEN_WORD, "cd\""}, {TOKEN_WORD, "x"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.tokens, All(c.content)) << c.content;
}

TEST_F(Tokenizer, NumberValues)
{
    // Trace: "0x10" sets the integer to 16 and leaves the float at 7. "-" keeps 16 and copies it
    // to the float. "2.5" changes only the float. "010" gives 8. "-0x1" and "3.x" are words that
    // change neither value. 4294967297 is 2^32+1 and wraps to 1.
    CTokenizer tokenizer(File("7 0x10 - 2.5 010 -0x1 3.x 4294967297"));
    const struct { TTokenType kind; int32_t integer; float value; } steps[] = {
        {TOKEN_INTEGER, 7, 7.0f},
        {TOKEN_INTEGER, 16, 7.0f},   // hexadecimal leaves the float value alone
        {TOKEN_INTEGER, 16, 16.0f},  // a lone minus keeps the integer and copies it
        {TOKEN_FLOAT, 16, 2.5f},
        {TOKEN_INTEGER, 8, 8.0f},    // a leading 0 reads as octal
        {TOKEN_WORD, 8, 8.0f},
        {TOKEN_WORD, 8, 8.0f},
        {TOKEN_INTEGER, 1, 1.0f},    // beyond 32 bits wraps
    };
    for (const auto& step : steps)
    {
        EXPECT_EQ(step.kind, tokenizer.NextToken()) << tokenizer.GetToken();
        EXPECT_EQ(step.integer, tokenizer.GetInteger()) << tokenizer.GetToken();
        EXPECT_FLOAT_EQ(step.value, tokenizer.GetFloat()) << tokenizer.GetToken();
    }
}

TEST_F(Tokenizer, VersionLineAndEnd)
{
    CTokenizer tokenizer(File("1.01.3\n"));
    EXPECT_FALSE(tokenizer.IsFailed());
    EXPECT_EQ(TOKEN_START, tokenizer.GetKind());
    EXPECT_EQ(TOKEN_WORD, tokenizer.NextToken());
    EXPECT_EQ("1.01.3", tokenizer.GetToken());
    EXPECT_EQ(TOKEN_END, tokenizer.NextToken());
    // Once at the end, NextToken keeps returning the end and the last token's text stays.
    EXPECT_EQ(TOKEN_END, tokenizer.NextToken());
    EXPECT_EQ("1.01.3", tokenizer.GetToken());
}

TEST_F(Tokenizer, EmptyFileAndLeadingByteFourEndAtOnce)
{
    for (const std::string& content : {std::string(), std::string("\x04" "abc")})
    {
        CTokenizer tokenizer(File(content));
        EXPECT_EQ(TOKEN_END, tokenizer.NextToken());
        EXPECT_EQ("", tokenizer.GetToken());
        // An empty file and a leading byte 4 both leave the look-ahead at 4.
        EXPECT_EQ(4, tokenizer.GetLookAhead());
    }
}

TEST_F(Tokenizer, LineNumbersCountLineFeedsAlreadyRead)
{
    CTokenizer first(File("\n\nabc"));
    // One line feed already read gives 2. Reading "abc" pulls in the second one, giving 3. In the
    // second file the line feed after "abc" is read as look-ahead, giving 4.
    EXPECT_EQ(2, first.GetLine());  // the first byte is read at once
    EXPECT_EQ(TOKEN_WORD, first.NextToken());
    EXPECT_EQ(3, first.GetLine());

    CTokenizer second(File("\n\nabc\nd"));
    EXPECT_EQ(TOKEN_WORD, second.NextToken());
    EXPECT_EQ(4, second.GetLine());
}

TEST_F(Tokenizer, FileThatDoesNotOpen)
{
    // With a file that does not open, every call returns at once; SkipBlock ends at the end rather
    // than looping.
    CTokenizer tokenizer(mDir / "missing.txt");
    EXPECT_TRUE(tokenizer.IsFailed());
    EXPECT_EQ("", tokenizer.GetFileName());
    EXPECT_EQ(TOKEN_END, tokenizer.NextToken());
    EXPECT_EQ("", tokenizer.GetToken());
    EXPECT_FALSE(tokenizer.SkipTo("x"));
    tokenizer.SkipBlock();
    EXPECT_EQ(TOKEN_END, tokenizer.GetKind());
}

TEST_F(Tokenizer, RewindStartsAgain)
{
    const std::string path = File("\nalpha beta");
    CTokenizer tokenizer(path);
    EXPECT_EQ(path, tokenizer.GetFileName());
    tokenizer.NextToken();
    tokenizer.NextToken();
    EXPECT_EQ("beta", tokenizer.GetToken());
    tokenizer.Rewind();
    EXPECT_EQ(TOKEN_START, tokenizer.GetKind());
    // Rewind reads the first byte again at once, and that byte is a line feed, so the line is 2
    // again.
    EXPECT_EQ(2, tokenizer.GetLine());
    tokenizer.NextToken();
    EXPECT_EQ("alpha", tokenizer.GetToken());
}

TEST_F(Tokenizer, SkipToAWord)
{
    CTokenizer tokenizer(File("a \"b\" c\nd"));
    EXPECT_TRUE(tokenizer.SkipTo("c"));
    EXPECT_EQ("c", tokenizer.GetToken());
    // A current token that already matches counts without advancing.
    EXPECT_TRUE(tokenizer.SkipTo("c"));  // the current token counts without advancing
    // A failed search leaves the tokenizer at the end.
    EXPECT_FALSE(tokenizer.SkipTo("zz"));
    EXPECT_EQ(TOKEN_END, tokenizer.GetKind());
}

TEST_F(Tokenizer, SkipBlockCountsOnlyBraceTokens)
{
    // The braces inside the string and the comment do not count, and "c{" is a word, so the first
    // lone "}" after "b" closes the block.
    CTokenizer nested(File("{ a { b } \"}\" // }\n c{ } after"));
    nested.SkipBlock();
    EXPECT_EQ(TOKEN_PUNCTUATION, nested.GetKind());
    EXPECT_EQ("}", nested.GetToken());
    EXPECT_EQ(TOKEN_WORD, nested.NextToken());
    EXPECT_EQ("after", nested.GetToken());

    CTokenizer unclosed(File("{ a { b }"));
    // An unclosed block stops at the end.
    unclosed.SkipBlock();
    EXPECT_EQ(TOKEN_END, unclosed.GetKind());
}

TEST_F(Tokenizer, LongTokenIsCutWithoutLosingTheNext)
{
    const std::string longWord(5000, 'w');
    CTokenizer tokenizer(File(longWord + " \"" + longWord + "\" next"));
    EXPECT_EQ(TOKEN_WORD, tokenizer.NextToken());
    // A long token is cut to kMaxTokenLength and its rest is skipped, so "next" still reads whole.
    EXPECT_EQ(CTokenizer::kMaxTokenLength, tokenizer.GetToken().size());
    EXPECT_EQ(TOKEN_STRING, tokenizer.NextToken());
    EXPECT_EQ(CTokenizer::kMaxTokenLength, tokenizer.GetToken().size());
    EXPECT_EQ(TOKEN_WORD, tokenizer.NextToken());
    EXPECT_EQ("next", tokenizer.GetToken());
}

TEST_F(Tokenizer, ColourFromTheTokenText)
{
    // An upper-case X is accepted, "0x0000FG" gives black, and a leading # also works; alpha is
    // always 255.
    CTokenizer tokenizer(File("\"0X0000FF\" \"0x0000FG\" #FF8000"));
    tokenizer.NextToken();
    EXPECT_EQ(CColour8(0, 0, 255, 255), tokenizer.GetColour());
    tokenizer.NextToken();
    EXPECT_EQ(CColour8(0, 0, 0, 255), tokenizer.GetColour());
    tokenizer.NextToken();
    EXPECT_EQ(CColour8(255, 128, 0, 255), tokenizer.GetColour());
}

TEST_F(Tokenizer, BoolWords)
{
    // ON, true and TRUE read as true; off, yes and 1 read as false.
    CTokenizer tokenizer(File("ON true TRUE off yes 1"));
    const bool expected[] = {true, true, true, false, false, false};
    for (bool value : expected)
    {
        tokenizer.NextToken();
        EXPECT_EQ(value, tokenizer.GetBool()) << tokenizer.GetToken();
    }
}
