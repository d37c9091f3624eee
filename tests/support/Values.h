// Values many tests share: the float specials, the int32 limits and a date built from its fields.
#pragma once

#include <cstdint>
#include <limits>

#include "shared/values/Date.h"

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
const std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
const std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

// The date of the fields as given (0 is a wildcard), unchecked.
inline CDate MakeDate(unsigned year, unsigned month, unsigned day)
{
    CDate date;
    date.SetYear(year);
    date.SetMonth(month);
    date.SetDay(day);
    return date;
}
