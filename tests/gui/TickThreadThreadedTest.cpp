// The tick thread: ticks arrive, stop ends them at once and waits, a restart and the screen's tick events.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "GuiTestSupport.h"
#include "gui/Screen.h"
#include "gui/TickThread.h"

using namespace guitest;

namespace {

// Polls until the condition holds; false after a generous deadline.
bool WaitUntil(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

int CountTicks(const std::vector<SDL_Event>& events)
{
    int ticks = 0;
    for (const SDL_Event& event : events)
        if (event.type == SDL_USEREVENT && event.user.code == USEREVENT_TICK)
            ++ticks;
    return ticks;
}

}  // namespace

TEST(TickThreadThreadedTest, TicksArriveAndStopEndsThem)
{
    std::atomic<int> ticks{0};
    CTickThread thread;
    EXPECT_FALSE(thread.IsRunning());
    thread.Stop();  // nothing running: nothing happens

    thread.Start(std::chrono::milliseconds(2), [&ticks] { ++ticks; }, "tick-test");
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_TRUE(WaitUntil([&ticks] { return ticks.load() >= 5; }));
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
    const int atStop = ticks.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(atStop, ticks.load());

    // Started again, with a new function; a second Start replaces the running thread.
    std::atomic<int> others{0};
    thread.Start(std::chrono::milliseconds(1), [&ticks] { ++ticks; }, "tick-test");
    thread.Start(std::chrono::milliseconds(1), [&others] { ++others; }, "tick-test");
    EXPECT_TRUE(WaitUntil([&others] { return others.load() >= 3; }));
    const int firstAfterReplace = ticks.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(firstAfterReplace, ticks.load());
}

// The first tick comes at once; a long period does not hold up a stop: the
// sleeping thread is woken.
TEST(TickThreadThreadedTest, FirstTickAtOnceAndStopWakesASleepingThread)
{
    std::atomic<int> ticks{0};
    {
        CTickThread thread;
        thread.Start(std::chrono::hours(1), [&ticks] { ++ticks; }, "tick-test");
        EXPECT_TRUE(WaitUntil([&ticks] { return ticks.load() == 1; }));
        // The destructor stops it; the test would hang for an hour otherwise.
    }
    EXPECT_EQ(1, ticks.load());
}

// A stop asked for while a tick runs waits for that tick and starts no other. The period is
// long: a stop that comes late (a loaded machine) finds the thread waiting, never a second tick.
TEST(TickThreadThreadedTest, StopDuringATickWaitsForIt)
{
    std::atomic<bool> inTick{false};
    std::atomic<bool> release{false};
    std::atomic<bool> tickEnded{false};
    std::atomic<int> ticks{0};
    CTickThread thread;
    thread.Start(std::chrono::hours(1),
        [&] {
            ++ticks;
            inTick = true;
            while (!release.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            tickEnded = true;
        },
        "tick-test");
    ASSERT_TRUE(WaitUntil([&inTick] { return inTick.load(); }));
    std::atomic<bool> stopAsked{false};
    std::atomic<bool> stopped{false};
    bool tickEndedAtStop = false;
    std::thread stopper([&] {
        stopAsked = true;
        thread.Stop();
        tickEndedAtStop = tickEnded.load();
        stopped = true;
    });
    ASSERT_TRUE(WaitUntil([&stopAsked] { return stopAsked.load(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(stopped.load());
    release = true;
    stopper.join();
    EXPECT_TRUE(tickEndedAtStop);
    EXPECT_EQ(1, ticks.load());
}

// The screen's tick timer closes SDL's timer and pushes USEREVENT_TICK into
// SDL's queue until it is stopped, by StopTickTimer or by ShutdownVideo.
TEST(TickThreadThreadedTest, ScreenTimerPushesTickEventsUntilStopped)
{
    CSdlEvents events;
    ASSERT_TRUE(events.ok);
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_TIMER));
    int seen = 0;
    ASSERT_TRUE(StartTickTimer(1));
    EXPECT_TRUE(IsTickTimerRunning());
    EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_TIMER));
    EXPECT_TRUE(WaitUntil([&seen] {
        seen += CountTicks(CSdlEvents::TakeAll());
        return seen >= 3;
    }));
    StopTickTimer();
    EXPECT_FALSE(IsTickTimerRunning());
    CSdlEvents::Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(0, CountTicks(CSdlEvents::TakeAll()));

    ASSERT_TRUE(StartTickTimer(1));
    EXPECT_TRUE(WaitUntil([] { return CountTicks(CSdlEvents::TakeAll()) > 0; }));
    ShutdownVideo();
    EXPECT_FALSE(IsTickTimerRunning());
}
