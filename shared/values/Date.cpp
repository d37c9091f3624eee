// Calendar date (year, month, day) whose fields may be wildcards, as used by the clock, units and logs.
#include "shared/values/Date.h"

#include "shared/foundation/names/Month.h"
#include "shared/values/NumberText.h"

#include <algorithm>
#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/conversion.hpp>
#include <boost/filesystem/operations.hpp>
#include <cstdio>

static const unsigned kDefaultYear = 2007;
static const unsigned kMillisecondsPerDay = 86400000u;
// The calendar range of the date library.
static const unsigned kFirstCalendarYear = 1400;
static const unsigned kLastCalendarYear = 9999;

CDate::CDate()
    : mYear(kDefaultYear), mMonth(1), mDay(1)
{
}

CDate::CDate(const boost::gregorian::date& date)
    : CDate()
{
    if (!date.is_special())
    {
        const boost::gregorian::date::ymd_type ymd = date.year_month_day();
        mYear = ymd.year;
        mMonth = ymd.month;
        mDay = ymd.day;
    }
}

CDate::CDate(const boost::filesystem::path& path)
    : CDate()
{
    try
    {
        boost::system::error_code error;
        const std::time_t written = boost::filesystem::last_write_time(path, error);
        if (!error)
        {
            *this = CDate(boost::posix_time::from_time_t(written).date());
        }
    }
    catch (const std::exception&)
    {
        // A time the date library cannot represent: keep the default date.
    }
}

bool CDate::operator==(const CDate& other) const
{
    return mYear == other.mYear && mMonth == other.mMonth && mDay == other.mDay;
}

bool CDate::operator!=(const CDate& other) const
{
    return !(*this == other);
}

bool CDate::operator<=(const CDate& other) const
{
    if (mYear != other.mYear)
    {
        return mYear < other.mYear;
    }
    if (mMonth != other.mMonth)
    {
        return mMonth < other.mMonth;
    }
    return mDay <= other.mDay;
}

bool CDate::Matches(const CDate& other) const
{
    return (mYear == kYearWildcard || mYear == other.mYear)
        && (mMonth == kMonthWildcard || mMonth == other.mMonth)
        && (mDay == kDayWildcard || mDay == other.mDay);
}

bool CDate::IsLeapYear() const
{
    return mYear % 4 == 0 && (mYear % 100 != 0 || mYear % 400 == 0);
}

bool CDate::IsValid() const
{
    switch (mMonth)
    {
    case 0:
        return true;
    case 2:
        return mDay <= (IsLeapYear() ? 29u : 28u);
    case 4:
    case 6:
    case 9:
    case 11:
        return mDay <= 30;
    default:
        return mMonth <= 12 && mDay <= 31;
    }
}

unsigned CDate::GetDayNumber() const
{
    using boost::gregorian::gregorian_calendar;
    const unsigned short year = static_cast<unsigned short>(
        std::min(std::max(mYear, kFirstCalendarYear), kLastCalendarYear));
    const unsigned short month = static_cast<unsigned short>(std::min(std::max(mMonth, 1u), 12u));
    const unsigned lastDay = gregorian_calendar::end_of_month_day(year, month);
    const unsigned short day = static_cast<unsigned short>(std::min(std::max(mDay, 1u), lastDay));
    return static_cast<unsigned>(boost::gregorian::date(year, month, day).day_number());
}

unsigned CDate::GetMilliseconds() const
{
    return GetDayNumber() * kMillisecondsPerDay;   // wraps modulo 2^32
}

std::string CDate::ToString() const
{
    char text[48];
    std::string result;
    if (mYear == kYearWildcard)
    {
        result += "XXXX-";
    }
    else
    {
        std::snprintf(text, sizeof(text), "%04u-", mYear);
        result += text;
    }
    if (mMonth == kMonthWildcard)
    {
        result += "XX-";
    }
    else
    {
        std::snprintf(text, sizeof(text), "%02u-", mMonth);
        result += text;
    }
    if (mDay == kDayWildcard)
    {
        result += "XX";
    }
    else
    {
        std::snprintf(text, sizeof(text), "%02u", mDay);
        result += text;
    }
    return result;
}

std::string CDate::ToCompactString() const
{
    char text[48];
    std::snprintf(text, sizeof(text), "%04u%02u%02u", mYear, mMonth, mDay);
    return text;
}

std::string CDate::ToLongString() const
{
    const std::string month = mMonth <= static_cast<unsigned>(MONTH_UNKNOWN)
        ? GetMonthName(static_cast<TMonth>(mMonth)) : std::string();
    char text[48];
    std::snprintf(text, sizeof(text), "%u, ", mYear);
    std::string result = text;
    result += month;
    std::snprintf(text, sizeof(text), " %u", mDay);
    result += text;
    return result;
}

void CDate::Parse(const std::string& text)
{
    // Each piece is the text after the previous "-"; a piece that is not there reads as nothing.
    const std::string::size_type monthStart = text.find('-');
    const std::string monthText = monthStart == std::string::npos ? std::string() : text.substr(monthStart + 1);
    const std::string::size_type dayStart = monthText.find('-');
    const std::string dayText = dayStart == std::string::npos ? std::string() : monthText.substr(dayStart + 1);

    if (!ReadUnsignedPrefix(text, mYear))
    {
        mYear = kYearWildcard;
    }
    if (monthStart == std::string::npos || !ReadUnsignedPrefix(monthText, mMonth))
    {
        mMonth = kMonthWildcard;
    }
    if (dayStart == std::string::npos || !ReadUnsignedPrefix(dayText, mDay))
    {
        mDay = kDayWildcard;
    }
}

bool CDate::ParseCompact(const std::string& text)
{
    bool complete = true;
    if (!ReadUnsignedPrefix(text.substr(0, 4), mYear))
    {
        mYear = kYearWildcard;
        complete = false;
    }
    if (text.size() <= 4 || !ReadUnsignedPrefix(text.substr(4, 2), mMonth))
    {
        mMonth = kMonthWildcard;
        complete = false;
    }
    if (text.size() <= 6)
    {
        mDay = kDayWildcard;
        complete = false;
    }
    else if (!ReadUnsignedPrefix(text.substr(6, 2), mDay))
    {
        complete = false;
    }
    return complete;
}
