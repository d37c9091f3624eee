// The handler of a lost X display connection that runs the program's action, then Xlib's own.
#include "platform/DisplayLoss.h"

#include <unistd.h>

#include <X11/Xlib.h>

#include <atomic>
#include <utility>

namespace
{
typedef int (*TIoErrorHandler)(Display*);

// Set while a CDisplayLossAction lives; Xlib calls the handler on the thread of the failed X call.
const std::function<void(const std::string&)>* gAction = nullptr;
TIoErrorHandler gPrevious = nullptr;
std::atomic<bool> gLost{false};

int OnDisplayLost(Display* display)
{
    // Exit handlers that touch the display find it lost again: the first loss already saved what
    // it could, and exit must not run twice.
    if (gLost.exchange(true))
    {
        _exit(1);
    }
    if (gAction != nullptr && *gAction)
    {
        const char* name = display != nullptr ? DisplayString(display) : nullptr;
        (*gAction)(name != nullptr ? name : "");
    }
    // Xlib's own (or the one found before) says so on standard error and ends the process with 1;
    // were it to return, Xlib ends the process itself.
    if (gPrevious != nullptr)
    {
        return gPrevious(display);
    }
    _exit(1);
}
}  // namespace

CDisplayLossAction::CDisplayLossAction(std::function<void(const std::string& display)> action)
    : mAction(std::move(action))
{
    gAction = &mAction;
    gPrevious = XSetIOErrorHandler(OnDisplayLost);
}

CDisplayLossAction::~CDisplayLossAction()
{
    gAction = nullptr;
    // A handler put in place since (a video that is still up) stays, and still passes a loss on
    // through this one to the one found before.
    const TIoErrorHandler current = XSetIOErrorHandler(gPrevious);
    if (current != OnDisplayLost)
    {
        XSetIOErrorHandler(current);
    }
}
