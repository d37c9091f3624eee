// Signed time value (hours, minutes, seconds, milliseconds): a time of day or a span of time.
#include "shared/values/Time.h"

#include "shared/values/NumberText.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

static const unsigned kMillisecondsPerSecond = 1000;
static const unsigned kMillisecondsPerMinute = 60 * kMillisecondsPerSecond;
// One hour is 3,600,000 ms; SetSeconds and GetMilliseconds split and join the fields with these.
static const unsigned kMillisecondsPerHour = 60 * kMillisecondsPerMinute;
static const unsigned kHoursPerHalfDay = 12;

// A double as a float without leaving the float range: beyond it lies infinity.
static float ToFloat(double value)
{
    // NaN fails both comparisons and is cast as it is.
    if (value > FLT_MAX)
    {
        return INFINITY;
    }
    if (value < -FLT_MAX)
    {
        return -INFINITY;
    }
    return static_cast<float>(value);
}

CTime::CTime()
    : mHours(0), mMinutes(0), mSeconds(0), mMilliseconds(0), mPositive(true)
{
}

CTime::CTime(float seconds)
    : CTime()
{
    SetSeconds(seconds);
}

CTime::CTime(const boost::posix_time::ptime& moment)
    : CTime()
{
    // Special values such as not-a-date-time or the infinities leave the zero time.
    if (moment.is_special())
    {
        return;
    }
    // Only the time of day is used: the date is dropped and digits below a millisecond are cut.
    // Example: 13:45:07.250 is 49507250000 µs, giving 13 h, 825 % 60 = 45 min, 49507 % 60 = 7 s
    // and 49507250 % 1000 = 250 ms.
    const std::int64_t micro = moment.time_of_day().total_microseconds();
    if (micro < 0)
    {
        return;
    }
    mHours = static_cast<unsigned>(micro / 3600000000LL);
    mMinutes = static_cast<unsigned>((micro / 60000000LL) % 60);
    mSeconds = static_cast<unsigned>((micro / 1000000LL) % 60);
    mMilliseconds = static_cast<unsigned>((micro / 1000LL) % 1000);
}

CTime::CTime(const std::string& text)
    : CTime()
{
    // All numbers are read as decimal, so zero-padded pieces ("08", "09") read as they look.
    int first = 0;
    int second = 0;
    int third = 0;
    std::size_t end = 0;
    // A text whose first number does not read, or is not followed by ':' or '.', leaves the zero
    // time.
    if (!ReadIntPrefix(text, 10, first, &end))
    {
        return;
    }
    const char firstSeparator = end < text.size() ? text[end] : '\0';
    if (firstSeparator != ':' && firstSeparator != '.')
    {
        return;
    }
    const std::string afterFirst = text.substr(end + 1);
    if (!ReadIntPrefix(afterFirst, 10, second, &end))
    {
        return;
    }
    // Example: "1:23.45" reads 1, 23 and 45, giving 83.45 s, which SetSeconds splits into 1 min 23
    // s 450 ms. When the hundredths do not read, as in "1:23.x", the text falls to the
    // hours:minutes branch and gives 1 h 23 min.
    if (firstSeparator == ':' && end < afterFirst.size() && afterFirst[end] == '.'
        && ReadIntPrefix(afterFirst.substr(end + 1), 10, third))
    {
        // minutes:seconds.hundredths
        const double total = first * 60.0 + std::min(second, 59) + std::min(third, 99) / 100.0;
        // Seconds above 59 and hundredths above 99 are cut before the sum, while the minutes have
        // no limit, so "75:10.00" gives 4510 s, or 1 h 15 min 10 s.
        SetSeconds(ToFloat(total));
    }
    else if (firstSeparator == '.')
    {
        // minutes.seconds
        mMinutes = static_cast<unsigned>(std::max(first, 0));
        // Negative pieces become 0, with no carry, so "1.75" keeps 75 seconds.
        mSeconds = static_cast<unsigned>(std::max(second, 0));
    }
    else
    {
        // hours:minutes
        mHours = static_cast<unsigned>(std::max(first, 0));
        // No limit and no carry here either: "08:75" stores 8 h and 75 min.
        mMinutes = static_cast<unsigned>(std::max(second, 0));
    }
}

CTime& CTime::SetSeconds(float seconds)
{
    mHours = 0;
    mMinutes = 0;
    mSeconds = 0;
    mMilliseconds = 0;
    mPositive = true;
    // NaN gives the zero time; infinities go on and saturate below.
    if (std::isnan(seconds))
    {
        return *this;
    }
    // Whole milliseconds first, so that a value just below a whole second carries into it.
    const double totalMilliseconds = std::floor(std::fabs(static_cast<double>(seconds)) * 1000.0 + 0.5);
    // The largest magnitude that fits is UINT_MAX hours plus 59:59.999; anything at or above it,
    // infinity included, is stored as that largest time.
    const double largest = static_cast<double>(UINT_MAX) * kMillisecondsPerHour + (kMillisecondsPerHour - 1);
    std::uint64_t hours = UINT_MAX;
    std::uint64_t rest = kMillisecondsPerHour - 1;
    if (totalMilliseconds < largest)
    {
        // Example: 3725.5 s is 3725500 ms, giving 1 h, a rest of 125500, then 2 min, 125 % 60 = 5
        // s and 500 ms.
        const std::uint64_t whole = static_cast<std::uint64_t>(totalMilliseconds);
        hours = whole / kMillisecondsPerHour;
        rest = whole % kMillisecondsPerHour;
        // Near the limit the double cannot hold every millisecond, so the division can still land
        // past UINT_MAX hours; the result then saturates as well.
        if (hours > UINT_MAX)
        {
            hours = UINT_MAX;
            rest = kMillisecondsPerHour - 1;
        }
    }
    mHours = static_cast<unsigned>(hours);
    mMinutes = static_cast<unsigned>(rest / kMillisecondsPerMinute);
    mSeconds = static_cast<unsigned>(rest / kMillisecondsPerSecond % 60);
    mMilliseconds = static_cast<unsigned>(rest % kMillisecondsPerSecond);
    // Zero counts as positive, also when a tiny negative value rounds to it.
    mPositive = !(seconds < 0) || totalMilliseconds == 0;
    return *this;
}

CTime& CTime::SetTotalSeconds(unsigned seconds)
{
    // Example: 3725 gives 1 h 2 min 5 s, with no milliseconds and a positive sign.
    mHours = seconds / 3600;
    mMinutes = seconds % 3600 / 60;
    mSeconds = seconds % 60;
    mMilliseconds = 0;
    mPositive = true;
    return *this;
}

float CTime::GetSeconds() const
{
    // The sum is done in double and then cut to float, so above 16384 s, about 4.5 h, whole
    // milliseconds are lost. Every ordering and arithmetic operator goes through this value, so
    // two such times a millisecond apart can compare equal.
    const double magnitude = mHours * 3600.0 + mMinutes * 60.0 + mSeconds + mMilliseconds / 1000.0;
    const float value = ToFloat(magnitude);
    return mPositive ? value : -value;
}

unsigned CTime::GetMilliseconds() const
{
    // Unsigned arithmetic with the sign ignored; it wraps modulo 2^32 above about 1193 hours.
    return mHours * kMillisecondsPerHour + mMinutes * kMillisecondsPerMinute
        + mSeconds * kMillisecondsPerSecond + mMilliseconds;
}

unsigned CTime::GetTotalSeconds() const
{
    // Milliseconds and sign are ignored; the sum wraps modulo 2^32 for very large hours.
    return mHours * 3600u + mMinutes * 60u + mSeconds;
}

int CTime::GetMillisecondsSince(const CTime& other) const
{
    const float difference = GetSeconds() - other.GetSeconds();
    // Cut toward zero: 1.5 s since 0.25 s gives 1250, and -0.0015 s gives -1. Infinity minus
    // infinity is NaN and gives 0, and results beyond the int range saturate.
    const double milliseconds = std::trunc(static_cast<double>(difference) * 1000.0);
    if (std::isnan(milliseconds))
    {
        return 0;
    }
    if (milliseconds >= static_cast<double>(INT_MAX))
    {
        return INT_MAX;
    }
    if (milliseconds <= static_cast<double>(INT_MIN))
    {
        return INT_MIN;
    }
    return static_cast<int>(milliseconds);
}

bool CTime::operator==(const CTime& other) const
{
    // Compares field by field, so unlike operator< it tells apart times a millisecond apart at any
    // size; SetSeconds stores zero as positive, so zeros from arithmetic compare equal.
    return mHours == other.mHours && mMinutes == other.mMinutes && mSeconds == other.mSeconds
        && mMilliseconds == other.mMilliseconds && mPositive == other.mPositive;
}

bool CTime::operator!=(const CTime& other) const
{
    return !(*this == other);
}

bool CTime::IsSameSecond(const CTime& other) const
{
    // Milliseconds and sign are not compared.
    return mHours == other.mHours && mMinutes == other.mMinutes && mSeconds == other.mSeconds;
}

bool CTime::Matches(const CTime& other) const
{
    // Wildcards count only on this side: a wildcard hour here matches any hour, but a wildcard in
    // other matches only the same wildcard here. Milliseconds and sign are not compared.
    return (mHours == kHourWildcard || mHours == other.mHours)
        && (mMinutes == kMinuteWildcard || mMinutes == other.mMinutes)
        && (mSeconds == kSecondWildcard || mSeconds == other.mSeconds);
}

bool CTime::operator<(const CTime& other) const
{
    return GetSeconds() < other.GetSeconds();
}

bool CTime::operator<=(const CTime& other) const
{
    return GetSeconds() <= other.GetSeconds();
}

bool CTime::operator>(const CTime& other) const
{
    return GetSeconds() > other.GetSeconds();
}

bool CTime::operator>=(const CTime& other) const
{
    return GetSeconds() >= other.GetSeconds();
}

bool CTime::operator<(double seconds) const
{
    // The double is first rounded to whole milliseconds, so 1.0004 compares as 1.000 and a time of
    // 1 s is not below it.
    return *this < CTime(ToFloat(seconds));
}

CTime CTime::operator-(const CTime& other) const
{
    // The difference is rebuilt by SetSeconds, rounded to milliseconds and signed by its result: 1
    // s - 2.5 s gives -1.5 s.
    return CTime(GetSeconds() - other.GetSeconds());
}

CTime& CTime::operator-=(const CTime& other)
{
    return SetSeconds(GetSeconds() - other.GetSeconds());
}

CTime& CTime::operator+=(const CTime& other)
{
    return SetSeconds(GetSeconds() + other.GetSeconds());
}

CTime& CTime::operator*=(float factor)
{
    // A negative factor flips the sign; the product passes through float, so large times lose
    // milliseconds.
    return SetSeconds(GetSeconds() * factor);
}

// The ratio is stored as seconds: 3 s divided by 2 s gives 1.5 s.
CTime& CTime::operator/=(const CTime& other)
{
    // Division by a zero span gives infinity or not a number, which SetSeconds limits.
    return SetSeconds(GetSeconds() / other.GetSeconds());
}

void CTime::IncrementMinute()
{
    // Each step stays inside its own field, with no carry: minutes stop at 59 and never roll into
    // hours.
    if (CanIncrementMinute())
    {
        ++mMinutes;
    }
}

void CTime::IncrementSecond()
{
    if (CanIncrementSecond())
    {
        ++mSeconds;
    }
}

void CTime::IncrementHundredths()
{
    if (CanIncrementHundredths())
    {
        // Steps of 10 ms that stop once the field reaches 990: 985 becomes 995 and then goes no
        // further.
        mMilliseconds += 10;
    }
}

void CTime::DecrementMinute()
{
    if (CanDecrementMinute())
    {
        --mMinutes;
    }
}

void CTime::DecrementSecond()
{
    if (CanDecrementSecond())
    {
        --mSeconds;
    }
}

void CTime::DecrementHundredths()
{
    if (CanDecrementHundredths())
    {
        // Below 10 the field drops to 0 rather than wrapping: 5 becomes 0.
        mMilliseconds = mMilliseconds >= 10 ? mMilliseconds - 10 : 0;
    }
}

bool CTime::CanIncrementMinute() const
{
    return mMinutes < 59;
}

bool CTime::CanIncrementSecond() const
{
    return mSeconds < 59;
}

bool CTime::CanIncrementHundredths() const
{
    return mMilliseconds < 990;
}

bool CTime::CanDecrementMinute() const
{
    return mMinutes > 0;
}

bool CTime::CanDecrementSecond() const
{
    return mSeconds > 0;
}

bool CTime::CanDecrementHundredths() const
{
    return mMilliseconds != 0;
}

// Appends "%02u" of value followed by suffix, or "XX" and suffix when value is the wildcard.
static void AppendField(std::string& text, unsigned value, unsigned wildcard, const char* suffix)
{
    if (value == wildcard)
    {
        text += "XX";
    }
    else
    {
        char number[16];
        // Values above 99 print with more digits: 123 gives "123".
        std::snprintf(number, sizeof(number), "%02u", value);
        text += number;
    }
    text += suffix;
}

// The pieces after the hours: minutes, then optionally seconds and hundredths.
static void AppendMinutesAndSeconds(std::string& text, unsigned minutes, unsigned seconds,
    unsigned milliseconds, bool withSeconds, bool withHundredths)
{
    AppendField(text, minutes, CTime::kMinuteWildcard, "");
    if (withSeconds)
    {
        text += ":";
        AppendField(text, seconds, CTime::kSecondWildcard, "");
        if (withHundredths)
        {
            char number[16];
            // Hundredths are cut, not rounded: 457 ms prints ".45". They appear only together with
            // seconds.
            std::snprintf(number, sizeof(number), ".%02u", milliseconds / 10);
            text += number;
        }
    }
}

std::string CTime::ToString(bool hours, bool seconds, bool hundredths) const
{
    // Example: minus 1 h 2 min 5.5 s with every piece gives "-01:02:05.50"; without hours it gives
    // "-02:05.50", and the hour is dropped, not folded into the minutes.
    std::string text = mPositive ? "" : "-";
    if (hours)
    {
        AppendField(text, mHours, kHourWildcard, ":");
    }
    AppendMinutesAndSeconds(text, mMinutes, mSeconds, mMilliseconds, seconds, hundredths);
    return text;
}

std::string CTime::ToStringAmPm(bool hours, bool seconds, bool hundredths) const
{
    std::string text = mPositive ? "" : "-";
    if (hours)
    {
        if (mHours == kHourWildcard)
        {
            text += "XX:";
        }
        else
        {
            // Hours 0 and 12 show as 12 and 13 shows as 1; hours of 24 or more also reduce modulo
            // 12. "%2u" pads with a space, so 9 h gives " 9:".
            const unsigned twelveHour = mHours % kHoursPerHalfDay == 0 ? kHoursPerHalfDay : mHours % kHoursPerHalfDay;
            char number[16];
            std::snprintf(number, sizeof(number), "%2u:", twelveHour);
            text += number;
        }
    }
    AppendMinutesAndSeconds(text, mMinutes, mSeconds, mMilliseconds, seconds, hundredths);
    text += IsPm() ? " PM" : " AM";
    return text;
}

std::string CTime::ToShortString() const
{
    char text[32];
    // No sign and no wildcard handling here: a wildcard prints as its number.
    std::snprintf(text, sizeof(text), "%02u:%02u", mHours, mMinutes);
    return text;
}

std::string CTime::Serialise() const
{
    std::string text = mPositive ? "" : "-";
    // The form is "HH-MM-SS-hh" with the sign in front: 1 h 2 min 5.5 s gives "01-02-05-50".
    // Hundredths are cut, so 5 ms is lost.
    AppendField(text, mHours, kHourWildcard, "-");
    AppendField(text, mMinutes, kMinuteWildcard, "-");
    AppendField(text, mSeconds, kSecondWildcard, "-");
    char number[16];
    std::snprintf(number, sizeof(number), "%02u", mMilliseconds / 10);
    text += number;
    return text;
}

void CTime::Parse(const std::string& text)
{
    // The hours end at the first '-' or ':'; with neither, the time is left unchanged.
    const std::string::size_type hourEnd = text.find_first_of("-:");
    if (hourEnd == std::string::npos)
    {
        return;
    }
    // A field that does not read as a number becomes its wildcard.
    if (!ReadUnsignedPrefix(text, mHours))
    {
        mHours = kHourWildcard;
    }
    const std::string minuteText = text.substr(hourEnd + 1);
    if (!ReadUnsignedPrefix(minuteText, mMinutes))
    {
        mMinutes = kMinuteWildcard;
    }
    // Parsing stops at the first missing separator; the fields after it keep their earlier values,
    // and the sign is never changed.
    const std::string::size_type minuteEnd = minuteText.find_first_of("-:");
    if (minuteEnd == std::string::npos)
    {
        return;
    }
    const std::string secondText = minuteText.substr(minuteEnd + 1);
    if (!ReadUnsignedPrefix(secondText, mSeconds))
    {
        mSeconds = kSecondWildcard;
    }
    // '.' is accepted here too, so the "HH:MM:SS.hh" form of ToString also reads.
    const std::string::size_type secondEnd = secondText.find_first_of("-:.");
    if (secondEnd == std::string::npos)
    {
        return;
    }
    unsigned hundredths = 0;
    // Hundredths are scaled to milliseconds, so "50" gives 500; a piece that does not read gives
    // 0.
    mMilliseconds = ReadUnsignedPrefix(secondText.substr(secondEnd + 1), hundredths) ? hundredths * 10 : 0;
}
