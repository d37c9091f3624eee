// Writing the key-value text format: indentation, value column, limits, and reading it back.
#include "shared/foundation/TextWriter.h"

#include <sstream>

#include <gtest/gtest.h>

#include "shared/foundation/Tokenizer.h"
#include "support/Files.h"
#include "support/TempDir.h"

static std::string Blanks(size_t count)
{
    return std::string(count, ' ');
}

class TextWriter : public ::testing::Test {
protected:
    // What the writer's lines read like in its file.
    std::string Written(const CTextWriter& writer)
    {
        EXPECT_TRUE(writer.Write());
        return ReadFile(writer.GetFileName());
    }

    CTempDir mDir;
    // mDir is declared first, so the folder exists before the writer gets its path.
    CTextWriter mWriter{mDir / "out.txt"};
};

TEST_F(TextWriter, ValueLinesReachTheValueColumn)
{
    mWriter.Indent();
    mWriter.AddValue("Speed", 5);
    mWriter.AddValue("Speed", true);
    // The value is above the int range and is written as an unsigned number.
    mWriter.AddValue("Speed", 4000000000u);
    mWriter.AddValue("Stage left", "Label");
    mWriter.AddValue(std::string("x"), std::string("Name"));
    // The float is written with six decimals.
    mWriter.AddValue(1.5f, "Gain");
    mWriter.Unindent();
    mWriter.AddValue("Off", false);
    mWriter.AddValue("Level", -3);
    EXPECT_EQ("    Speed" + Blanks(23) + "5\n" +
              "    Speed" + Blanks(19) + "\"True\"\n" +
              "    Speed" + Blanks(23) + "4000000000\n" +
              "    Label" + Blanks(23) + "\"Stage left\"\n" +
              "    Name" + Blanks(24) + "\"x\"\n" +
              "    Gain" + Blanks(24) + "1.500000\n" +
              "Off" + Blanks(25) + "\"False\"\n" +
              "Level" + Blanks(23) + "-3\n",
              Written(mWriter));
}

TEST_F(TextWriter, ColourCountsTheIndentation)
{
    mWriter.SetIndent(1);
    mWriter.AddValue("Colour", CColour8(0x12, 0xAB, 0x05, 0x40));
    // Colour also counts the indentation: 4+6+18=28. Alpha 0x40 is not written, and reading back
    // gives alpha 255.
    EXPECT_EQ("    Colour" + Blanks(18) + "\"0x12AB05\"\n", Written(mWriter));

    CTokenizer tokenizer(mWriter.GetFileName());
    tokenizer.NextToken();
    // The first token is the key; the second is the quoted colour string.
    tokenizer.NextToken();
    EXPECT_EQ(CColour8(0x12, 0xAB, 0x05, 255), tokenizer.GetColour());
}

TEST_F(TextWriter, SignatureBlock)
{
    mWriter.SetIndent(3);
    mWriter.AddSignature();
    // The signature ignores the indent of 3 and uses tabs of its own.
    EXPECT_EQ("signature\n{\n\tapplication\t\t\"Tarvo\"\n\tversion\t\t\t1.01\n\tbuild\t\t\t3\n}\n",
              Written(mWriter));

    // A reader passes over the whole block.
    CTokenizer tokenizer(mWriter.GetFileName());
    EXPECT_TRUE(tokenizer.SkipTo("signature"));
    // SkipBlock stops on the closing brace, and nothing follows it.
    tokenizer.SkipBlock();
    EXPECT_EQ("}", tokenizer.GetToken());
    EXPECT_EQ(TOKEN_END, tokenizer.NextToken());
}

TEST_F(TextWriter, KeyAtTheColumnGetsNoFiller)
{
    // A 28-character key already reaches the column, so every value follows it with no blank in
    // between.
    const std::string key(28, 'k');
    mWriter.AddValue(key, 1);
    mWriter.AddValue(key, 1u);
    mWriter.AddValue(2.0f, key);
    mWriter.AddValue("t", key.c_str());
    mWriter.AddValue(key, true);
    mWriter.AddValue(key, CColour8());
    mWriter.Indent();
    // 4 blanks plus 24 characters also reach column 28, so the bool gets no filler.
    mWriter.AddValue("Twenty-four characters..", false);
    EXPECT_EQ(key + "1\n" + key + "1\n" + key + "2.000000\n" + key + "\"t\"\n" + key + "\"True\"\n" + key + "\"0x000000\"\n" +
                  "    Twenty-four characters..\"False\"\n",
              Written(mWriter));
}

TEST_F(TextWriter, LongValueLinesAreCutAfterTheIndentation)
{
    mWriter.SetIndent(2);
    mWriter.AddValue(std::string(300, 'v'), std::string("Key"));
    mWriter.AddValue("Flag", true);
    std::istringstream lines(Written(mWriter));
    std::string first;
    std::getline(lines, first);
    // Leaving out the 8 blanks of indentation, the line keeps 3+25+1+226 = 255 characters, and the
    // closing quote is lost.
    EXPECT_EQ(Blanks(8) + "Key" + Blanks(25) + "\"" + std::string(226, 'v'), first);

    // The cut string ends at its line end; the next line reads as before.
    CTokenizer tokenizer(mWriter.GetFileName());
    // The unclosed string ends at the line end, as in the tokenizer's "\"open\nx" case, so "Flag"
    // is still read as a word.
    EXPECT_EQ(TOKEN_WORD, tokenizer.NextToken());
    EXPECT_EQ(TOKEN_STRING, tokenizer.NextToken());
    EXPECT_EQ(TOKEN_WORD, tokenizer.NextToken());
    EXPECT_EQ("Flag", tokenizer.GetToken());
}

TEST_F(TextWriter, IndentStaysWithinZeroToTwenty)
{
    // The indent stays between 0 and 20. Each level is 4 blanks, so 20 levels give 80.
    mWriter.Unindent();
    EXPECT_EQ(0u, mWriter.GetIndent());
    mWriter.SetIndent(25);
    EXPECT_EQ(20u, mWriter.GetIndent());
    mWriter.Indent();
    EXPECT_EQ(20u, mWriter.GetIndent());
    mWriter.AddLine("deep");
    mWriter.SetIndent(1);
    // Each << adds a separate line.
    mWriter << "a" << "b";
    mWriter.AddQuotedLine("q");
    EXPECT_EQ(Blanks(80) + "deep\n    a\n    b\n    \"q\"\n", Written(mWriter));
}

TEST_F(TextWriter, EveryWriteRewritesAllLines)
{
    mWriter.AddLine("a");
    mWriter.AddLine("b");
    // Write keeps the lines. Every call rewrites the whole file, so the later writes contain a and
    // b again.
    EXPECT_TRUE(mWriter.Write());
    EXPECT_EQ("a\nb\n", Written(mWriter));
    mWriter.AddLine("c");
    EXPECT_EQ("a\nb\nc\n", Written(mWriter));
}

TEST_F(TextWriter, WriteToAMissingFolderFails)
{
    CTextWriter writer(mDir / "missing/out.txt");
    writer.AddLine("a");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(writer.Write());
    ::testing::internal::GetCapturedStderr();
}

TEST_F(TextWriter, AssignmentTakesLinesNameAndIndent)
{
    CTextWriter other(mDir / "other.txt");
    other.SetIndent(3);
    other.AddLine("x");
    mWriter.AddLine("dropped");
    // Assignment replaces the lines, so "dropped" is gone, and indent 3 gives 12 blanks.
    mWriter = other;
    EXPECT_EQ(mDir / "other.txt", mWriter.GetFileName());
    EXPECT_EQ(3u, mWriter.GetIndent());
    EXPECT_EQ(Blanks(12) + "x\n", Written(mWriter));
}

TEST_F(TextWriter, WhatIsWrittenReadsBack)
{
    mWriter.AddLine("1.01.3");
    mWriter.AddLine("block");
    mWriter.AddLine("{");
    mWriter.Indent();
    mWriter.AddValue("Stage, left", "Label");
    mWriter.AddValue("Count", 12);
    mWriter.AddValue(0.25f, "Gain");
    mWriter.AddValue("Enabled", true);
    mWriter.Unindent();
    mWriter.AddLine("}");
    ASSERT_TRUE(mWriter.Write());

    CTokenizer tokenizer(mWriter.GetFileName());
    EXPECT_EQ(TOKEN_WORD, tokenizer.NextToken());
    EXPECT_EQ("1.01.3", tokenizer.GetToken());
    EXPECT_TRUE(tokenizer.SkipTo("{"));
    // The comma stays inside the string token, the bool reads back as the string True, and the
    // float keeps its six decimals.
    const struct { const char* key; TTokenType kind; const char* value; } lines[] = {
        {"Label", TOKEN_STRING, "Stage, left"},
        {"Count", TOKEN_INTEGER, "12"},
        {"Gain", TOKEN_FLOAT, "0.250000"},
        {"Enabled", TOKEN_STRING, "True"},
    };
    for (const auto& line : lines)
    {
        EXPECT_EQ(TOKEN_WORD, tokenizer.NextToken());
        EXPECT_EQ(line.key, tokenizer.GetToken());
        EXPECT_EQ(line.kind, tokenizer.NextToken());
        EXPECT_EQ(line.value, tokenizer.GetToken());
    }
    // After Rewind, SkipTo searches again from the first token.
    tokenizer.Rewind();
    EXPECT_TRUE(tokenizer.SkipTo("Count"));
    EXPECT_EQ(TOKEN_INTEGER, tokenizer.NextToken());
    EXPECT_EQ(12, tokenizer.GetInteger());
}
