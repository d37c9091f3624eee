// Values many tests share: the float specials, the int32 limits, and a date and a time built from their fields.
#pragma once

#include <cstdint>
#include <limits>

#include "shared/values/Date.h"
#include "shared/values/Time.h"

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

// The time of the fields as given, unchecked.
inline CTime MakeTime(unsigned hours, unsigned minutes, unsigned seconds, unsigned milliseconds = 0)
{
    CTime time(static_cast<float>(milliseconds) / 1000.0f);
    time.SetHour(hours);
    time.SetMinute(minutes);
    time.SetSecond(seconds);
    return time;
}
