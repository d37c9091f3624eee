// A spin control for a day of the month, with "X" for no day, drawn between an up and a down button.
#pragma once

#include <cstdint>
#include <string>

#include "gui/UpDownValue.h"

// Steps through X (0), 1 .. 31 and round again; a value set directly is kept as
// given (a day above 31 goes to X on the next step up). Each button step calls
// the step callback (direction 0 up, 1 down), then the change callback; both
// share the owner of the last registration. SetDay calls neither.
class CUpDownDay : public CUpDownValue<CUpDownDay>
{
public:
    static constexpr uint32_t kNoDay = 0;
    static constexpr uint32_t kLastDay = 31;

    // Orientation 1 is horizontal (120 x 40), any other vertical (40 x 120).
    CUpDownDay(CArea* parent, int32_t orientation);

    uint32_t GetDay() const { return mDay; }
    // Stores a different value as given, then Refresh and Invalidate.
    void SetDay(uint32_t day);
    // "X" for no day, else the number.
    std::string GetValueText() const;

private:
    friend class CUpDownValue<CUpDownDay>;
    void StepValue(int32_t direction);

    uint32_t mDay = 1;
};
