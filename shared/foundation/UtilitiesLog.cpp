// The one place where the foundation helpers report a failure, under the sender "Utilities".
#include "shared/foundation/UtilitiesLog.h"

#include "shared/foundation/Logger.h"

#include <cstdio>

void LogUtilities(const std::string& text)
{
    if (gLogger)
        gLogger->Log("Utilities", text, 1);
    else
        std::fprintf(stderr, "[Utilities] %s\n", text.c_str());
}
