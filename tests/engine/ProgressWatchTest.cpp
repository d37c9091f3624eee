// The progress watch of a backup or restore: it ends a work that makes no progress for the stall
// time, and one that makes progress too slowly to end within the time its size allows.
#include "engine/ProgressWatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
struct CStep
{
    std::int64_t atMs;
    std::size_t progress;
    std::size_t items;
    CProgressWatch::TVerdict verdict;
};

// Begins at 1000 ms with no progress and 10 items (a limit of kBaseMs + 10 kItemMs), then watches
// each step in turn.
void Check(const std::vector<CStep>& steps)
{
    CProgressWatch watch;
    watch.Begin(1000, 0, 10);
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(watch.Watch(steps[i].atMs, steps[i].progress, steps[i].items), steps[i].verdict);
    }
}

constexpr std::int64_t kStall = CProgressLimits::kStallMs;
constexpr std::int64_t kItem = CProgressLimits::kItemMs;
constexpr std::int64_t kLimit = CProgressLimits::kBaseMs + 10 * kItem;
}

TEST(ProgressWatchTest, AWorkEndsAfterTheStallTimeWithoutProgressOrOnceItOutlivesItsSize)
{
    const CProgressWatch::TVerdict going = CProgressWatch::WATCH_GOING;
    const CProgressWatch::TVerdict stalled = CProgressWatch::WATCH_STALLED;
    const CProgressWatch::TVerdict tooLong = CProgressWatch::WATCH_TOO_LONG;
    // Nothing read or confirmed: the stall time from the start, and not a millisecond less.
    Check({{1000 + kStall, 0, 10, going}, {1001 + kStall, 0, 10, stalled}});
    // Each step of progress starts the stall time afresh; answers that read nothing do not.
    Check({{1000 + kStall, 1, 10, going}, {1000 + 2 * kStall, 2, 10, going}, {1001 + 3 * kStall, 2, 10, stalled}});
    // Progress just within every stall time, too slow for the work's size: it ends at its limit.
    std::vector<CStep> slow;
    std::size_t progress = 0;
    for (std::int64_t at = 1000 + kStall; at <= 1000 + kLimit; at += kStall)
    {
        slow.push_back(CStep{at, ++progress, 10, going});
    }
    slow.push_back(CStep{1001 + kLimit, ++progress, 10, tooLong});
    Check(slow);
    // Items taken up later lengthen the limit, and fewer items reported never shorten it.
    Check({{1001 + kLimit, 1, 11, going},
           {1000 + kLimit + kItem, 2, 5, going},
           {1001 + kLimit + kItem, 3, 11, tooLong}});
    // A clock that steps back starts both times afresh from there.
    Check({{500, 0, 10, going}, {500 + kStall, 0, 10, going}, {501 + kStall, 0, 10, stalled}});
}

TEST(ProgressWatchTest, LengthsAreTheOperatorsWords)
{
    const struct
    {
        std::int64_t ms;
        const char* text;
    } cases[] = {
        {1, "1 second"},           {30000, "30 seconds"},       {119000, "119 seconds"},
        {119001, "2 minutes"},     {149000, "2 minutes"},       {150000, "3 minutes"},
        {7140000, "119 minutes"},  {7170000, "2 hours"},        {7260000, "2 hours and 1 minute"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CProgressWatch::DescribeMs(c.ms), c.text) << c.ms;
    }
}
