// The quit signal watch: its action runs once, on its own thread, on the first quit signal, while
// the thread that caught it is busy; a second Ctrl+C then ends the process as before.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/QuitSignals.h"
#include "support/WaitFor.h"

namespace
{
// Each case runs in a child process (signals and their flag are the process's): status 0 or the
// second signal's 128 + signal means every check held, another status names the check that failed.
TEST(QuitSignalWatch, ActsOnceOnTheFirstSignalOnItsOwnThread)
{
    // The child runs the test again from its start: no fork of a process with threads.
    const std::string style = ::testing::FLAGS_gtest_death_test_style;
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // Stopped before any signal: no action. Then a signal while the main thread only waits.
    EXPECT_EXIT(
        {
            InstallQuitSignals();
            std::atomic<int> calls{0};
            {
                CQuitSignalWatch idle([&calls](int) { ++calls; });
            }
            if (calls != 0)
                ::_exit(1);
            std::atomic<int> seen{0};
            std::atomic<bool> otherThread{false};
            const std::thread::id main = std::this_thread::get_id();
            CQuitSignalWatch watch([&](int signal) {
                seen = signal;
                otherThread = std::this_thread::get_id() != main;
                ++calls;
            });
            ::raise(SIGHUP);
            if (!WaitFor([&calls] { return calls.load() == 1; }))
                ::_exit(2);
            if (seen != SIGHUP || !otherThread)
                ::_exit(3);
            // The action has run: a second Ctrl+C ends the process at once.
            ::raise(SIGINT);
            ::_exit(4);
        },
        ::testing::ExitedWithCode(128 + SIGINT), "");
    // A signal caught before the watch started is acted on at once.
    EXPECT_EXIT(
        {
            InstallQuitSignals();
            ::raise(SIGTERM);
            std::atomic<int> seen{0};
            CQuitSignalWatch watch([&seen](int signal) { seen = signal; });
            ::_exit(WaitFor([&seen] { return seen.load() == SIGTERM; }) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    ::testing::FLAGS_gtest_death_test_style = style;
}
}  // namespace
