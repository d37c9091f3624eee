// Mutex cells are recursive: the owning thread re-locks, other threads wait for the last unlock.
#include "shared/foundation/Lock.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{

class LockThreaded : public ::testing::Test
{
protected:
    void TearDown() override { DestroyMutexCell(mCell); }
    CMutexCell* mCell = CreateMutexCell();
};

} // namespace

TEST_F(LockThreaded, OwningThreadLocksAgainWithoutBlocking)
{
    std::atomic<bool> done(false);
    std::thread worker([&] {
        CLock outer(mCell);
        CLock middle(mCell);
        {
            CLock inner(mCell);
        }
        CLock again(mCell);
        done = true;
    });
    if (!WaitFor(done))
    {
        // A mutex that is not recursive dead-locks the worker for good.
        worker.detach();
        FAIL() << "re-locking by the owning thread blocked";
    }
    worker.join();
}

TEST_F(LockThreaded, OtherThreadsWaitForTheOutermostUnlock)
{
    std::atomic<bool> innerReleased(false);
    std::atomic<bool> outerReleased(false);
    std::atomic<bool> sawOuterReleased(false);
    std::thread owner([&] {
        CLock outer(mCell);
        {
            CLock inner(mCell);
        }
        innerReleased = true;
        // Give the other thread time to try while only the outer lock is held.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        outerReleased = true;
    });
    std::thread other([&] {
        WaitFor(innerReleased);
        CLock lock(mCell);
        sawOuterReleased = outerReleased.load();
    });
    owner.join();
    other.join();
    EXPECT_TRUE(sawOuterReleased);
}

TEST_F(LockThreaded, NestedLocksKeepMutualExclusion)
{
    const int kThreads = 4;
    const int kRounds = 20000;
    long counter = 0; // guarded by the cell only
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i)
            {
                CLock outer(mCell);
                const long seen = counter;
                {
                    CLock inner(mCell);
                    counter = seen + 1;
                }
            }
        });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(counter, long(kThreads) * kRounds);
}
