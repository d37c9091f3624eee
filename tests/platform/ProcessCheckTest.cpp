// The process check: this process and the first one run, a finished child and impossible numbers do
// not, and a process of another user, which may not be signalled, runs.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/ProcessCheck.h"
#include "support/Processes.h"

namespace
{
// Exit codes of the probing child.
enum : int
{
    kProbeRunning = 0,
    kProbeNotRunning = 1,
    kProbeNotRefused = 2,
    kProbeNoOtherUser = 3,
};

// In a child that is not root (it drops to `user` when it is): whether `process` may be signalled
// (it must be refused) and whether it counts as running.
int ProbeAs(uid_t user, pid_t process)
{
    if (::geteuid() == 0 && (::setgid(user) != 0 || ::setuid(user) != 0))
        return kProbeNoOtherUser;
    errno = 0;
    if (::kill(process, 0) == 0 || errno != EPERM)
        return kProbeNotRefused;
    return IsProcessRunning(std::uint64_t(process)) ? kProbeRunning : kProbeNotRunning;
}

int Wait(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
}

TEST(ProcessCheck, RunningProcessesAndNumbersThatNameNone)
{
    EXPECT_TRUE(IsProcessRunning(std::uint64_t(::getpid())));
    // The first process runs always.
    EXPECT_TRUE(IsProcessRunning(1));

    const pid_t child = EndedProcessNumber();
    ASSERT_GT(child, 0);
    EXPECT_FALSE(IsProcessRunning(std::uint64_t(child)));

    // 0 would ask this process's group; numbers beyond a process number would wrap.
    for (const std::uint64_t number : {std::uint64_t(0), std::uint64_t(4194305), std::uint64_t(1) << 32,
             std::uint64_t(0xFFFFFFFFFFFFFFFFull)})
        EXPECT_FALSE(IsProcessRunning(number)) << number;
}

// A process the asker may not signal (another user's) is running all the same. As root, a child
// drops to another user and sleeps, and a second child, dropped to a third user, asks about it;
// otherwise a child asks about the first process when that belongs to another user.
TEST(ProcessCheck, AnotherUsersProcessRuns)
{
    const bool root = ::geteuid() == 0;
    pid_t target = 1;
    if (root)
    {
        target = ::fork();
        ASSERT_GE(target, 0);
        if (target == 0)
        {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(kProbeNoOtherUser);
            ::pause();
            ::_exit(0);
        }
    }
    else
    {
        struct stat first;
        if (::stat("/proc/1", &first) != 0 || first.st_uid == ::geteuid())
            GTEST_SKIP() << "no process of another user to ask about";
    }

    const pid_t prober = ::fork();
    ASSERT_GE(prober, 0);
    if (prober == 0)
        ::_exit(ProbeAs(65533, target));
    const int probed = Wait(prober);
    int targetEnd = 0;
    if (root)
    {
        ::kill(target, SIGKILL);
        targetEnd = Wait(target);
    }
    if (probed == kProbeNoOtherUser || targetEnd == kProbeNoOtherUser)
        GTEST_SKIP() << "this system lets no child change its user";
    EXPECT_EQ(kProbeRunning, probed);
}
