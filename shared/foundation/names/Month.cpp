// Month names.
#include "shared/foundation/names/Month.h"

#include "shared/foundation/names/NameLookup.h"

#include <boost/algorithm/string/predicate.hpp>

static const char* const kMonthNames[] = {
#define TARVO_NAME(id, value, name) name,
    TARVO_MONTHS(TARVO_NAME)
#undef TARVO_NAME
};

static constexpr std::uint32_t sValues[] = {
#define TARVO_VALUE(id, value, name) value,
    TARVO_MONTHS(TARVO_VALUE)
#undef TARVO_VALUE
};
// Lets kMonthNames[month] below index the name directly, with month 1 giving "January".
static_assert(AreConsecutiveFrom(sValues, 0), "a value indexes its name");

std::string GetMonthName(TMonth month)
{
    if (month < MONTH_DONT_CARE || month > MONTH_UNKNOWN)
        return "";
    return kMonthNames[month];
}

TMonth GetMonthFromName(const std::string& name)
{
    // Stops at December, so the text "Unknown" is never compared; it still gives MONTH_UNKNOWN
    // through the return after the loop. iequals folds case by the default locale.
    for (int m = MONTH_DONT_CARE; m <= MONTH_DECEMBER; ++m)
    {
        if (boost::algorithm::iequals(name, kMonthNames[m]))
            return static_cast<TMonth>(m);
    }
    return MONTH_UNKNOWN;
}
