// The hour spin control.
#include "gui/UpDownHour.h"

#include <cstdio>

CUpDownHour::CUpDownHour(CArea* parent, int32_t orientation) : CUpDownValue(parent, orientation, "CUpDownHour")
{
}

void CUpDownHour::SetHour(int32_t hour)
{
    StoreValue(mHour, hour);
}

std::string CUpDownHour::GetValueText() const
{
    if (mHour == kNoHour)
        return "X";
    char text[16];
    // Example: hour 7 gives "07".
    std::snprintf(text, sizeof text, "%02u", static_cast<unsigned>(mHour));
    return text;
}

void CUpDownHour::Set23Hour(bool set)
{
    m23Hour = set;
}

void CUpDownHour::StepValue(int32_t direction)
{
    // Without the flag the limit is X (24), so up goes 23 to X to 00. With the flag, up goes 23
    // straight to 00, and down goes 00 to 23.
    const int32_t limit = m23Hour ? 23 : kNoHour;
    if (direction == 0)
        mHour = mHour >= limit ? 0 : mHour + 1;
    else
        mHour = mHour <= 0 ? limit : mHour - 1;
}
