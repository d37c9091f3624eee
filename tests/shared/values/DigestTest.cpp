// Digests: zero by default, text form and reading it back without throwing.
#include "shared/values/Digest.h"

#include <gtest/gtest.h>

// Words are set in order from w0 to w4, and w0 appears first in the text form.
static CDigest MakeDigest(std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4)
{
    CDigest digest;
    const std::uint32_t words[] = { w0, w1, w2, w3, w4 };
    for (unsigned i = 0; i < CDigest::kWordCount; ++i)
    {
        digest.SetWord(i, words[i]);
    }
    return digest;
}

TEST(Digest, DefaultIsAllZeros)
{
    const CDigest digest;
    for (unsigned i = 0; i < CDigest::kWordCount; ++i)
    {
        EXPECT_EQ(0u, digest.GetWord(i));
    }
    EXPECT_EQ(std::string(40, '0'), digest.ToString());
    EXPECT_EQ(CDigest(), digest);
}

// Index 5 lies past the last word, so SetWord ignores it, GetWord reports 0 and the digest stays
// equal to the default.
TEST(Digest, WordsOutsideTheDigestAreIgnored)
{
    CDigest digest;
    digest.SetWord(5, 7);
    EXPECT_EQ(0u, digest.GetWord(5));
    EXPECT_EQ(CDigest(), digest);
}

TEST(Digest, EqualityComparesEveryWord)
{
    const CDigest base = MakeDigest(1, 2, 3, 4, 5);
    EXPECT_TRUE(base == MakeDigest(1, 2, 3, 4, 5));
    // Flips the top bit of one word at a time, so every word must take part in both == and !=.
    for (unsigned i = 0; i < CDigest::kWordCount; ++i)
    {
        CDigest other = base;
        other.SetWord(i, base.GetWord(i) ^ 0x80000000u);
        EXPECT_TRUE(base != other) << i;
        EXPECT_FALSE(base == other) << i;
    }
}

TEST(Digest, TextRoundTrip)
{
    struct Case { CDigest digest; const char* text; };
    // ToString prints each word as eight uppercase, zero-padded hex digits, word 0 first.
    // FromString must read that text back to the same words.
    const Case cases[] = {
        { MakeDigest(1, 2, 3, 4, 255), "00000001000000020000000300000004000000FF" },
        { MakeDigest(0xDA39A3EE, 0x5E6B4B0D, 0x3255BFEF, 0x95601890, 0xAFD80709), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709" },
        { MakeDigest(0xFFFFFFFF, 0, 0xFFFFFFFF, 0, 0x89ABCDEF), "FFFFFFFF00000000FFFFFFFF0000000089ABCDEF" },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.text, c.digest.ToString());
        CDigest read;
        EXPECT_TRUE(read.FromString(c.text));
        EXPECT_EQ(c.digest, read) << c.text;
    }
}

TEST(Digest, FromStringReadsEitherCaseAndIgnoresTheTail)
{
    CDigest read;
    // Lowercase hex is accepted, and any text after the forty digits is ignored.
    EXPECT_TRUE(read.FromString("da39a3ee5e6b4b0d3255bfef95601890afd80709 and more"));
    EXPECT_EQ(MakeDigest(0xDA39A3EE, 0x5E6B4B0D, 0x3255BFEF, 0x95601890, 0xAFD80709), read);
}

TEST(Digest, FromStringOfBadTextKeepsUnreadWordsAndReportsFailure)
{
    const CDigest before = MakeDigest(11, 12, 13, 14, 15);
    struct Case { const char* text; CDigest expected; };
    // FromString reads eight hex digits per word from the left. It stops at the first word that is
    // short or holds a non-hex character, such as X or a space, and returns false. Words already
    // read keep their new values; that word and every later one stay unchanged.
    const Case cases[] = {
        { "", before },
        { "0000000", before },
        { "00000001", MakeDigest(1, 12, 13, 14, 15) },
        { "0000000100000002000", MakeDigest(1, 2, 13, 14, 15) },
        { "000000010000000200000003000000040000000", MakeDigest(1, 2, 3, 4, 15) },
        { "00000001XYZ0000200000003000000040000000F", MakeDigest(1, 12, 13, 14, 15) },
        { "00000001 0000002000000030000000400000005", MakeDigest(1, 12, 13, 14, 15) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        CDigest read = before;
        bool complete = true;
        // Bad text must be reported through the return value, never by an exception.
        EXPECT_NO_THROW(complete = read.FromString(c.text));
        EXPECT_FALSE(complete);
        EXPECT_EQ(c.expected, read);
    }
}
