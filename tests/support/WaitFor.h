// Waiting in tests: a condition polled until it holds, with a generous deadline; no test asserts how long it took.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// How long a test waits for a condition before it gives up.
const std::chrono::seconds kWaitDeadline(60);

// Polls the condition until it holds; false when the deadline passed first.
inline bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds deadline = kWaitDeadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Waits for the flag to be set; false when the deadline passed first.
inline bool WaitFor(const std::atomic<bool>& flag, std::chrono::milliseconds deadline = kWaitDeadline)
{
    return WaitFor([&flag] { return flag.load(); }, deadline);
}
