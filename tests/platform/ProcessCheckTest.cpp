// The process check: this process and the first one run, a finished child and impossible numbers do not.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

#include "platform/ProcessCheck.h"

TEST(ProcessCheck, RunningProcessesAndNumbersThatNameNone)
{
    EXPECT_TRUE(IsProcessRunning(std::uint64_t(::getpid())));
    // The first process runs always; another user's, it cannot be signalled but is running.
    EXPECT_TRUE(IsProcessRunning(1));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    EXPECT_FALSE(IsProcessRunning(std::uint64_t(child)));

    // 0 would ask this process's group; numbers beyond a process number would wrap.
    for (const std::uint64_t number : {std::uint64_t(0), std::uint64_t(4194305), std::uint64_t(1) << 32,
             std::uint64_t(0xFFFFFFFFFFFFFFFFull)})
        EXPECT_FALSE(IsProcessRunning(number)) << number;
}
