// Names of the TDirection values.
#include "shared/foundation/Direction.h"

#include "shared/foundation/NameLookup.h"

static const char* const sNames[] = {
    "Forward",
    "Reversed",
    "Zigzag",
    "Synchronous",
    "Random",
    "Unknown",
};

std::string GetDirectionName(TDirection direction)
{
    return GetTableName(sNames, static_cast<std::uint32_t>(direction), "");
}

TDirection GetDirectionFromName(const std::string& name)
{
    return static_cast<TDirection>(FindTableName<5>(sNames, name));
}
