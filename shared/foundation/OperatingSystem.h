// Operating-system identities and their names.
#pragma once

#include <string>

enum TOperatingSystem : int
{
    OS_WINDOWS = 0,
    OS_MAC_OS = 1,
    OS_LINUX = 2,
    OS_EMBEDDED = 3,
    OS_UNKNOWN = 4
};

// "Windows", "Mac OS", "Linux", "Embedded"; "Unknown" for any other value.
std::string GetOperatingSystemName(TOperatingSystem system);
// The first of 0 to 3 whose name matches ignoring case; OS_UNKNOWN when none does.
TOperatingSystem GetOperatingSystemFromName(const std::string& name);
