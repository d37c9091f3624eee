// Steady millisecond source: never goes back and moves on.
#include "shared/foundation/SteadyClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(SteadyClock, NeverGoesBackAndAdvances)
{
    const int64_t start = GetSteadyMilliseconds();
    int64_t previous = start;
    // A 30-second limit ends the wait if the clock never moves, so the test fails on the final
    // check instead of hanging.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (previous == start && std::chrono::steady_clock::now() < end)
    {
        const int64_t now = GetSteadyMilliseconds();
        ASSERT_GE(now, previous);
        previous = now;
        // Sleeping between reads lets the millisecond count tick within a few rounds.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_GT(previous, start);
}
