// The signals that ask the program to end, caught into a flag that the GUI thread reads.
#include "platform/QuitSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <initializer_list>

namespace
{
// Written by the handler on whichever thread the signal lands, read by the GUI thread:
// a lock-free atomic is safe in a handler and between threads.
std::atomic<int> gCaughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal flag must be lock-free");
// The pipe through which the handler wakes a CQuitSignalWatch; -1 before InstallQuitSignals.
int gWakeRead = -1;
int gWakeWrite = -1;

void OnQuitSignal(int signal)
{
    const int before = gCaughtSignal.exchange(signal, std::memory_order_relaxed);
    if (gWakeWrite >= 0)
    {
        // write is safe in a handler; a full pipe already holds a wake-up.
        const int savedErrno = errno;
        const char byte = 1;
        if (write(gWakeWrite, &byte, 1) < 0)
        {
        }
        errno = savedErrno;
    }
    // A second Ctrl+C or kill after the quit path started ends the program at once, so a quit
    // path that hangs never needs SIGKILL. Only _exit is safe to call here.
    if (before != 0 && (signal == SIGINT || signal == SIGTERM))
        _exit(128 + signal);
}
}  // namespace

void InstallQuitSignals()
{
    int wake[2];
    if (gWakeRead < 0 && pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0)
    {
        gWakeRead = wake[0];
        gWakeWrite = wake[1];
    }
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

CQuitSignalWatch::CQuitSignalWatch(std::function<void(int signal)> action) : mAction(std::move(action))
{
    if (pipe2(mStop, O_CLOEXEC) != 0)
    {
        mStop[0] = mStop[1] = -1;
        std::fprintf(stderr, "The quit signal watch could not start: no pipe\n");
        return;
    }
    mThread = std::thread([this] { Run(); });
}

CQuitSignalWatch::~CQuitSignalWatch()
{
    if (mThread.joinable())
    {
        const char byte = 1;
        if (write(mStop[1], &byte, 1) < 0)
        {
        }
        mThread.join();
    }
    for (const int fd : mStop)
        if (fd >= 0)
            close(fd);
}

void CQuitSignalWatch::Run()
{
    pthread_setname_np(pthread_self(), "quitwatch");
    bool acted = false;
    for (;;)
    {
        const int signal = GetQuitSignal();
        if (!acted && signal != 0)
        {
            acted = true;
            mAction(signal);
        }
        // A negative descriptor is skipped by poll: without the signals' pipe only stop wakes it.
        pollfd fds[2] = {{acted ? -1 : gWakeRead, POLLIN, 0}, {mStop[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;  // interrupted, by a quit signal too
            return;
        }
        if (fds[1].revents != 0)
            return;
        if (fds[0].revents != 0)
        {
            char bytes[64];
            while (read(gWakeRead, bytes, sizeof bytes) > 0)
            {
            }
        }
    }
}
