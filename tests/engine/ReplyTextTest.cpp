// Number readers of unit replies: formatted-input results without undefined overflow.
#include "engine/ReplyText.h"

#include <gtest/gtest.h>

// Each reader starts from a value that no row expects it to produce (99, 5, 2.0), so a failed read
// is seen to leave the value untouched.
TEST(ReplyText, ReadersTakeTheLeadingNumberAndKeepTheValueOnFailure)
{
    const struct
    {
        const char* text;
        bool read;
        std::uint32_t asUnsigned;
    } unsignedCases[] = {
        {"42", true, 42u},
        {"  7 rest", true, 7u},
        {"4294967295", true, 4294967295u},
        {"4294967296", true, 4294967295u},
        {"99999999999999999999999", true, 4294967295u},
        {"x5", false, 99u},
        {"", false, 99u},
        // A count has no sign: "-1" must not wrap into 4294967295, nor "+5" pass for a count a
        // unit gave.
        {"-1", false, 99u},
        {" -1", false, 99u},
        {"-0", false, 99u},
        {"+5", false, 99u},
        {"-99999999999999999999999", false, 99u},
    };
    for (const auto& c : unsignedCases)
    {
        // Reset for each row, so every case is checked against the same starting value.
        std::uint32_t value = 99u;
        EXPECT_EQ(c.read, ReadUnsigned(c.text, value)) << c.text;
        EXPECT_EQ(c.asUnsigned, value) << c.text;
    }

    const struct
    {
        const char* text;
        bool read;
        std::int32_t asInteger;
    } integerCases[] = {
        {"-12", true, -12}, {"0x10", true, 16}, {"010", true, 8}, {"4294967295", true, -1}, {"z", false, 5},
    };
    for (const auto& c : integerCases)
    {
        // The rows show that the base is taken from the prefix ("0x10" gives 16, "010" gives 8),
        // and that "4294967295" reads as -1.
        std::int32_t value = 5;
        EXPECT_EQ(c.read, ReadInteger(c.text, value)) << c.text;
        EXPECT_EQ(c.asInteger, value) << c.text;
    }

    // The first read replaces 2.0 with 0.5; every later read is expected to fail and leave 0.5 in
    // place.
    float fraction = 2.0f;
    EXPECT_TRUE(ReadFloat("0.5 done", fraction));
    EXPECT_EQ(0.5f, fraction);
    EXPECT_FALSE(ReadFloat("none", fraction));
    EXPECT_EQ(0.5f, fraction);
    // NaN, infinities and values beyond the float range, such as 1e39, are all rejected rather
    // than stored.
    for (const char* text : {"nan", "-NaN", "inf", "-Infinity", "1e39"})
    {
        EXPECT_FALSE(ReadFloat(text, fraction)) << text;
        EXPECT_EQ(0.5f, fraction) << text;
    }
}
