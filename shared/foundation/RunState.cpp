// Names of the TRunState values.
#include "shared/foundation/RunState.h"

#include "shared/foundation/NameLookup.h"

static const char* const sNames[] = {
    "",
    "Started",
    "Running",
    "Finished",
    "Unknown",
};

std::string GetRunStateName(TRunState state)
{
    return GetTableName(sNames, static_cast<std::uint32_t>(state), "");
}

TRunState GetRunStateFromName(const std::string& name)
{
    return static_cast<TRunState>(FindTableName<4>(sNames, name));
}
