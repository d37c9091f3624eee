// A spin control for an hour of the day, with "X" for no hour, drawn between an up and a down button.
#pragma once

#include <cstdint>
#include <string>

#include "gui/UpDownValue.h"

// Steps through 00 .. 23, X (24) and round again; with the 23-hour flag through
// 00 .. 23 only. A value set directly is kept as given (at or above the limit it
// goes to 00 on the next step up, at or below 0 to the limit on the next step
// down). Each button step calls the step callback (direction 0 up, 1 down), then
// the change callback; both share the owner of the last registration. SetHour
// calls neither.
class CUpDownHour : public CUpDownValue<CUpDownHour>
{
public:
    static constexpr int32_t kNoHour = 24;

    // Orientation 1 is horizontal (120 x 40), any other vertical (40 x 120).
    CUpDownHour(CArea* parent, int32_t orientation);

    int32_t GetHour() const { return mHour; }
    // Stores a different value as given, then Refresh and Invalidate.
    void SetHour(int32_t hour);
    // "X" for no hour, else two digits.
    std::string GetValueText() const;

    // Set: the buttons keep to 00 .. 23 and never reach X. Leaves the value as it is.
    void Set23Hour(bool set);
    bool Is23Hour() const { return m23Hour; }

private:
    friend class CUpDownValue<CUpDownHour>;
    void StepValue(int32_t direction);

    int32_t mHour = 12;
    bool m23Hour = false;
};
