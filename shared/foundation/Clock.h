// Wall clock: the local date and time of day of its last update, shared by every thread.
#pragma once

#include "shared/foundation/SubjectThreaded.h"
#include "shared/values/Date.h"
#include "shared/values/Time.h"

#include <cstdint>

// Dates, times of day and log stamps come from here. Intervals are measured on
// the steady clock (SteadyClock.h), which does not jump with the wall clock.
// A change of date or time queues NOTIFY_UNKNOWN, delivered on Flush. Every
// member takes the clock's own mutex, which is innermost in the lock order.
class CClock : public CSubjectThreaded
{
public:
    // 2007-01-01 00:00:00.000 until the first update.
    CClock();
    CClock(const CClock& other);
    // Copies the date and time only; queues nothing.
    CClock& operator=(const CClock& other);
    ~CClock() override;

    // Reads the computer's local date and time of day.
    void Update();
    void SetDate(const CDate& date);
    void SetTime(const CTime& time);
    CDate GetDate() const;
    CTime GetTime() const;

    // Milliseconds from the other clock's date and time to this one's, negative
    // when the other is later; exact across midnight and month and year ends.
    // Instants more than about 24.8 days apart are outside the range.
    int32_t MillisecondsSince(const CClock& other) const;

private:
    // Date and time read together under the mutex.
    void Read(CDate& date, CTime& time) const;

    CDate mDate;
    CTime mTime;
};

// The program's clock; made and destroyed by the application object.
extern CClock* gClock;
