// A thread that calls a function at a fixed period on the monotonic clock until it is stopped.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Sleeps until the next call is due, so an idle program wakes once per period
// and no more. A thread that falls behind (suspended, overloaded) goes on from
// the late call instead of catching up with a burst.
class CTickThread
{
public:
    CTickThread() = default;
    ~CTickThread();
    CTickThread(const CTickThread&) = delete;
    CTickThread& operator=(const CTickThread&) = delete;

    // Calls tick at once and then every period (at least 1 ms) on a thread named
    // name; a running thread is stopped first. Throws std::system_error when
    // no thread can be started.
    void Start(std::chrono::milliseconds period, std::function<void()> tick, const char* name);
    // Wakes the thread and waits for it to end; no call starts after this
    // returns. Does nothing without a running thread. Not from the tick itself.
    void Stop();
    bool IsRunning() const;

private:
    void Run(std::chrono::milliseconds period, const std::function<void()>& tick);

    std::mutex mMutex;
    std::condition_variable mWake;
    bool mStopping = false;
    std::thread mThread;
};
