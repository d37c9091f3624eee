// Signed time value (hours, minutes, seconds, milliseconds): a time of day or a span of time.
#pragma once

#include <boost/date_time/posix_time/ptime.hpp>
#include <string>

class CTime
{
public:
    // Field values that match anything and print as "XX".
    static constexpr unsigned kHourWildcard = 24;
    static constexpr unsigned kMinuteWildcard = 60;
    static constexpr unsigned kSecondWildcard = 60;

    CTime();
    explicit CTime(float seconds);
    // The time of day of a date-and-time; zero for a special value.
    explicit CTime(const boost::posix_time::ptime& moment);
    // The short forms of an editing field: "m:s.hh", "m.s" or "h:m".
    explicit CTime(const std::string& text);

    // Rounds to whole milliseconds, then splits into the fields; the sign goes into the flag. A value
    // that does not fit (hours beyond 32 bits, infinity) is limited to the largest time value; not a
    // number gives zero.
    CTime& SetSeconds(float seconds);
    CTime& SetTotalSeconds(unsigned seconds);
    float GetSeconds() const;
    unsigned GetMilliseconds() const;    // magnitude, modulo 2^32
    unsigned GetTotalSeconds() const;    // whole seconds of the magnitude, modulo 2^32
    // (this - other) in milliseconds, truncated toward zero and limited to the range of int.
    int GetMillisecondsSince(const CTime& other) const;

    unsigned GetHour() const { return mHours; }
    unsigned GetMinute() const { return mMinutes; }
    unsigned GetSecond() const { return mSeconds; }
    unsigned GetMillisecond() const { return mMilliseconds; }
    void SetHour(unsigned hours) { mHours = hours; }
    void SetMinute(unsigned minutes) { mMinutes = minutes; }
    void SetSecond(unsigned seconds) { mSeconds = seconds; }
    unsigned GetHundredths() const { return mMilliseconds / 10; }
    void SetHundredths(unsigned hundredths) { mMilliseconds = hundredths * 10; }
    bool IsPositive() const { return mPositive; }
    bool IsPm() const { return mHours > 11; }

    bool operator==(const CTime& other) const;
    bool operator!=(const CTime& other) const;
    bool IsSameSecond(const CTime& other) const;
    // True when each of hours, minutes and seconds equals the other's or is this value's wildcard.
    bool Matches(const CTime& other) const;

    bool operator<(const CTime& other) const;
    bool operator<=(const CTime& other) const;
    bool operator>(const CTime& other) const;
    bool operator>=(const CTime& other) const;
    bool operator<(double seconds) const;

    CTime operator-(const CTime& other) const;
    CTime& operator-=(const CTime& other);
    CTime& operator+=(const CTime& other);
    CTime& operator*=(float factor);
    CTime& operator/=(const CTime& other);

    void IncrementMinute();
    void IncrementSecond();
    void IncrementHundredths();
    void DecrementMinute();
    void DecrementSecond();
    void DecrementHundredths();    // stops at 0
    bool CanIncrementMinute() const;
    bool CanIncrementSecond() const;
    bool CanIncrementHundredths() const;
    bool CanDecrementMinute() const;
    bool CanDecrementSecond() const;
    bool CanDecrementHundredths() const;

    // "-hh:mm:ss.hh" with the hours, seconds and hundredths pieces switched on or off.
    std::string ToString(bool hours, bool seconds, bool hundredths) const;
    // 12-hour form: " 1:05 PM".
    std::string ToStringAmPm(bool hours, bool seconds, bool hundredths) const;
    std::string ToShortString() const;    // "hh:mm"
    std::string Serialise() const;        // "hh-mm-ss-hh", the stored form
    // Reads the text of ToString or Serialise; pieces the text does not reach keep their values.
    void Parse(const std::string& text);

private:
    unsigned mHours;
    unsigned mMinutes;
    unsigned mSeconds;
    unsigned mMilliseconds;
    bool mPositive;
};
