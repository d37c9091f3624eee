// Opens a file for reading only when it is a regular file: nothing else found at the path (a
// device, a pipe, a folder) is opened at all, and nothing put in its place meanwhile is read.
#pragma once

#include <sys/stat.h>

#include <string>

enum TRegularOpen
{
    REGULAR_OPENED,      // `handle` is open for reading; the caller closes it
    REGULAR_NOT_FOUND,   // nothing could be found at the path: `error`
    REGULAR_NOT_STATED,  // what was found could not be looked at: `error`
    REGULAR_NOT_A_FILE,  // something else stands there: `info`
    REGULAR_NOT_OPENED   // the file could not be opened: `error`
};

// `info` gets what was found, `error` the system's error number of a failure.
TRegularOpen OpenRegularFile(const std::string& path, int& handle, struct stat& info, int& error);
