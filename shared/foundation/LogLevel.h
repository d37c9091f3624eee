// Log levels: a line is recorded when its level is at most the logger's level.
#pragma once

#include <cstdint>

// No level has a name: 1 is every line of this system, the application's logger runs at 2.
typedef int32_t TLogLevel;
