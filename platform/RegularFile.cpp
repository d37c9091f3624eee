// Linux: the path is found with a path handle, which opens no device or pipe and never waits, and
// the file is opened again through that handle once it is known to be a regular file.
#include "platform/RegularFile.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

TRegularOpen OpenRegularFile(const std::string& path, int& handle, struct stat& info, int& error)
{
    handle = -1;
    error = 0;
    const int found = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (found < 0)
    {
        error = errno;
        return REGULAR_NOT_FOUND;
    }
    TRegularOpen result = REGULAR_OPENED;
    if (::fstat(found, &info) != 0)
    {
        error = errno;
        result = REGULAR_NOT_STATED;
    }
    else if (!S_ISREG(info.st_mode))
    {
        result = REGULAR_NOT_A_FILE;
    }
    else
    {
        handle = ::open(("/proc/self/fd/" + std::to_string(found)).c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
        if (handle < 0)
        {
            error = errno;
            result = REGULAR_NOT_OPENED;
        }
    }
    ::close(found);
    return result;
}
