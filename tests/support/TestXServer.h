// An X server of the test's own (Xvfb, 1024 x 768) on the first free display.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

class CTestXServer
{
public:
    // Waits at most this long for the server to say it listens.
    static constexpr int kStartTimeoutMs = 20000;

    CTestXServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        mPid = fork();
        if (mPid == 0)
        {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            if (freopen("/dev/null", "w", stdout) == nullptr || freopen("/dev/null", "w", stderr) == nullptr)
                _exit(127);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-nocursor", "-screen",
                   "0", "1024x768x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Once it listens, the server writes its display number and a line end; end of file when it failed.
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
        while (mPid > 0 && std::chrono::steady_clock::now() < deadline)
        {
            pollfd wait = {fds[0], POLLIN, 0};
            if (poll(&wait, 1, 100) <= 0)
                continue;
            char c = 0;
            if (read(fds[0], &c, 1) != 1)
                break;
            if (c == '\n')
            {
                display = number.empty() ? std::string() : ":" + number;
                break;
            }
            number += c;
        }
        close(fds[0]);
    }
    ~CTestXServer() { Kill(); }
    CTestXServer(const CTestXServer&) = delete;
    CTestXServer& operator=(const CTestXServer&) = delete;

    // Ends the server and waits until it has ended.
    void Kill()
    {
        if (mPid > 0)
        {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
            mPid = -1;
        }
    }

    // ":N"; empty when the server did not start.
    std::string display;

private:
    pid_t mPid = -1;
};
