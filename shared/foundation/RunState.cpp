// Names of the TRunState values.
#include "shared/foundation/RunState.h"

#include "shared/foundation/names/NameLookup.h"

static const char* const sNames[] = {
    "",
    "Started",
    "Running",
    "Finished",
    "Unknown",
};

// "Unknown" itself is never compared: an unmatched text gives Unknown.
static const std::uint32_t sSearchLimit = static_cast<std::uint32_t>(TRunState::Unknown);

std::string GetRunStateName(TRunState state)
{
    return GetTableName(sNames, static_cast<std::uint32_t>(state), "");
}

TRunState GetRunStateFromName(const std::string& name)
{
    return static_cast<TRunState>(FindTableName<sSearchLimit>(sNames, name));
}
