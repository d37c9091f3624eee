// Whether a process of this machine is still running, asked by its number.
#include "platform/ProcessCheck.h"

#include <signal.h>
#include <sys/types.h>

#include <cerrno>
#include <limits>

bool IsProcessRunning(std::uint64_t process)
{
    // 0 and negative numbers name process groups, not a process.
    if (process == 0 || process > std::uint64_t(std::numeric_limits<pid_t>::max()))
        return false;
    // Signal 0 only checks: it exists when the call succeeds or is refused for permission.
    return ::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
}
