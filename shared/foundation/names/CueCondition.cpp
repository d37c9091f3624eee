// Names of the TCueCondition values.
#include "shared/foundation/names/CueCondition.h"

#include "shared/foundation/names/NameLookup.h"

static const char* const sNames[] = {
    "Halt",
    "Follow",
    "Wait",
    "Unknown",
};

// "Unknown" itself is never compared: an unmatched text gives Unknown.
static const std::uint32_t sSearchLimit = static_cast<std::uint32_t>(TCueCondition::Unknown);

std::string GetCueConditionName(TCueCondition condition)
{
    return GetTableName(sNames, static_cast<std::uint32_t>(condition), sNames[0]);
}

TCueCondition GetCueConditionFromName(const std::string& name)
{
    return static_cast<TCueCondition>(FindTableName<sSearchLimit>(sNames, name));
}
