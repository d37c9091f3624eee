// Names of the TCueCondition values.
#include "shared/foundation/names/CueCondition.h"

#include "shared/foundation/names/NameLookup.h"

// The names are made from the same list as the enum, so each name's index equals its value.
static const char* const sNames[] = {
#define TARVO_NAME(id, value, name) name,
    TARVO_CUE_CONDITIONS(TARVO_NAME)
#undef TARVO_NAME
};

static constexpr std::uint32_t sValues[] = {
#define TARVO_VALUE(id, value, name) value,
    TARVO_CUE_CONDITIONS(TARVO_VALUE)
#undef TARVO_VALUE
};
static_assert(AreConsecutiveFrom(sValues, 0), "a value indexes its name");

// "Unknown" itself is never compared: an unmatched text gives Unknown.
static const std::uint32_t sSearchLimit = static_cast<std::uint32_t>(TCueCondition::Unknown);

std::string GetCueConditionName(TCueCondition condition)
{
    // Any value outside the table falls back to sNames[0], so 7 gives "Halt".
    return GetTableName(sNames, static_cast<std::uint32_t>(condition), sNames[0]);
}

TCueCondition GetCueConditionFromName(const std::string& name)
{
    // The search is bounded by sSearchLimit. For example, "Follow" gives 1, and a text that
    // matches no name gives Unknown, value 3.
    return static_cast<TCueCondition>(FindTableName<sSearchLimit>(sNames, name));
}
