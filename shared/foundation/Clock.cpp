// Wall clock: the local date and time of day of its last update, shared by every thread.
#include "shared/foundation/Clock.h"

#include "shared/foundation/Lock.h"
#include "shared/foundation/names/Notify.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <stdexcept>

CClock* gClock = nullptr;

namespace
{
const int64_t kMillisecondsPerDay = 86400000;
}

CClock::CClock()
{
}

CClock::CClock(const CClock& other)
    : CSubjectThreaded(other)
{
    other.Read(mDate, mTime);
}

CClock& CClock::operator=(const CClock& other)
{
    if (this != &other)
    {
        CDate date;
        CTime time;
        other.Read(date, time);
        CLock lock(GetMutex());
        mDate = date;
        mTime = time;
    }
    return *this;
}

CClock::~CClock()
{
}

void CClock::Update()
{
    boost::posix_time::ptime now;
    try
    {
        now = boost::posix_time::microsec_clock::local_time();
    }
    catch (const std::exception&)
    {
        // The local time cannot be worked out: keep the last reading.
        return;
    }
    // One reading: no reader sees the new date with the old time of day.
    CLock lock(GetMutex());
    SetDate(CDate(now.date()));
    SetTime(CTime(now));
}

void CClock::SetDate(const CDate& date)
{
    CLock lock(GetMutex());
    if (date != mDate)
    {
        mDate = date;
        Notify(NOTIFY_UNKNOWN);
    }
}

void CClock::SetTime(const CTime& time)
{
    CLock lock(GetMutex());
    if (time != mTime)
    {
        mTime = time;
        Notify(NOTIFY_UNKNOWN);
    }
}

CDate CClock::GetDate() const
{
    CLock lock(GetMutex());
    return mDate;
}

CTime CClock::GetTime() const
{
    CLock lock(GetMutex());
    return mTime;
}

void CClock::Read(CDate& date, CTime& time) const
{
    CLock lock(GetMutex());
    date = mDate;
    time = mTime;
}

int32_t CClock::MillisecondsSince(const CClock& other) const
{
    CDate otherDate;
    CTime otherTime;
    other.Read(otherDate, otherTime);
    CDate date;
    CTime time;
    Read(date, time);
    // Calendar days, exact on the proleptic Gregorian calendar.
    const int64_t days = int64_t(date.GetDayNumber()) - int64_t(otherDate.GetDayNumber());
    const int64_t sum = days * kMillisecondsPerDay + int64_t(time.GetMilliseconds()) - int64_t(otherTime.GetMilliseconds());
    // Modulo 2^32, read as a signed count.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(sum)));
}
