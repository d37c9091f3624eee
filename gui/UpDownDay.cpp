// The day spin control.
#include "gui/UpDownDay.h"

#include <cstdio>

CUpDownDay::CUpDownDay(CArea* parent, int32_t orientation) : CUpDownValue(parent, orientation, "CUpDownDay")
{
}

void CUpDownDay::SetDay(uint32_t day)
{
    // Storing the same day again does nothing, with no redraw.
    StoreValue(mDay, day);
}

std::string CUpDownDay::GetValueText() const
{
    if (mDay == kNoDay)
        return "X";
    char text[16];
    std::snprintf(text, sizeof text, "%u", mDay);
    return text;
}

void CUpDownDay::StepValue(int32_t direction)
{
    // Up goes 31 to X (0) and X to 1; down goes X to 31 and 1 to X.
    if (direction == 0)
        mDay = mDay >= kLastDay ? kNoDay : mDay + 1;
    else
        mDay = mDay == kNoDay ? kLastDay : mDay - 1;
}
