// The fixed-period caller: a condition variable waited on until the next call is due or a stop.
#include "gui/TickThread.h"

#include <pthread.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Linux keeps 15 characters of a thread's name.
constexpr size_t kMaxThreadNameLength = 15;

}  // namespace

// Stopping before the members go away keeps the thread from running with a dangling this.
CTickThread::~CTickThread()
{
    Stop();
}

void CTickThread::Start(std::chrono::milliseconds period, std::function<void()> tick, const char* name)
{
    // Assigning to a std::thread that is still joinable calls std::terminate, so the old thread
    // must be joined first.
    Stop();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // This clears the flag the previous Stop left set; without it the new thread would return
        // at its first wait.
        mStopping = false;
    }
    // A zero or negative period would never advance due and would spin, so it is raised to 1 ms.
    const std::chrono::milliseconds checked = std::max(period, std::chrono::milliseconds(1));
    // pthread_setname_np refuses a longer name on Linux, so the name is cut rather than left
    // unset.
    const std::string shortName = std::string(name != nullptr ? name : "").substr(0, kMaxThreadNameLength);
    mThread = std::thread([this, checked, shortName, tick = std::move(tick)]() {
        if (!shortName.empty())
            pthread_setname_np(pthread_self(), shortName.c_str());
        Run(checked, tick);
    });
}

void CTickThread::Stop()
{
    if (!mThread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // The flag is set under the mutex so the waiter cannot test it and then sleep past the
        // notification.
        mStopping = true;
    }
    mWake.notify_all();
    mThread.join();
}

bool CTickThread::IsRunning() const
{
    return mThread.joinable();
}

void CTickThread::Run(std::chrono::milliseconds period, const std::function<void()>& tick)
{
    typedef std::chrono::steady_clock TClock;
    // due starts at now, so the first wait returns at once and the first tick runs without delay.
    TClock::time_point due = TClock::now();
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;)
    {
        // The predicate is checked under the lock before any sleep and after every wake-up, so
        // neither a stop set earlier nor a spurious wake-up is missed.
        if (mWake.wait_until(lock, due, [this] { return mStopping; }))
            return;
        // The lock is released during tick so Stop can set the flag meanwhile; Stop then blocks in
        // join until the tick returns.
        lock.unlock();
        if (tick)
            tick();
        lock.lock();
        if (mStopping)
            return;
        due += period;
        const TClock::time_point now = TClock::now();
        // Example: with a period of 100 ms and a tick that took 250 ms, due becomes t0+100, which
        // is already past, so the next call is set for t0+350.
        if (due <= now)
            due = now + period;
    }
}
