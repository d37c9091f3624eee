// Names of the TDirection values.
#include "shared/foundation/Direction.h"

#include "shared/foundation/names/NameLookup.h"

static const char* const sNames[] = {
    "Forward",
    "Reversed",
    "Zigzag",
    "Synchronous",
    "Random",
    "Unknown",
};

// "Unknown" itself is never compared: an unmatched text gives Unknown.
static const std::uint32_t sSearchLimit = static_cast<std::uint32_t>(TDirection::Unknown);

std::string GetDirectionName(TDirection direction)
{
    return GetTableName(sNames, static_cast<std::uint32_t>(direction), "");
}

TDirection GetDirectionFromName(const std::string& name)
{
    return static_cast<TDirection>(FindTableName<sSearchLimit>(sNames, name));
}
