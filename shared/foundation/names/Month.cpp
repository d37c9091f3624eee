// Month names.
#include "shared/foundation/names/Month.h"

#include <boost/algorithm/string/predicate.hpp>

static const char* const kMonthNames[] = {
    "Don't care", "January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December", "Unknown"};

std::string GetMonthName(TMonth month)
{
    if (month < MONTH_DONT_CARE || month > MONTH_UNKNOWN)
        return "";
    return kMonthNames[month];
}

TMonth GetMonthFromName(const std::string& name)
{
    for (int m = MONTH_DONT_CARE; m <= MONTH_DECEMBER; ++m)
    {
        if (boost::algorithm::iequals(name, kMonthNames[m]))
            return static_cast<TMonth>(m);
    }
    return MONTH_UNKNOWN;
}
