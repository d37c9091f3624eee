// Merge mode names.
#include "shared/foundation/MergeMode.h"

#include <boost/algorithm/string/predicate.hpp>

// Indexed by TMergeMode value, so the order must follow the enum.
static const char* const kMergeModeNames[] = {"HTP", "LTP", "HTP Byte", "Unknown"};

std::string GetMergeModeName(TMergeMode mode)
{
    // MERGE_UNKNOWN is in range and gives "Unknown"; only values outside the table fall back to
    // "HTP".
    if (mode < MERGE_HTP || mode > MERGE_UNKNOWN)
        return kMergeModeNames[MERGE_HTP];
    return kMergeModeNames[mode];
}

TMergeMode GetMergeModeFromName(const std::string& name)
{
    // Stops before MERGE_UNKNOWN, so only the three real modes are compared.
    for (int m = MERGE_HTP; m <= MERGE_HTP_BYTE; ++m)
    {
        if (boost::algorithm::iequals(name, kMergeModeNames[m]))
            return static_cast<TMergeMode>(m);
    }
    return MERGE_UNKNOWN;
}
