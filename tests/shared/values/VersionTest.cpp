// Text forms, parsing, ordering and decimal thresholds of CVersion.
#include "shared/values/Version.h"

#include <cstdlib>
#include <limits>

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

namespace
{
// One set of numbers and its two expected texts.
struct TextCase
{
    uint32_t major, minor, build;
    const char* full;
    const char* shortText;
};

struct VersionParseCase
{
    const char* text;
    uint32_t major, minor, build; // what is stored afterwards
    // Whether Parse must throw boost::bad_lexical_cast.
    bool throws;
};

void ExpectNumbers(const CVersion& v, uint32_t major, uint32_t minor, uint32_t build)
{
    EXPECT_EQ(major, v.major);
    EXPECT_EQ(minor, v.minor);
    EXPECT_EQ(build, v.build);
}
}

TEST(Version, DefaultIsZero)
{
    const CVersion v;
    ExpectNumbers(v, 0, 0, 0);
    // The minor is padded to two digits even at zero.
    EXPECT_EQ("0.00.0", v.ToString());
}

// ToString prints the major, the minor padded to at least two digits, and the build; ToShortString
// drops the build. Wider minors and the largest uint32_t are printed in full.
TEST(Version, TextForms)
{
    const TextCase cases[] = {
        {1, 1, 3, "1.01.3", "1.01"},
        {2, 123, 0, "2.123.0", "2.123"},
        {1, 9, 4, "1.09.4", "1.09"},
        {0, 0, 0, "0.00.0", "0.00"},
        {10, 10, 10, "10.10.10", "10.10"},
        {4294967295u, 4294967295u, 4294967295u, "4294967295.4294967295.4294967295",
            "4294967295.4294967295"},
    };
    for (const TextCase& c : cases)
    {
        const CVersion v(c.major, c.minor, c.build);
        EXPECT_EQ(c.full, v.ToString());
        EXPECT_EQ(c.shortText, v.ToShortString());
    }
}

TEST(Version, ParseTable)
{
    const VersionParseCase cases[] = {
        {"1.01.3", 1, 1, 3, false},
        {"", 0, 0, 0, false},
        {"1.2", 1, 2, 2, false},   // the build is read from the minor's text
        {"7", 7, 7, 7, false},
        {"01.002.0003", 1, 2, 3, false},
        {"+1.+2.+3", 1, 2, 3, false},
        {"-1.0.0", 4294967295u, 0, 0, false},
        {"4294967295.0.4294967295", 4294967295u, 0, 4294967295u, false},
        // Failures keep what was stored before the failing number.
        {"1.2.3.4", 1, 2, 0, true},
        {"1..3", 1, 0, 0, true},
        {"1.2.", 1, 2, 0, true},
        {".", 0, 0, 0, true},
        {"a.1.1", 0, 0, 0, true},
        {"1.x.3", 1, 0, 0, true},
        {" 1.2.3", 0, 0, 0, true},
        {"1.2.3 ", 1, 2, 0, true},
        {"1.2.3\n", 1, 2, 0, true},
        {"0x1.2.3", 0, 0, 0, true},
        {"4294967296.1.1", 0, 0, 0, true},
        {"1.5e2.0", 1, 0, 0, true},
    };
    for (const VersionParseCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        CVersion v(9, 9, 9); // Parse starts from 0.0.0
        if (c.throws)
            EXPECT_THROW(v.Parse(c.text), boost::bad_lexical_cast);
        else
            EXPECT_NO_THROW(v.Parse(c.text));
        // Checked after a throw too, to pin down what a failed Parse leaves.
        ExpectNumbers(v, c.major, c.minor, c.build);
    }
}

// The text constructor parses the same way and lets the exception through.
TEST(Version, TextConstructor)
{
    EXPECT_EQ("1.01.3", CVersion("1.01.3").ToString());
    EXPECT_EQ(CVersion(0, 0, 0), CVersion(""));
    EXPECT_THROW(CVersion("1.2.3.4"), boost::bad_lexical_cast);
    EXPECT_THROW(CVersion("abc"), boost::bad_lexical_cast);
}

// ToString's padded minor reads back as the same number, so text and version convert back and
// forth unchanged.
TEST(Version, TextRoundTrip)
{
    const CVersion versions[] = {{1, 1, 3}, {0, 0, 0}, {3, 99, 12}, {2, 123, 7}};
    for (const CVersion& v : versions)
        EXPECT_EQ(v, CVersion(v.ToString())) << v.ToString();
}

// Each entry of others differs from a in just one number, so == must compare all three.
TEST(Version, Equality)
{
    const CVersion a(1, 2, 3);
    EXPECT_TRUE(a == CVersion(1, 2, 3));
    EXPECT_FALSE(a != CVersion(1, 2, 3));
    const CVersion others[] = {{0, 2, 3}, {1, 0, 3}, {1, 2, 0}};
    for (const CVersion& b : others)
    {
        EXPECT_FALSE(a == b) << b.ToString();
        EXPECT_TRUE(a != b) << b.ToString();
    }
}

// <= compares the major, then the minor, then the build, each as a number: 1.2.0 is newer than
// 1.1.9, and the largest major outweighs any minor or build.
TEST(Version, OlderOrEqual)
{
    struct Case
    {
        CVersion a, b;
        bool olderOrEqual;
    };
    const Case cases[] = {
        {{1, 1, 3}, {1, 1, 3}, true},
        {{1, 2, 0}, {1, 1, 9}, false},
        {{0, 99, 9}, {1, 0, 0}, true},
        {{1, 1, 2}, {1, 1, 3}, true},
        {{1, 1, 4}, {1, 1, 3}, false},
        {{2, 0, 0}, {1, 99, 99}, false},
        {{1, 0, 99}, {1, 1, 0}, true},
        {{0, 0, 0}, {0, 0, 0}, true},
        {{4294967295u, 0, 0}, {0, 4294967295u, 4294967295u}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.olderOrEqual, c.a <= c.b) << c.a.ToString() << " <= " << c.b.ToString();
}

// IsAbove and IsAtLeast weigh major + minor / 100 against x and ignore the build, so 1.110 counts
// as 2.1. A version equals the decimal written the same way: it is at least that value but not
// above it. NaN and +∞ make both checks false; -∞ makes both true.
TEST(Version, DecimalThresholds)
{
    struct Case
    {
        CVersion v;
        double x;
        bool above, atLeast;
    };
    const Case cases[] = {
        {{1, 11, 0}, 1.11, false, true},
        {{1, 11, 999}, 1.11, false, true}, // the build plays no part
        {{1, 12, 0}, 1.11, true, true},
        {{2, 0, 0}, 1.11, true, true},
        {{1, 110, 0}, 1.11, true, true}, // 1 + 110/100 = 2.1
        {{1, 10, 0}, 1.09, true, true},
        {{1, 8, 9}, 1.09, false, false},
        {{1, 9, 0}, 1.09, false, true},
        {{0, 99, 0}, 1.0, false, false},
        {{1, 0, 0}, 1.0, false, true},
        {{0, 0, 0}, 0.0, false, true},
        {{0, 0, 0}, -0.01, true, true},
        {{4294967295u, 99, 0}, 4294967295.99, false, true},
        {{4294967295u, 99, 0}, 4294967295.98, true, true},
        {{1, 0, 0}, std::numeric_limits<double>::quiet_NaN(), false, false},
        {{1, 0, 0}, std::numeric_limits<double>::infinity(), false, false},
        {{0, 0, 0}, -std::numeric_limits<double>::infinity(), true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.v.ToString() + " against " + std::to_string(c.x));
        EXPECT_EQ(c.above, c.v.IsAbove(c.x));
        EXPECT_EQ(c.atLeast, c.v.IsAtLeast(c.x));
    }
}

// Every version of the form a.bb equals the threshold written the same way:
// never above it, always at least it, and above the hundredth below it.
TEST(Version, EveryHundredthMeetsItsOwnThreshold)
{
    // Walks 0.00 to 3.99, reading each threshold from the short text with strtod, so x is exactly
    // the double that the text converts to.
    for (uint32_t major = 0; major < 4; ++major)
        for (uint32_t minor = 0; minor < 100; ++minor)
        {
            const CVersion v(major, minor, 0);
            const double x = std::strtod(v.ToShortString().c_str(), nullptr);
            SCOPED_TRACE(v.ToShortString());
            EXPECT_FALSE(v.IsAbove(x));
            EXPECT_TRUE(v.IsAtLeast(x));
            // The next hundredth up must already be out of reach.
            EXPECT_FALSE(v.IsAtLeast(x + 0.01));
            // Minor 0 has no lower neighbour within its major.
            if (minor > 0)
            {
                const CVersion below(major, minor - 1, 0);
                EXPECT_TRUE(v.IsAbove(std::strtod(below.ToShortString().c_str(), nullptr)));
            }
        }
}
