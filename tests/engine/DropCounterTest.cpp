// Tests of the counted, rate-limited log lines: first at once, then one a period, a final count.
#include "engine/DropCounter.h"

#include <gtest/gtest.h>

TEST(DropCounterTest, OneLineAPeriodAndTheRestOnFlush)
{
    CDropCounter counter("datagrams ignored", 1000);
    EXPECT_FALSE(counter.Count("a", 5000).empty());
    EXPECT_TRUE(counter.Count("b", 5500).empty());
    EXPECT_TRUE(counter.Count("c", 5999).empty());
    const std::string line = counter.Count("d", 6000);
    EXPECT_NE(line.find("3 datagrams ignored"), std::string::npos) << line;
    EXPECT_TRUE(counter.Count("e", 6100).empty());
    EXPECT_NE(counter.Flush().find("1 datagrams ignored"), std::string::npos);
    EXPECT_TRUE(counter.Flush().empty());
    EXPECT_EQ(counter.GetTotal(), 5u);
}

// A clock that steps back does not silence the counter until it has caught up again.
TEST(DropCounterTest, AClockSteppingBackStartsAFreshPeriod)
{
    CDropCounter counter("datagrams ignored", 60000);
    EXPECT_FALSE(counter.Count("a", 3600000).empty());
    EXPECT_TRUE(counter.Count("b", 3600001).empty());
    EXPECT_FALSE(counter.Count("c", 10).empty()) << "an hour back";
    EXPECT_TRUE(counter.Count("d", 20).empty()) << "and the period counts from there";
    EXPECT_FALSE(counter.Count("e", 60010).empty());
}
