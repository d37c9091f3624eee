// The benchmarks' fake units in a process of their own: starting it on a free loopback port and stopping it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace benchprocess
{
// Runs a program with its standard output on a pipe; returns the read end, or -1.
inline int Spawn(const std::vector<std::string>& words, pid_t& pid, std::string& error)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
    {
        error = "pipe failed";
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (std::string& word : copy)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid, copy[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0)
    {
        close(pipeFds[0]);
        pid = -1;
        error = "cannot run " + words[0] + ": " + std::strerror(spawned);
        return -1;
    }
    return pipeFds[0];
}

// The next line without its line feed; false at the end of the output with nothing read.
inline bool ReadLine(int fd, std::string& line)
{
    line.clear();
    char c = 0;
    while (read(fd, &c, 1) == 1)
    {
        if (c == '\n')
            return true;
        line += c;
    }
    return !line.empty();
}

// The fake units' process, its discovery socket on a free loopback port.
class CFakeUnits
{
public:
    bool Start(const std::string& program, unsigned units, std::string& error)
    {
        mOutput = Spawn({program, "--units", std::to_string(units), "--first-ip", "127.0.0.2", "--discovery-address",
                         "127.0.0.1", "--discovery-port", "0"},
                        mPid, error);
        if (mOutput < 0)
            return false;
        // The first line names the discovery port: "... discovery on 127.0.0.1:PORT".
        std::string line;
        while (ReadLine(mOutput, line))
        {
            const std::string::size_type at = line.find("discovery on 127.0.0.1:");
            if (at != std::string::npos)
            {
                mPort = static_cast<uint16_t>(std::atoi(line.c_str() + at + 23));
                break;
            }
        }
        if (mPort == 0)
        {
            error = "the fake units did not start: " + line;
            return false;
        }
        // Its log is read and dropped so that it never blocks on a full pipe.
        mDrain = std::thread([fd = mOutput]() {
            char buffer[4096];
            while (read(fd, buffer, sizeof buffer) > 0)
            {
            }
        });
        return true;
    }

    void Stop()
    {
        if (mPid > 0)
        {
            kill(mPid, SIGTERM);
            int status = 0;
            waitpid(mPid, &status, 0);
            mPid = -1;
        }
        if (mDrain.joinable())
            mDrain.join();
        if (mOutput >= 0)
        {
            close(mOutput);
            mOutput = -1;
        }
    }

    ~CFakeUnits() { Stop(); }

    uint16_t GetPort() const { return mPort; }
    pid_t GetPid() const { return mPid; }

private:
    pid_t mPid = -1;
    int mOutput = -1;
    uint16_t mPort = 0;
    std::thread mDrain;
};
}  // namespace benchprocess
