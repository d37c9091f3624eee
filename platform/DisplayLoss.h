// The connection to the X display lost (the X server ended): an action of the program's own runs
// before Xlib ends the process.
#pragma once

#include <functional>
#include <string>

// Puts an action before Xlib's handler of a lost display connection, which prints "XIO: fatal IO
// error ..." and ends the process with status 1 from inside the X call that found the connection
// gone. Put it in place before the video starts: SDL's own handler, put in place as the video
// starts, does its clean-up and then passes the loss on to the handler it found, this one.
// The action runs once, with the display's name, on the thread of that X call (the GUI thread),
// which holds none of the program's locks then; the process then ends as before, with status 1.
// A loss found again while the process ends ends it at once. One at a time; the destructor takes
// the handler out again when it is still the one in place.
class CDisplayLossAction
{
public:
    explicit CDisplayLossAction(std::function<void(const std::string& display)> action);
    ~CDisplayLossAction();

    CDisplayLossAction(const CDisplayLossAction&) = delete;
    CDisplayLossAction& operator=(const CDisplayLossAction&) = delete;

private:
    std::function<void(const std::string& display)> mAction;
};
