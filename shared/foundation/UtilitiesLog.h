// The one place where the foundation helpers report a failure, under the sender "Utilities".
#pragma once

#include <string>

// Logs the text under "Utilities" at level 1 while gLogger exists; before the
// logger exists (start-up) or after it is gone, writes "[Utilities] text" to
// standard error so the failure is not lost.
void LogUtilities(const std::string& text);
