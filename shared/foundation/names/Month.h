// Month identifiers and their names, used by the date texts.
#pragma once

#include <string>

// One line per value, in value order: X(enumerator, value, name); the enum and
// the names are both made from it.
#define TARVO_MONTHS(X) \
    X(MONTH_DONT_CARE, 0, "Don't care") \
    X(MONTH_JANUARY, 1, "January") \
    X(MONTH_FEBRUARY, 2, "February") \
    X(MONTH_MARCH, 3, "March") \
    X(MONTH_APRIL, 4, "April") \
    X(MONTH_MAY, 5, "May") \
    X(MONTH_JUNE, 6, "June") \
    X(MONTH_JULY, 7, "July") \
    X(MONTH_AUGUST, 8, "August") \
    X(MONTH_SEPTEMBER, 9, "September") \
    X(MONTH_OCTOBER, 10, "October") \
    X(MONTH_NOVEMBER, 11, "November") \
    X(MONTH_DECEMBER, 12, "December") \
    X(MONTH_UNKNOWN, 13, "Unknown")

enum TMonth : int
{
#define TARVO_ENUMERATOR(id, value, name) id = value,
    TARVO_MONTHS(TARVO_ENUMERATOR)
#undef TARVO_ENUMERATOR
};

// "Don't care" for 0, "January" to "December", "Unknown" for 13, "" for any other value.
std::string GetMonthName(TMonth month);
// The first of 0 to 12 whose name matches ignoring case; MONTH_UNKNOWN when none does.
TMonth GetMonthFromName(const std::string& name);
