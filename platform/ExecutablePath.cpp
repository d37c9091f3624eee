// Where the running program's executable lies.
#include "platform/ExecutablePath.h"

#include <vector>

#include <unistd.h>

std::string GetRunningExecutablePath()
{
    std::vector<char> buffer(4096);
    for (;;)
    {
        // readlink writes no terminating NUL and truncates without reporting it, so a result that
        // fills the buffer may be cut short.
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return "";
        if (static_cast<size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<size_t>(length));
        // The buffer sizes tried are 4096, 8192, 16384, 32768 and 65536 bytes; a path that fills
        // the last one gives "".
        if (buffer.size() >= (1u << 16))
            return "";
        buffer.resize(buffer.size() * 2);
    }
}
