// The one place where the foundation helpers report a failure, under the sender "Utilities".
#pragma once

#include <string>

// Writes "[Utilities] text" to standard error. Once the logger exists this is where
// its call goes (sender "Utilities", level 1, only while gLogger is set).
void LogUtilities(const std::string& text);
