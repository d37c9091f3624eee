// Wall clock: defaults, change notifications, assignment and elapsed time across day, month and year ends.
#include "shared/foundation/Clock.h"
#include "shared/foundation/names/Notify.h"
#include "shared/foundation/Observer.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

CDate Date(unsigned year, unsigned month, unsigned day)
{
    CDate date;
    date.SetYear(year);
    date.SetMonth(month);
    date.SetDay(day);
    return date;
}

// The ptime's day is arbitrary; only the time of day is meant to matter, and Date supplies the
// calendar part.
CTime Time(unsigned h, unsigned m, unsigned s, unsigned ms)
{
    using namespace boost::posix_time;
    return CTime(ptime(boost::gregorian::date(2000, 1, 1),
                       hours(h) + minutes(m) + seconds(s) + milliseconds(ms)));
}

// The date is set before the time. One such pair, flushed once, yields a single notification in
// ChangesQueueOneNotificationPerFlush.
void Set(CClock& clock, const CDate& date, const CTime& time)
{
    clock.SetDate(date);
    clock.SetTime(time);
}

// Records each notification code in the order it arrives, so a test can count the notifications
// made per Flush.
class CCodes : public CObserver
{
public:
    void Update(CSubject*, int code) override { mCodes.push_back(code); }
    std::vector<int> mCodes;
};

} // namespace

TEST(Clock, NewClockShowsTheDefaultDateAndTime)
{
    CClock clock;
    EXPECT_EQ(clock.GetDate(), Date(2007, 1, 1));
    EXPECT_EQ(clock.GetTime(), CTime());
    EXPECT_EQ(clock.GetTime().GetMilliseconds(), 0u);
    // A zero time counts as positive.
    EXPECT_TRUE(clock.GetTime().IsPositive());
}

TEST(Clock, MillisecondsSinceCountsCalendarDays)
{
    struct SCase
    {
        const char* what;
        CDate fromDate;
        CTime fromTime;
        CDate toDate;
        CTime toTime;
        int32_t expected;
    };
    // These two times lie 10 ms before and 15 ms after midnight, so every next-day case expects 10
    // + 15 = 25. The two-day case adds one full day of 86400000 ms.
    const CTime lateEvening = Time(23, 59, 59, 990);
    const CTime earlyMorning = Time(0, 0, 0, 15);
    const SCase cases[] = {
        {"same day", Date(2011, 6, 15), Time(10, 0, 0, 0), Date(2011, 6, 15), Time(10, 0, 1, 500), 1500},
        {"midnight", Date(2011, 6, 15), lateEvening, Date(2011, 6, 16), earlyMorning, 25},
        {"end of a 31-day month", Date(2011, 1, 31), lateEvening, Date(2011, 2, 1), earlyMorning, 25},
        {"end of a 30-day month", Date(2011, 4, 30), lateEvening, Date(2011, 5, 1), earlyMorning, 25},
        {"end of February", Date(2011, 2, 28), lateEvening, Date(2011, 3, 1), earlyMorning, 25},
        {"end of a leap February", Date(2012, 2, 29), lateEvening, Date(2012, 3, 1), earlyMorning, 25},
        {"end of the year", Date(2011, 12, 31), lateEvening, Date(2012, 1, 1), earlyMorning, 25},
        {"two days over a leap day", Date(2012, 2, 28), lateEvening, Date(2012, 3, 1), earlyMorning,
         86400000 + 25},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CClock from;
        CClock to;
        Set(from, c.fromDate, c.fromTime);
        Set(to, c.toDate, c.toTime);
        // Swapping the clocks negates the result and a clock against itself gives 0, so the
        // difference is signed.
        EXPECT_EQ(to.MillisecondsSince(from), c.expected);
        EXPECT_EQ(from.MillisecondsSince(to), -c.expected);
        EXPECT_EQ(to.MillisecondsSince(to), 0);
    }
}

TEST(Clock, ChangesQueueOneNotificationPerFlush)
{
    CClock clock;
    CCodes codes;
    codes.Observe(&clock);

    // Setting the values a new clock already holds queues nothing, so Flush has nothing to send.
    Set(clock, Date(2007, 1, 1), CTime());
    clock.Flush();
    EXPECT_TRUE(codes.mCodes.empty()) << "an equal date and time change nothing";

    clock.SetDate(Date(2011, 3, 4));
    clock.Flush();
    clock.SetTime(Time(1, 2, 3, 4));
    clock.Flush();
    // Each Flush that follows a change delivers one NOTIFY_UNKNOWN.
    EXPECT_EQ(codes.mCodes, std::vector<int>({NOTIFY_UNKNOWN, NOTIFY_UNKNOWN}));

    codes.mCodes.clear();
    Set(clock, Date(2011, 3, 5), Time(1, 2, 3, 5));
    Set(clock, Date(2011, 3, 6), Time(1, 2, 3, 6));
    // Four setter calls before one Flush still produce one notification: changes accumulate until
    // Flush.
    clock.Flush();
    EXPECT_EQ(codes.mCodes, std::vector<int>({NOTIFY_UNKNOWN}));
    codes.Unobserve(&clock);
}

TEST(Clock, AssignmentAndCopyTakeDateAndTimeOnly)
{
    CClock source;
    Set(source, Date(2011, 12, 5), Time(9, 5, 7, 250));
    CClock target;
    CCodes codes;
    codes.Observe(&target);
    // Assignment takes the source's values without queuing a change, so the observer hears nothing
    // even after Flush.
    target = source;
    target.Flush();
    EXPECT_TRUE(codes.mCodes.empty());
    EXPECT_EQ(target.GetDate(), source.GetDate());
    EXPECT_EQ(target.GetTime(), source.GetTime());

    const CClock copy(source);
    EXPECT_EQ(copy.GetDate(), source.GetDate());
    EXPECT_EQ(copy.GetTime(), source.GetTime());
    codes.Unobserve(&target);
}

TEST(Clock, UpdateReadsTheLocalDateAndTime)
{
    // Stamps are read straight from boost's local clock. Calling Update between two stamps checks
    // that its result falls between them, so the three calls must stay in this order.
    const auto stamp = [](CClock& clock) {
        const boost::posix_time::ptime now = boost::posix_time::microsec_clock::local_time();
        Set(clock, CDate(now.date()), CTime(now));
    };
    CClock before;
    CClock clock;
    CClock after;
    stamp(before);
    clock.Update();
    stamp(after);
    EXPECT_GE(clock.MillisecondsSince(before), 0);
    EXPECT_GE(after.MillisecondsSince(clock), 0);
    EXPECT_LT(clock.GetTime().GetHour(), 24u);
    EXPECT_TRUE(clock.GetDate().IsValid());
}
