// Opens a web link with the desktop's default handler.
#include "platform/DesktopOpen.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>
#include <thread>

#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

extern char** environ;

static bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    if (text.size() < length)
        return false;
    return ::strncasecmp(text.c_str(), prefix, length) == 0;
}

bool IsWebLink(const std::string& target)
{
    return StartsWithNoCase(target, "http://") || StartsWithNoCase(target, "https://");
}

// Waits for the child on a thread of its own, so it does not linger as a zombie.
static void ReapInBackground(pid_t child)
{
    try
    {
        std::thread([child] {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
            {
            }
        }).detach();
    }
    catch (const std::system_error&)
    {
        // No thread to be had: the child is reaped when the program ends.
    }
}

bool OpenWithDesktopHandler(const std::string& target, std::string& error)
{
    if (!IsWebLink(target))
    {
        error = "not an http:// or https:// link";
        return false;
    }
    if (target.find('\0') != std::string::npos)
    {
        error = "the link holds a NUL byte";
        return false;
    }

    // The handler starts with no signal blocked, whatever this thread blocks.
    posix_spawnattr_t attributes;
    if (::posix_spawnattr_init(&attributes) != 0)
    {
        error = "could not prepare the handler's start";
        return false;
    }
    sigset_t none;
    sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    std::string program = "xdg-open";
    std::string argument = target;
    char* argv[] = {&program[0], &argument[0], nullptr};
    pid_t child = 0;
    const int rc = ::posix_spawnp(&child, program.c_str(), nullptr, &attributes, argv, environ);
    ::posix_spawnattr_destroy(&attributes);
    if (rc != 0)
    {
        error = std::string("could not start xdg-open: ") + std::system_category().message(rc);
        return false;
    }
    ReapInBackground(child);
    return true;
}
