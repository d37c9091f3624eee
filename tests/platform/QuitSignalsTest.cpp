// The quit signals: the first is caught for the quit path, a second Ctrl+C or kill ends the process at once.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/QuitSignals.h"

// Each case runs in a child process: the first signal must leave it running with the signal
// caught, the second must end it at once (status 128 + signal) or, where it does not, leave it
// to end normally with status 0.
TEST(QuitSignals, ASecondInterruptOrTerminateEndsTheProgramAtOnce)
{
    struct TCase
    {
        int first;
        int second;
        int status;
    };
    const TCase cases[] = {
        {SIGINT, SIGINT, 128 + SIGINT},
        {SIGTERM, SIGTERM, 128 + SIGTERM},
        {SIGINT, SIGTERM, 128 + SIGTERM},
        {SIGHUP, SIGINT, 128 + SIGINT},
        // A closed terminal may hang up more than once: the quit path goes on.
        {SIGHUP, SIGHUP, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(std::string(QuitSignalName(c.first)) + " then " + QuitSignalName(c.second));
        EXPECT_EXIT(
            {
                InstallQuitSignals();
                ::raise(c.first);
                if (GetQuitSignal() != c.first)
                    ::_exit(1);
                ::raise(c.second);
                ::_exit(GetQuitSignal() == c.second ? 0 : 2);
            },
            ::testing::ExitedWithCode(c.status), "");
    }
}
