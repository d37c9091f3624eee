// Wall clock updated and read by several threads while another thread flushes it.
#include "shared/foundation/Clock.h"
#include "shared/foundation/names/Notify.h"
#include "shared/foundation/Observer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{

// Counts the notifications one Flush delivers and keeps whether every code seen so far was
// NOTIFY_UNKNOWN. Only the flusher thread touches it, so the plain fields need no atomics.
class CCounter : public CObserver
{
public:
    void Update(CSubject*, int code) override
    {
        ++mInFlush;
        mOnlyUnknown = mOnlyUnknown && code == NOTIFY_UNKNOWN;
    }
    int mInFlush = 0;
    bool mOnlyUnknown = true;
};

} // namespace

TEST(ClockThreaded, UpdatesAndReadsFromSeveralThreadsWhileFlushing)
{
    CClock clock;
    std::atomic<bool> running(true);
    std::atomic<bool> atMostOncePerFlush(true);
    std::atomic<int> heard(0);
    std::atomic<bool> onlyUnknown(true);
    // Only this thread observes and flushes. Each pass resets the count, so a Flush that notifies
    // twice clears atMostOncePerFlush.
    std::thread flusher([&] {
        CCounter counter;
        counter.Observe(&clock);
        do
        {
            counter.mInFlush = 0;
            clock.Flush();
            atMostOncePerFlush = atMostOncePerFlush && counter.mInFlush <= 1;
            heard += counter.mInFlush;
            std::this_thread::yield();
        } while (running);
        // The writers have stopped by now, so this last Flush delivers any change made after the
        // loop's final pass. That change still counts towards heard.
        counter.mInFlush = 0;
        clock.Flush();
        heard += counter.mInFlush;
        onlyUnknown = counter.mOnlyUnknown;
        counter.Unobserve(&clock);
    });

    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
    {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i)
            {
                clock.Update();
            }
        });
    }
    for (int t = 0; t < 2; ++t)
    {
        threads.emplace_back([&] {
            // Copies the clock while the other threads update it, then reads date, time and
            // difference from that copy.
            CClock stamp;
            for (int i = 0; i < 2000; ++i)
            {
                stamp = clock;
                (void)clock.GetDate();
                (void)clock.GetTime();
                (void)clock.MillisecondsSince(stamp);
            }
        });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    // Set only after every updating and reading thread has joined, so the flusher's final Flush
    // comes after the last Update.
    running = false;
    flusher.join();

    EXPECT_TRUE(atMostOncePerFlush);
    EXPECT_TRUE(onlyUnknown);
    EXPECT_GE(heard.load(), 1);
}
