// The signals that ask the program to end, caught into a flag that the GUI thread reads.
#include "platform/QuitSignals.h"

#include <signal.h>

#include <cstdio>
#include <initializer_list>

namespace
{
volatile sig_atomic_t gCaughtSignal = 0;

void OnQuitSignal(int signal)
{
    gCaughtSignal = signal;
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
    return gCaughtSignal;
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
