// Month identifiers and their names, used by the date texts.
#pragma once

#include <string>

enum TMonth : int
{
    MONTH_DONT_CARE = 0,
    MONTH_JANUARY = 1,
    MONTH_FEBRUARY = 2,
    MONTH_MARCH = 3,
    MONTH_APRIL = 4,
    MONTH_MAY = 5,
    MONTH_JUNE = 6,
    MONTH_JULY = 7,
    MONTH_AUGUST = 8,
    MONTH_SEPTEMBER = 9,
    MONTH_OCTOBER = 10,
    MONTH_NOVEMBER = 11,
    MONTH_DECEMBER = 12,
    MONTH_UNKNOWN = 13
};

// "Don't care" for 0, "January" to "December", "Unknown" for 13, "" for any other value.
std::string GetMonthName(TMonth month);
// The first of 0 to 12 whose name matches ignoring case; MONTH_UNKNOWN when none does.
TMonth GetMonthFromName(const std::string& name);
