// The one place where the foundation helpers report a failure, under the sender "Utilities".
#include "shared/foundation/UtilitiesLog.h"

#include <cstdio>

void LogUtilities(const std::string& text)
{
    std::fprintf(stderr, "[Utilities] %s\n", text.c_str());
}
