// Operating-system names.
#include "shared/foundation/OperatingSystem.h"

#include <boost/algorithm/string/predicate.hpp>

// Indexed by TOperatingSystem value, so the order must follow the enum.
static const char* const kOperatingSystemNames[] = {"Windows", "Mac OS", "Linux", "Embedded", "Unknown"};

std::string GetOperatingSystemName(TOperatingSystem system)
{
    // OS_UNKNOWN also fails this test, and the fallback is its own name, "Unknown".
    if (system < OS_WINDOWS || system > OS_EMBEDDED)
        return kOperatingSystemNames[OS_UNKNOWN];
    return kOperatingSystemNames[system];
}

TOperatingSystem GetOperatingSystemFromName(const std::string& name)
{
    // "Unknown" is never compared; text such as "linux" gives OS_LINUX, anything unmatched gives
    // OS_UNKNOWN.
    for (int s = OS_WINDOWS; s <= OS_EMBEDDED; ++s)
    {
        if (boost::algorithm::iequals(name, kOperatingSystemNames[s]))
            return static_cast<TOperatingSystem>(s);
    }
    return OS_UNKNOWN;
}
