// Where the running program's executable lies.
#pragma once

#include <string>

// The absolute path of the running executable (/proc/self/exe); "" when it cannot be read.
std::string GetRunningExecutablePath();
