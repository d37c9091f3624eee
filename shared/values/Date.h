// Calendar date (year, month, day) whose fields may be wildcards, as used by the clock, units and logs.
#pragma once

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/filesystem/path.hpp>
#include <string>

class CDate
{
public:
    // Field values that match anything and print as "X" characters.
    static constexpr unsigned kYearWildcard = 2006;
    static constexpr unsigned kMonthWildcard = 0;
    static constexpr unsigned kDayWildcard = 0;

    CDate();
    explicit CDate(const boost::gregorian::date& date);
    // The UTC date of the file's last write; the default date when it cannot be read.
    explicit CDate(const boost::filesystem::path& path);

    unsigned GetYear() const { return mYear; }
    void SetYear(unsigned year) { mYear = year; }
    unsigned GetMonth() const { return mMonth; }
    void SetMonth(unsigned month) { mMonth = month; }
    unsigned GetDay() const { return mDay; }
    void SetDay(unsigned day) { mDay = day; }

    bool operator==(const CDate& other) const;
    bool operator!=(const CDate& other) const;
    // Calendar order: year first, then month, then day.
    bool operator<=(const CDate& other) const;

    // True when each field equals the other's or is this date's wildcard.
    bool Matches(const CDate& other) const;
    bool IsLeapYear() const;
    bool IsValid() const;

    // Consecutive calendar days give consecutive numbers, so the difference of two day numbers
    // is the real number of days between them. Wildcard or out-of-range fields count as the
    // nearest real date (month 0 as January, day 0 as the first).
    unsigned GetDayNumber() const;
    // The day number in milliseconds, modulo 2^32: differences of nearby dates are exact.
    unsigned GetMilliseconds() const;

    std::string ToString() const;           // "2011-12-05", wildcards as "XXXX-XX-XX"
    std::string ToCompactString() const;    // "20111205"
    std::string ToLongString() const;       // "2011, December 5"

    // Reads year, month and day joined by "-"; a missing or unreadable piece gives its wildcard.
    void Parse(const std::string& text);
    // Reads eight digits: year, month, day. A year or month piece that is missing or not a number
    // gives its wildcard; a day piece that is missing gives the wildcard, one that is there but not
    // a number leaves the day as it was. Returns false when any piece was missing or unreadable.
    bool ParseCompact(const std::string& text);

private:
    unsigned mYear;
    unsigned mMonth;
    unsigned mDay;
};
