// The signals that ask the program to end, caught into a flag that the GUI thread reads.
#include "platform/QuitSignals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <initializer_list>

namespace
{
// Written by the handler on whichever thread the signal lands, read by the GUI thread:
// a lock-free atomic is safe in a handler and between threads.
std::atomic<int> gCaughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal flag must be lock-free");

void OnQuitSignal(int signal)
{
    const int before = gCaughtSignal.exchange(signal, std::memory_order_relaxed);
    // A second Ctrl+C or kill after the quit path started ends the program at once, so a quit
    // path that hangs never needs SIGKILL. Only _exit is safe to call here.
    if (before != 0 && (signal == SIGINT || signal == SIGTERM))
        _exit(128 + signal);
}
}  // namespace

void InstallQuitSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int GetQuitSignal()
{
    return gCaughtSignal.load(std::memory_order_relaxed);
}

const char* QuitSignalName(int signal)
{
    switch (signal)
    {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        break;
    }
    static char number[16];
    std::snprintf(number, sizeof number, "%d", signal);
    return number;
}
