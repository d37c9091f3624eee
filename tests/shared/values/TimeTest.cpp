// Time values: splitting seconds, text forms, parsing, arithmetic and the editing steps.
#include "shared/values/Time.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "support/Values.h"

// Checks every split-out field and the sign in one place, so a failing case shows exactly which
// field differs.
static void ExpectTimeFields(const CTime& time, unsigned hours, unsigned minutes, unsigned seconds,
    unsigned milliseconds, bool positive)
{
    EXPECT_EQ(hours, time.GetHour());
    EXPECT_EQ(minutes, time.GetMinute());
    EXPECT_EQ(seconds, time.GetSecond());
    EXPECT_EQ(milliseconds, time.GetMillisecond());
    EXPECT_EQ(positive, time.IsPositive());
}

// SetSeconds and the float constructor round to whole milliseconds first and split afterwards, so
// 59.9996 s becomes 60.000 s and carries into the minute. NaN gives zero. Infinities and values
// too large for the hour count saturate: UINT_MAX hours with the lower fields at their highest,
// keeping the sign.
TEST(Time, SetSecondsRoundsToMillisecondsThenSplits)
{
    const float infinity = std::numeric_limits<float>::infinity();
    // seconds is the input; the other members are what the getters must return afterwards.
    struct Case { float seconds; unsigned hours, minutes, secs, milliseconds; bool positive; };
    const Case cases[] = {
        { 0.0f, 0, 0, 0, 0, true },
        { -90.25f, 0, 1, 30, 250, false },
        { 7322.5f, 2, 2, 2, 500, true },
        { 59.9996f, 0, 1, 0, 0, true },         // the rounding carries into the minute
        { 59.9994f, 0, 0, 59, 999, true },
        { 3599.9999f, 1, 0, 0, 0, true },
        { 3599.999f, 0, 59, 59, 999, true },
        { 90000.0f, 25, 0, 0, 0, true },        // a span may pass 23 hours
        { 0.0004f, 0, 0, 0, 0, true },
        { -0.0004f, 0, 0, 0, 0, true },         // rounds to zero, and zero is positive
        { -0.0f, 0, 0, 0, 0, true },
        { std::nanf(""), 0, 0, 0, 0, true },
        { infinity, UINT_MAX, 59, 59, 999, true },
        { -infinity, UINT_MAX, 59, 59, 999, false },
        { 1e30f, UINT_MAX, 59, 59, 999, true },
        { -1e30f, UINT_MAX, 59, 59, 999, false },
    };
    for (const Case& c : cases)
    {
        // The input float is printed on failure, since several cases expect the same fields.
        SCOPED_TRACE(c.seconds);
        CTime time;
        time.SetSeconds(c.seconds);
        ExpectTimeFields(time, c.hours, c.minutes, c.secs, c.milliseconds, c.positive);
        // The constructor must agree with SetSeconds on every case, NaN and infinities included.
        ExpectTimeFields(CTime(c.seconds), c.hours, c.minutes, c.secs, c.milliseconds, c.positive);
    }
}

// GetSeconds keeps the sign, while GetMilliseconds and GetTotalSeconds count the magnitude only:
// -90.25 s gives 90250 ms and 90 whole seconds, with the fraction dropped.
TEST(Time, GetSecondsAndCounts)
{
    CTime time(-90.25f);
    EXPECT_FLOAT_EQ(-90.25f, time.GetSeconds());
    EXPECT_EQ(90250u, time.GetMilliseconds());      // the sign is ignored
    EXPECT_EQ(90u, time.GetTotalSeconds());

    // SetTotalSeconds splits whole seconds, 3723 = 1 × 3600 + 2 × 60 + 3, and leaves the value
    // positive although it was negative before.
    time.SetTotalSeconds(3723);
    ExpectTimeFields(time, 1, 2, 3, 0, true);
    EXPECT_FLOAT_EQ(3723.0f, time.GetSeconds());
    EXPECT_EQ(3723000u, time.GetMilliseconds());

    // Hundredths are stored as milliseconds, so 25 hundredths is 250 ms and reads back as 25.
    time.SetHundredths(25);
    EXPECT_EQ(250u, time.GetMillisecond());
    EXPECT_EQ(25u, time.GetHundredths());
}

// Only the time of day of a ptime is taken, and microseconds are truncated, not rounded: 250999 µs
// gives 250 ms, and 999999 µs gives 999 without carrying into the next second or day.
TEST(Time, FromDateAndTime)
{
    using namespace boost::posix_time;
    const ptime moment(boost::gregorian::date(2011, 12, 5), hours(13) + minutes(5) + seconds(7) + microseconds(250999));
    ExpectTimeFields(CTime(moment), 13, 5, 7, 250, true);
    const ptime lastMoment(boost::gregorian::date(2012, 2, 29), hours(23) + minutes(59) + seconds(59) + microseconds(999999));
    ExpectTimeFields(CTime(lastMoment), 23, 59, 59, 999, true);
    // Special ptime values give zero rather than saturating the way infinite floats do.
    ExpectTimeFields(CTime(ptime(boost::date_time::not_a_date_time)), 0, 0, 0, 0, true);
    ExpectTimeFields(CTime(ptime(boost::date_time::pos_infin)), 0, 0, 0, 0, true);
}

// The three switches choose whether hours, seconds and hundredths appear; minutes always appear,
// and hundredths need seconds.
TEST(Time, ToStringSwitchesAndWildcards)
{
    const CTime morning = MakeTime(9, 5, 7, 250);
    const CTime negative(-90.0f);
    // 24 hours and 60 minutes or seconds are out of range; they print as XX and act as wildcards
    // in Matches.
    const CTime wildcards = MakeTime(24, 60, 60);
    struct Case { CTime time; bool hours, seconds, hundredths; const char* text; };
    const Case cases[] = {
        { morning, true, true, true, "09:05:07.25" },
        { morning, true, true, false, "09:05:07" },
        { morning, true, false, true, "09:05" },        // no hundredths without seconds
        { morning, false, true, true, "05:07.25" },
        { morning, false, false, false, "05" },
        { negative, false, true, false, "-01:30" },
        { negative, true, true, true, "-00:01:30.00" },
        { CTime(), true, true, true, "00:00:00.00" },
        { wildcards, true, true, false, "XX:XX:XX" },
        { MakeTime(24, 5, 60), true, true, true, "XX:05:XX.00" },
        { CTime(90000.5f), true, true, true, "25:00:00.50" },
    };
    for (const Case& c : cases)
    {
        // A negative value gets one minus before the first printed field, and hundredths are
        // printed even when they are zero.
        EXPECT_EQ(c.text, c.time.ToString(c.hours, c.seconds, c.hundredths));
    }
}

// ToStringAmPm maps hour 0 to 12 AM and hour 12 to 12 PM, pads hours below 10 with a space, prints
// the wildcard hour 24 as XX and counts it as PM; the suffix stays even when hours are hidden.
TEST(Time, TwelveHourAndShortText)
{
    struct Case { CTime time; bool hours, seconds, hundredths; const char* text; };
    const Case cases[] = {
        { MakeTime(13, 5, 0), true, false, false, " 1:05 PM" },
        { MakeTime(0, 30, 0), true, false, false, "12:30 AM" },
        { MakeTime(12, 0, 0), true, false, false, "12:00 PM" },
        { MakeTime(11, 59, 59, 990), true, true, true, "11:59:59.99 AM" },
        { MakeTime(24, 5, 0), true, false, false, "XX:05 PM" },
        { MakeTime(22, 5, 9), false, true, false, "05:09 PM" },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.text, c.time.ToStringAmPm(c.hours, c.seconds, c.hundredths));
    }
    // ToShortString always shows hours and minutes, drops the sign, and prints out-of-range values
    // as numbers rather than XX.
    EXPECT_EQ("09:05", MakeTime(9, 5, 7).ToShortString());
    EXPECT_EQ("09:05", CTime(-(9 * 3600.0f + 5 * 60.0f)).ToShortString());   // no sign
    EXPECT_EQ("24:60", MakeTime(24, 60, 60).ToShortString());
}

// Serialise always writes all four fields joined by hyphens, hundredths last; wildcards show as
// XX, and a negative value starts with a minus.
TEST(Time, SerialiseForms)
{
    EXPECT_EQ("09-05-07-25", MakeTime(9, 5, 7, 250).Serialise());
    EXPECT_EQ("00-00-00-00", CTime().Serialise());
    EXPECT_EQ("XX-XX-XX-00", MakeTime(24, 60, 60).Serialise());
    EXPECT_EQ("-00-01-30-25", CTime(-90.25f).Serialise());
}

// Parse takes ':' or '.' and '-' as separators, reads hours, minutes, seconds and hundredths in
// turn, and leaves any field the text does not reach unchanged. XX sets the wildcard 24 or 60, an
// empty hundredths piece sets 0, and text with no separator changes nothing. In "-00-01-30-00" the
// fields shift: hours from the empty piece become 0, seconds 1, and hundredths 30 become 300 ms.
TEST(Time, ParseReadsBothSeparatorsAndKeepsWhatTheTextDoesNotReach)
{
    struct Case { const char* text; unsigned hours, minutes, seconds, milliseconds; };
    // Every field of the start value differs from the parsed ones, so a field that Parse skipped
    // shows up as 7 or 770.
    const CTime before = MakeTime(7, 7, 7, 770);
    const Case cases[] = {
        { "09:05:07.25", 9, 5, 7, 250 },
        { "09-05-07-25", 9, 5, 7, 250 },
        { "09:05:07", 9, 5, 7, 770 },
        { "10:20", 10, 20, 7, 770 },
        { "10-XX-05", 10, 60, 5, 770 },
        { "XX:XX:XX", 24, 60, 60, 770 },
        { "XX-XX-XX-00", 24, 60, 60, 0 },
        { "1020", 7, 7, 7, 770 },
        { "", 7, 7, 7, 770 },
        { "10:20:30.", 10, 20, 30, 0 },
        { "10:20:30.123", 10, 20, 30, 1230 },
        { "10:20:30:5", 10, 20, 30, 50 },
        { "-00-01-30-00", 0, 0, 1, 300 },       // a leading sign is taken as the first separator
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        CTime time = before;
        time.Parse(c.text);
        // Parse never turns a value negative, so every case expects positive.
        ExpectTimeFields(time, c.hours, c.minutes, c.seconds, c.milliseconds, true);
    }
    // Nor does it turn a negative value positive.
    CTime negative(-5.0f);
    negative.Parse("01:02:03");
    EXPECT_FALSE(negative.IsPositive());        // the sign is never changed
}

// Both Serialise and the full ToString must read back through Parse to an equal value, wildcards
// and hours above 23 included. The start value differs in every field, so a skipped field would
// show.
TEST(Time, SerialiseReadsBack)
{
    const CTime times[] = { CTime(), MakeTime(9, 5, 7, 250), MakeTime(23, 59, 59, 990), MakeTime(24, 60, 60),
                            MakeTime(99, 0, 1, 10) };
    for (const CTime& time : times)
    {
        CTime read = MakeTime(1, 1, 1, 10);
        read.Parse(time.Serialise());
        EXPECT_EQ(time, read) << time.Serialise();
        read = MakeTime(1, 1, 1, 10);
        read.Parse(time.ToString(true, true, true));
        EXPECT_EQ(time, read) << time.ToString(true, true, true);
    }
}

// The text constructor reads editing-field forms. With a '.' the pieces are minutes, seconds and
// hundredths; without one, "12:30" is hours and minutes. A lone number or letters give zero.
// Seconds are limited to 59 and hundredths to 99, and minutes to INT_MAX. In "-1:30.00" the minus
// applies to the minutes only: -60 + 30 = -30 s, so the result is 30 s, negative. Negative hours
// become 0.
TEST(Time, EditingFieldShortForms)
{
    struct Case { const char* text; unsigned hours, minutes, seconds, milliseconds; bool positive; };
    const Case cases[] = {
        { "01:02.05", 0, 1, 2, 50, true },
        { "1:08.09", 0, 1, 8, 90, true },       // zero-padded pieces read as decimal
        { "1.30", 0, 1, 30, 0, true },
        { "12:30", 12, 30, 0, 0, true },
        { "08:09", 8, 9, 0, 0, true },
        { "1:75.150", 0, 1, 59, 990, true },    // seconds and hundredths limited
        { "-1:30.00", 0, 0, 30, 0, false },     // the sign follows the total
        { "-5:30", 0, 30, 0, 0, true },         // no negative hours
        { "", 0, 0, 0, 0, true },
        { "abc", 0, 0, 0, 0, true },
        { "5", 0, 0, 0, 0, true },
        { "99999999999.5", 0, INT_MAX, 5, 0, true },      // limited to the range of int
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ExpectTimeFields(CTime(std::string(c.text)), c.hours, c.minutes, c.seconds, c.milliseconds, c.positive);
    }
}

// Operators convert both sides to signed seconds, compute, and split again, so the result carries
// its own sign: 10:00:00 - 10:00:10 = -10 s.
TEST(Time, ArithmeticGoesThroughSeconds)
{
    const CTime equal = MakeTime(10, 0, 0);
    const CTime zero = equal - equal;
    ExpectTimeFields(zero, 0, 0, 0, 0, true);

    ExpectTimeFields(MakeTime(10, 0, 0) - MakeTime(10, 0, 10), 0, 0, 10, 0, false);
    ExpectTimeFields(MakeTime(10, 0, 10) - MakeTime(9, 59, 55), 0, 0, 15, 0, true);

    // 0:59:59.5 + 0.5 s carries through seconds and minutes to exactly one hour; taking away 2 h
    // then leaves 1 h, negative.
    CTime sum = MakeTime(0, 59, 59, 500);
    sum += CTime(0.5f);
    ExpectTimeFields(sum, 1, 0, 0, 0, true);
    sum -= MakeTime(2, 0, 0);
    ExpectTimeFields(sum, 1, 0, 0, 0, false);

    // *= scales the signed seconds: 60 × 1.5 = 90 s, then × -2 = -180 s.
    CTime scaled = MakeTime(0, 1, 0);
    scaled *= 1.5f;
    ExpectTimeFields(scaled, 0, 1, 30, 0, true);
    scaled *= -2.0f;
    ExpectTimeFields(scaled, 0, 3, 0, 0, false);

    // /= divides seconds by seconds and stores the quotient as seconds: 180 / 60 = 3 s.
    CTime ratio = MakeTime(0, 3, 0);
    ratio /= MakeTime(0, 1, 0);
    ExpectTimeFields(ratio, 0, 0, 3, 0, true);
    // A non-zero value divided by zero saturates like an infinite float, while 0 / 0 is NaN and
    // gives zero.
    CTime byZero = MakeTime(0, 3, 0);
    byZero /= CTime();
    ExpectTimeFields(byZero, UINT_MAX, 59, 59, 999, true);
    CTime zeroByZero;
    zeroByZero /= CTime();
    ExpectTimeFields(zeroByZero, 0, 0, 0, 0, true);
}

// Comparisons go through signed seconds, so a negative value is below zero. Against a double they
// must hold beyond float range, and any comparison with NaN is false.
TEST(Time, ComparisonsBySeconds)
{
    const CTime early = MakeTime(9, 0, 0);
    const CTime late = MakeTime(9, 0, 1);
    const CTime negative(-1.0f);
    EXPECT_TRUE(early < late);
    EXPECT_TRUE(early <= late);
    EXPECT_TRUE(late > early);
    EXPECT_TRUE(late >= early);
    EXPECT_TRUE(early <= early && early >= early);
    EXPECT_FALSE(early < early);
    EXPECT_TRUE(negative < CTime());
    EXPECT_TRUE(CTime(9.5f) < 10.0);
    EXPECT_FALSE(CTime(10.0f) < 10.0);
    EXPECT_TRUE(CTime(10.0f) < 1e300);          // beyond float range: no undefined conversion
    EXPECT_FALSE(CTime(10.0f) < -1e300);
    EXPECT_FALSE(CTime(10.0f) < std::nan(""));
}

// == compares the fields and the sign, so 5 s and -5 s differ, while IsSameSecond ignores both
// sign and milliseconds. Matches ignores milliseconds and treats the calling side's 24 hours or 60
// minutes or seconds as any value.
TEST(Time, EqualityMatchesAndSameSecond)
{
    EXPECT_TRUE(MakeTime(9, 5, 7, 250) == MakeTime(9, 5, 7, 250));
    EXPECT_TRUE(MakeTime(9, 5, 7, 250) != MakeTime(9, 5, 7, 260));
    EXPECT_TRUE(CTime(5.0f) != CTime(-5.0f));
    EXPECT_TRUE(CTime(5.0f).IsSameSecond(CTime(-5.25f)));
    EXPECT_FALSE(CTime(5.0f).IsSameSecond(CTime(6.0f)));

    const CTime target = MakeTime(13, 30, 15, 500);
    EXPECT_TRUE(MakeTime(24, 60, 60).Matches(target));
    EXPECT_TRUE(MakeTime(13, 60, 15).Matches(target));
    EXPECT_TRUE(MakeTime(13, 30, 15).Matches(target));      // milliseconds ignored
    EXPECT_FALSE(MakeTime(13, 31, 60).Matches(target));
    EXPECT_FALSE(target.Matches(MakeTime(24, 60, 60)));     // wildcards count on this side only
}

// The difference is in whole milliseconds, truncated and clamped to int: 1 s - 2.5 s = -1500, and
// differences beyond int give INT_MAX or INT_MIN. Two equal huge values give 0.
TEST(Time, MillisecondsSinceIsTruncatedAndLimited)
{
    EXPECT_EQ(25, MakeTime(0, 1, 0, 25).GetMillisecondsSince(MakeTime(0, 1, 0)));
    EXPECT_EQ(-1500, CTime(1.0f).GetMillisecondsSince(CTime(2.5f)));
    EXPECT_EQ(INT_MAX, CTime(1e30f).GetMillisecondsSince(CTime()));
    EXPECT_EQ(INT_MIN, CTime(-1e30f).GetMillisecondsSince(CTime()));
    EXPECT_EQ(0, CTime(1e30f).GetMillisecondsSince(CTime(1e30f)));
}

// Each Can… check tells whether its step would change the value, and a step at its limit leaves
// the value as it was. Minutes and seconds stop at 0 and 59 instead of carrying. Hundredths rise
// only below 990, step 5 ms down to 0, and never borrow from the seconds.
TEST(Time, EditingStepsStopAtTheirLimits)
{
    // Member-function pointers let one loop drive every editing step together with its check.
    struct Case { const char* name; void (CTime::*step)(); bool (CTime::*can)() const;
                  CTime start; unsigned minutes, seconds, milliseconds; bool possible; };
    const Case cases[] = {
        { "minute up", &CTime::IncrementMinute, &CTime::CanIncrementMinute, MakeTime(0, 58, 0), 59, 0, 0, true },
        { "minute up at 59", &CTime::IncrementMinute, &CTime::CanIncrementMinute, MakeTime(0, 59, 0), 59, 0, 0, false },
        { "second up", &CTime::IncrementSecond, &CTime::CanIncrementSecond, MakeTime(0, 0, 10), 0, 11, 0, true },
        { "second up at 59", &CTime::IncrementSecond, &CTime::CanIncrementSecond, MakeTime(0, 0, 59), 0, 59, 0, false },
        { "minute down at 0", &CTime::DecrementMinute, &CTime::CanDecrementMinute, MakeTime(0, 0, 5), 0, 5, 0, false },
        { "minute down", &CTime::DecrementMinute, &CTime::CanDecrementMinute, MakeTime(0, 1, 5), 0, 5, 0, true },
        { "second down at 0", &CTime::DecrementSecond, &CTime::CanDecrementSecond, MakeTime(0, 1, 0), 1, 0, 0, false },
        { "second down", &CTime::DecrementSecond, &CTime::CanDecrementSecond, MakeTime(0, 1, 1), 1, 0, 0, true },
        { "hundredths up", &CTime::IncrementHundredths, &CTime::CanIncrementHundredths, CTime(0.98f), 0, 0, 990, true },
        { "hundredths up at 990", &CTime::IncrementHundredths, &CTime::CanIncrementHundredths, CTime(0.99f), 0, 0, 990, false },
        { "hundredths up at 995", &CTime::IncrementHundredths, &CTime::CanIncrementHundredths, CTime(0.995f), 0, 0, 995, false },
        { "hundredths down", &CTime::DecrementHundredths, &CTime::CanDecrementHundredths, CTime(0.25f), 0, 0, 240, true },
        { "hundredths down at 5", &CTime::DecrementHundredths, &CTime::CanDecrementHundredths, CTime(0.005f), 0, 0, 0, true },
        { "hundredths down at 0", &CTime::DecrementHundredths, &CTime::CanDecrementHundredths, CTime(1.0f), 0, 1, 0, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTime time = c.start;
        // The check runs before the step, so it describes the start value.
        EXPECT_EQ(c.possible, (time.*c.can)());
        (time.*c.step)();
        // In every case the hours stay 0 and the value stays positive.
        ExpectTimeFields(time, 0, c.minutes, c.seconds, c.milliseconds, true);
    }
}

// IsPm is true from hour 12 on, including the wildcard hour 24.
TEST(Time, AfternoonIncludesTheHourWildcard)
{
    EXPECT_FALSE(MakeTime(11, 59, 59).IsPm());
    EXPECT_TRUE(MakeTime(12, 0, 0).IsPm());
    EXPECT_TRUE(MakeTime(24, 0, 0).IsPm());
}
