// Calendar dates: text forms, parsing, order, wildcard matching and real calendar day counts.
#include "shared/values/Date.h"

#include "support/TempDir.h"
#include "support/Values.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/filesystem.hpp>
#include <fstream>
#include <gtest/gtest.h>

// Checks the three fields one by one, so a failure names the wrong field instead of reporting a
// whole-date mismatch.
static void ExpectDateFields(const CDate& date, unsigned year, unsigned month, unsigned day)
{
    EXPECT_EQ(year, date.GetYear());
    EXPECT_EQ(month, date.GetMonth());
    EXPECT_EQ(day, date.GetDay());
}

// Later tests expect this same default date from a not-a-date value and from a missing file.
TEST(Date, DefaultIsFirstOfJanuary2007)
{
    CDate date;
    ExpectDateFields(date, 2007, 1, 1);
    EXPECT_EQ("2007-01-01", date.ToString());
    EXPECT_EQ("20070101", date.ToCompactString());
}

TEST(Date, TextForms)
{
    struct Case { unsigned year, month, day; const char* text; const char* compact; };
    // Month or day 0 prints as XX, and year 2006 prints as XXXX in the dashed form. The compact
    // form always prints digits. Fields are zero-padded to four, two and two digits, but wider
    // values print in full, as in 12345-123-456.
    const Case cases[] = {
        { 2011, 12, 5, "2011-12-05", "20111205" },
        { 2006, 0, 0, "XXXX-XX-XX", "20060000" },       // wildcards print as numbers in the compact form
        { 2006, 3, 0, "XXXX-03-XX", "20060300" },
        { 2012, 0, 17, "2012-XX-17", "20120017" },
        { 5, 1, 9, "0005-01-09", "00050109" },
        { 12345, 123, 456, "12345-123-456", "12345123456" },
    };
    for (const Case& c : cases)
    {
        const CDate date = MakeDate(c.year, c.month, c.day);
        EXPECT_EQ(c.text, date.ToString());
        EXPECT_EQ(c.compact, date.ToCompactString());
    }
}

TEST(Date, LongTextNamesTheMonth)
{
    // The long form prints the year 2006 as a number. Month 0 is named "Don't care", and month 14
    // gets an empty name, which leaves two spaces.
    EXPECT_EQ("2011, December 12", MakeDate(2011, 12, 12).ToLongString());
    EXPECT_EQ("2007, January 1", CDate().ToLongString());
    EXPECT_EQ("2006, Don't care 0", MakeDate(2006, 0, 0).ToLongString());
    EXPECT_EQ("2011,  5", MakeDate(2011, 14, 5).ToLongString());
}

TEST(Date, ParseTakesPiecesAfterEachDashAndGivesWildcardsForTheRest)
{
    struct Case { const char* text; unsigned year, month, day; };
    // Parse reads an unsigned number at the start and after each dash. A missing or non-numeric
    // piece becomes its wildcard: 2006 for the year, 0 for month and day. Pieces past the third
    // are ignored, and a year too large for 32 bits saturates at 4294967295.
    const Case cases[] = {
        { "2011-12-05", 2011, 12, 5 },
        { "XXXX-XX-XX", 2006, 0, 0 },
        { "2011", 2011, 0, 0 },             // missing pieces are wildcards, not copies of the year
        { "2011-12", 2011, 12, 0 },
        { "2011-XX-05", 2011, 0, 5 },
        { " 2011- 7-3x", 2011, 7, 3 },      // leading blanks skipped, trailing text ignored
        { "", 2006, 0, 0 },
        { "X-12-05", 2006, 12, 5 },
        { "2011-12-05-17", 2011, 12, 5 },
        { "99999999999-1-1", 4294967295u, 1, 1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Starting from 1999-09-09 shows that Parse overwrites every field, not only those present
        // in the text.
        CDate date = MakeDate(1999, 9, 9);
        date.Parse(c.text);
        ExpectDateFields(date, c.year, c.month, c.day);
    }
}

TEST(Date, ParseReadsBackToString)
{
    // The dates include wildcards and a leap day, so ToString and Parse must agree on XXXX, XX and
    // February 29.
    const CDate dates[] = { CDate(), MakeDate(2011, 12, 5), MakeDate(2006, 0, 0), MakeDate(2024, 2, 29),
                            MakeDate(2006, 7, 0), MakeDate(1999, 0, 31) };
    for (const CDate& date : dates)
    {
        CDate read = MakeDate(1, 1, 1);
        read.Parse(date.ToString());
        EXPECT_EQ(date, read) << date.ToString();
    }
}

TEST(Date, ParseCompactNeverThrowsAndReportsShortText)
{
    struct Case { const char* text; bool complete; unsigned year, month, day; };
    // ParseCompact takes the year from the first four characters, then two for the month and two
    // for the day. It returns true only when all three pieces are read, and a single seventh digit
    // is enough for the day. Unreadable year and month become wildcards; a missing day becomes 0,
    // but an unreadable day keeps its old value.
    const Case cases[] = {
        { "20111205", true, 2011, 12, 5 },
        { "20111205999", true, 2011, 12, 5 },
        { "", false, 2006, 0, 0 },
        { "20", false, 20, 0, 0 },
        { "2011", false, 2011, 0, 0 },
        { "201112", false, 2011, 12, 0 },
        { "2011120", true, 2011, 12, 0 },
        { "XXXX1205", false, 2006, 12, 5 },
        { "2011XX05", false, 2011, 0, 5 },
        { "201112XX", false, 2011, 12, 9 },     // an unreadable day keeps its value
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        CDate date = MakeDate(1999, 9, 9);
        bool complete = false;
        // Bad compact text must be reported through the return value, never by an exception.
        EXPECT_NO_THROW(complete = date.ParseCompact(c.text));
        EXPECT_EQ(c.complete, complete);
        ExpectDateFields(date, c.year, c.month, c.day);
    }
}

TEST(Date, OrderComparesYearThenMonthThenDay)
{
    struct Case { CDate left, right; bool lessOrEqual; };
    // The year decides first, so 2007-02-01 <= 2008-01-01 even though its month is larger; equal
    // dates count as <=.
    const Case cases[] = {
        { MakeDate(2007, 2, 1), MakeDate(2008, 1, 1), true },
        { MakeDate(2008, 1, 1), MakeDate(2007, 2, 1), false },
        { MakeDate(2008, 1, 31), MakeDate(2008, 2, 1), true },
        { MakeDate(2008, 2, 1), MakeDate(2008, 1, 31), false },
        { MakeDate(2008, 2, 2), MakeDate(2008, 2, 1), false },
        { MakeDate(2008, 2, 1), MakeDate(2008, 2, 2), true },
        { MakeDate(2008, 2, 1), MakeDate(2008, 2, 1), true },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.lessOrEqual, c.left <= c.right) << c.left.ToString() << " <= " << c.right.ToString();
    }
}

TEST(Date, EqualityComparesAllThreeFields)
{
    EXPECT_TRUE(MakeDate(2011, 12, 5) == MakeDate(2011, 12, 5));
    EXPECT_FALSE(MakeDate(2011, 12, 5) != MakeDate(2011, 12, 5));
    EXPECT_TRUE(MakeDate(2011, 12, 5) != MakeDate(2012, 12, 5));
    EXPECT_TRUE(MakeDate(2011, 12, 5) != MakeDate(2011, 11, 5));
    EXPECT_TRUE(MakeDate(2011, 12, 5) != MakeDate(2011, 12, 6));
}

TEST(Date, WildcardsMatchOnTheirOwnSideOnly)
{
    // Wildcards count only on the date that Matches is called on. The all-wildcard date matches a
    // concrete day, but a concrete day does not match the all-wildcard date, because that
    // argument's fields are compared as plain values.
    const CDate any = MakeDate(2006, 0, 0);
    const CDate fifth = MakeDate(2006, 0, 5);
    const CDate day = MakeDate(2011, 12, 5);
    EXPECT_TRUE(any.Matches(day));
    EXPECT_TRUE(any.Matches(any));
    EXPECT_FALSE(day.Matches(any));
    EXPECT_TRUE(day.Matches(day));
    EXPECT_TRUE(fifth.Matches(day));
    EXPECT_TRUE(fifth.Matches(MakeDate(2030, 2, 5)));
    EXPECT_FALSE(fifth.Matches(MakeDate(2011, 12, 6)));
    // A concrete year must be equal: 2011 matches 2011-12-05, while 2012 does not.
    EXPECT_TRUE(MakeDate(2011, 0, 0).Matches(day));
    EXPECT_FALSE(MakeDate(2012, 0, 0).Matches(day));
}

TEST(Date, LeapYearsAndValidity)
{
    struct Case { unsigned year, month, day; bool leap, valid; };
    // Leap years follow the Gregorian rule, so 1900 is not a leap year and 2000 is. IsValid checks
    // the day against that month's length in that year. Day 0 passes, month 13 fails, and a month
    // wildcard accepts any day, even 45.
    const Case cases[] = {
        { 2012, 2, 29, true, true },
        { 2011, 2, 29, false, false },
        { 2011, 2, 28, false, true },
        { 1900, 2, 29, false, false },
        { 2000, 2, 29, true, true },
        { 2011, 13, 1, false, false },
        { 2011, 0, 45, false, true },       // month wildcard: any day
        { 2011, 4, 31, false, false },
        { 2011, 4, 30, false, true },
        { 2011, 12, 31, false, true },
        { 2011, 12, 32, false, false },
        { 2011, 6, 0, false, true },
    };
    for (const Case& c : cases)
    {
        const CDate date = MakeDate(c.year, c.month, c.day);
        EXPECT_EQ(c.leap, date.IsLeapYear()) << date.ToString();
        EXPECT_EQ(c.valid, date.IsValid()) << date.ToString();
    }
}

TEST(Date, DayNumbersCountRealCalendarDays)
{
    struct Case { CDate from, to; int days; };
    // Differences must cross month, year and leap-day edges correctly. For example, 2012-02-28 to
    // 03-01 is 2 days, but in 2011 it is 1. Here 2006 with concrete month and day counts as a real
    // year.
    const Case cases[] = {
        { MakeDate(2011, 1, 31), MakeDate(2011, 2, 1), 1 },
        { MakeDate(2011, 2, 28), MakeDate(2011, 3, 1), 1 },
        { MakeDate(2012, 2, 28), MakeDate(2012, 3, 1), 2 },
        { MakeDate(2012, 2, 29), MakeDate(2012, 3, 1), 1 },
        { MakeDate(1900, 2, 28), MakeDate(1900, 3, 1), 1 },
        { MakeDate(2000, 2, 28), MakeDate(2000, 3, 1), 2 },
        { MakeDate(2011, 12, 31), MakeDate(2012, 1, 1), 1 },
        { MakeDate(2006, 12, 31), MakeDate(2007, 1, 1), 1 },
        { MakeDate(2011, 1, 1), MakeDate(2012, 1, 1), 365 },
        { MakeDate(2012, 1, 1), MakeDate(2013, 1, 1), 366 },
        { MakeDate(2011, 1, 20), MakeDate(2011, 2, 3), 14 },
        { MakeDate(2011, 2, 20), MakeDate(2011, 3, 6), 14 },
        { MakeDate(2011, 3, 1), MakeDate(2011, 2, 28), -1 },
    };
    for (const Case& c : cases)
    {
        // The difference is cast to int so that a backwards pair, such as March 1 to February 28,
        // reads as -1.
        EXPECT_EQ(c.days, static_cast<int>(c.to.GetDayNumber() - c.from.GetDayNumber()))
            << c.from.ToString() << " to " << c.to.ToString();
        // Each day is 86400000 ms. Both sides are unsigned, so the -1 case wraps the same way on
        // each side and still compares equal.
        EXPECT_EQ(static_cast<unsigned>(c.days) * 86400000u, c.to.GetMilliseconds() - c.from.GetMilliseconds())
            << c.from.ToString() << " to " << c.to.ToString();
    }
}

TEST(Date, DayNumbersAgreeWithTheDateLibrary)
{
    // Walks weekly from 800 days before to about 3000 days after 2007-01-01. Each step checks that
    // a CDate built from a boost date keeps boost's day distance.
    const boost::gregorian::date first(2007, 1, 1);
    for (int offset = -800; offset < 3000; offset += 7)
    {
        const boost::gregorian::date day = first + boost::gregorian::days(offset);
        EXPECT_EQ(static_cast<unsigned>(offset), CDate(day).GetDayNumber() - CDate(first).GetDayNumber());
    }
}

TEST(Date, DayNumbersOfWildcardsAndNonsenseStayInOrder)
{
    // Wildcard and out-of-range fields count as the nearest real date; nothing throws.
    EXPECT_EQ(MakeDate(2011, 1, 1).GetDayNumber(), MakeDate(2011, 0, 0).GetDayNumber());
    // Day 0 counts as the first of its month.
    EXPECT_EQ(MakeDate(2011, 12, 1).GetDayNumber(), MakeDate(2011, 12, 0).GetDayNumber());
    // Day 31 in February counts as the last real day, 28, in 2011.
    EXPECT_EQ(MakeDate(2011, 2, 28).GetDayNumber(), MakeDate(2011, 2, 31).GetDayNumber());
    // Month 77 and day 99 both fall back to December 31.
    EXPECT_EQ(MakeDate(2011, 12, 31).GetDayNumber(), MakeDate(2011, 77, 99).GetDayNumber());
    // The year wildcard 2006 still sorts before the default date 2007-01-01.
    EXPECT_LT(MakeDate(2006, 0, 0).GetDayNumber(), MakeDate(2007, 1, 1).GetDayNumber());
    EXPECT_LE(MakeDate(0, 0, 0).GetDayNumber(), MakeDate(2006, 0, 0).GetDayNumber());
    // The largest unsigned fields must not wrap around below a far-future real date.
    EXPECT_GE(MakeDate(4294967295u, 4294967295u, 4294967295u).GetDayNumber(), MakeDate(9999, 12, 31).GetDayNumber());
}

TEST(Date, FromCalendarDate)
{
    ExpectDateFields(CDate(boost::gregorian::date(2011, 12, 5)), 2011, 12, 5);
    ExpectDateFields(CDate(boost::gregorian::date(2012, 2, 29)), 2012, 2, 29);
    // A not-a-date-time value gives the default 2007-01-01 instead of failing.
    ExpectDateFields(CDate(boost::gregorian::date(boost::date_time::not_a_date_time)), 2007, 1, 1);
}

TEST(Date, FromFileIsTheUtcDateOfItsLastWrite)
{
    CTempDir dir;
    const std::string path = dir / "file.txt";
    std::ofstream(path) << "x";
    struct Case { int year, month, day, hour, minute; };
    const Case cases[] = {
        { 2011, 12, 5, 23, 59 },
        { 2012, 2, 29, 0, 0 },
        { 1999, 12, 31, 12, 30 },
    };
    for (const Case& c : cases)
    {
        const boost::posix_time::ptime written(boost::gregorian::date(c.year, c.month, c.day),
            boost::posix_time::hours(c.hour) + boost::posix_time::minutes(c.minute));
        const boost::posix_time::ptime epoch(boost::gregorian::date(1970, 1, 1));
        // last_write_time takes seconds since the Unix epoch, found by subtracting the 1970-01-01
        // ptime. The 23:59 and 00:00 cases sit at day edges, so any shift away from UTC would
        // change the expected day.
        boost::filesystem::last_write_time(path, (written - epoch).total_seconds());
        ExpectDateFields(CDate(boost::filesystem::path(path)), c.year, c.month, c.day);
    }
}

TEST(Date, FromMissingFileIsTheDefault)
{
    CTempDir dir;
    // A file that does not exist gives the default date rather than an error.
    ExpectDateFields(CDate(boost::filesystem::path(dir / "missing.txt")), 2007, 1, 1);
}
