// Process numbers for tests of what belongs to a process that has ended.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// The number of a process that has just ended: a child that exits at once, reaped. -1 when no
// child could be made.
inline pid_t EndedProcessNumber()
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0)
        ::_exit(0);
    int status = 0;
    return ::waitpid(child, &status, 0) == child ? child : -1;
}
