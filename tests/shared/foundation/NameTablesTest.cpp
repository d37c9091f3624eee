// Month and merge-mode names, and their reverse look-ups.
#include "shared/foundation/MergeMode.h"
#include "shared/foundation/names/Month.h"

#include <gtest/gtest.h>

TEST(MonthName, TableAndOutOfRange)
{
    // Month 0 is "Don't care", 1 to 12 are the months and 13 is "Unknown"; 14 and -1 lie outside
    // and print empty.
    const struct { int month; const char* name; } cases[] = {
        {0, "Don't care"}, {1, "January"}, {5, "May"}, {12, "December"},
        {13, "Unknown"}, {14, ""}, {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(c.name, GetMonthName(static_cast<TMonth>(c.month))) << c.month;
}

// Case is ignored, but the whole name must match: "Janu" matches nothing and gives MONTH_UNKNOWN,
// the same as "Unknown" itself.
TEST(MonthName, FromNameIgnoresCase)
{
    EXPECT_EQ(MONTH_DECEMBER, GetMonthFromName("DECEMBER"));
    EXPECT_EQ(MONTH_DONT_CARE, GetMonthFromName("don't care"));
    EXPECT_EQ(MONTH_UNKNOWN, GetMonthFromName("Unknown"));
    EXPECT_EQ(MONTH_UNKNOWN, GetMonthFromName("Janu"));
}

TEST(MergeModeName, TableAndFallback)
{
    EXPECT_EQ("HTP", GetMergeModeName(MERGE_HTP));
    EXPECT_EQ("LTP", GetMergeModeName(MERGE_LTP));
    EXPECT_EQ("HTP Byte", GetMergeModeName(MERGE_HTP_BYTE));
    EXPECT_EQ("Unknown", GetMergeModeName(MERGE_UNKNOWN));
    // Unlike months, a merge mode outside the table, here 7, prints "HTP" rather than an empty
    // string.
    EXPECT_EQ("HTP", GetMergeModeName(static_cast<TMergeMode>(7)));
    // The reverse look-up ignores case here as well.
    EXPECT_EQ(MERGE_HTP_BYTE, GetMergeModeFromName("htp byte"));
    EXPECT_EQ(MERGE_UNKNOWN, GetMergeModeFromName("Unknown"));
}
