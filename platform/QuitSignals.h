// The signals that ask the program to end (Ctrl+C, kill, a closed terminal), caught so that it ends through its own quit path.
#pragma once

#include <functional>
#include <thread>

// Catches SIGINT, SIGTERM and SIGHUP for the whole process (system calls they
// interrupt are restarted). Call once, before any other thread starts. A SIGINT or
// SIGTERM after one of them was caught ends the process at once with the status
// 128 + the signal, as the shell reports a process ended by that signal.
void InstallQuitSignals();

// The last of those signals caught, 0 while none was.
int GetQuitSignal();

// "SIGINT", "SIGTERM", "SIGHUP", or the number as text.
const char* QuitSignalName(int signal);

// Runs an action once, on a thread of its own, as soon as a quit signal is caught (at once when
// one was caught before it started), whatever the GUI thread is doing: the first Ctrl+C saves the
// log even when the quit path then hangs and a second one ends the process. Without
// InstallQuitSignals it only waits to be stopped. One at a time; the destructor stops the thread
// and waits for it, and for an action that runs.
class CQuitSignalWatch
{
public:
    explicit CQuitSignalWatch(std::function<void(int signal)> action);
    ~CQuitSignalWatch();

    CQuitSignalWatch(const CQuitSignalWatch&) = delete;
    CQuitSignalWatch& operator=(const CQuitSignalWatch&) = delete;

private:
    void Run();

    std::function<void(int signal)> mAction;
    int mStop[2] = {-1, -1};
    std::thread mThread;
};
