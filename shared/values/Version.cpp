// A version of three numbers (major, minor, build), written "%u.%02u.%u".
#include "shared/values/Version.h"

#include <cmath>
#include <cstdio>

#include <boost/lexical_cast.hpp>

namespace
{
// Relative distance under which major + minor / 100 counts as equal to a
// decimal threshold: above the rounding of both sides (hundredths are not
// exact in binary), far below a hundredth for any 32-bit major.
const double kDecimalTolerance = 1e-12;

// Minor counts as hundredths: 1.14.x gives 1 + 14 / 100, and minor 100 adds a whole 1.
double DecimalValue(const CVersion& v)
{
    return static_cast<double>(v.major) + static_cast<double>(v.minor) / 100.0;
}

bool EqualsAsDecimal(double value, double x)
{
    if (!std::isfinite(x))
        return false;
    // The tolerance scales with x and is absolute below 1; 1 + 14 / 100 and the double 1.14 differ
    // at most by rounding, near 1e-16, far under 1.14e-12.
    return std::fabs(value - x) <= kDecimalTolerance * std::fmax(1.0, std::fabs(x));
}
}

CVersion::CVersion(uint32_t major_, uint32_t minor_, uint32_t build_)
    : major(major_), minor(minor_), build(build_)
{
}

CVersion::CVersion(const std::string& text)
{
    Parse(text);
}

void CVersion::Parse(const std::string& text)
{
    // Reset first, so a throw on the minor leaves 0 in both minor and build.
    major = 0;
    minor = 0;
    build = 0;
    if (text.empty())
        return;

    const std::string::size_type dot = text.find('.');
    const std::string majorText = text.substr(0, dot);
    // Trace for "1.2": majorText is "1" and rest is "2"; rest holds no ".", so minorText and
    // buildText are both "2".
    const std::string rest = dot == std::string::npos ? text : text.substr(dot + 1);
    const std::string::size_type restDot = rest.find('.');
    const std::string minorText = rest.substr(0, restDot);
    const std::string buildText = restDot == std::string::npos ? rest : rest.substr(restDot + 1);

    major = boost::lexical_cast<uint32_t>(majorText);
    minor = boost::lexical_cast<uint32_t>(minorText);
    build = boost::lexical_cast<uint32_t>(buildText);
}

bool CVersion::operator==(const CVersion& other) const
{
    return major == other.major && minor == other.minor && build == other.build;
}

bool CVersion::operator!=(const CVersion& other) const
{
    return !(*this == other);
}

bool CVersion::operator<=(const CVersion& other) const
{
    if (major != other.major)
        return major < other.major;
    if (minor != other.minor)
        return minor < other.minor;
    return build <= other.build;
}

bool CVersion::IsAbove(double x) const
{
    const double value = DecimalValue(*this);
    // The value must be strictly above x and outside the tolerance, so a sum that exceeds x only
    // by rounding is not above.
    return value > x && !EqualsAsDecimal(value, x);
}

bool CVersion::IsAtLeast(double x) const
{
    const double value = DecimalValue(*this);
    // The tolerance also admits a sum that falls just below x by rounding.
    return value >= x || EqualsAsDecimal(value, x);
}

std::string CVersion::ToString() const
{
    char text[48];
    // 48 bytes hold three ten-digit numbers, two dots and the terminator; %02u writes minor 1 as
    // "01".
    std::snprintf(text, sizeof text, "%u.%02u.%u", major, minor, build);
    return text;
}

std::string CVersion::ToShortString() const
{
    char text[32];
    std::snprintf(text, sizeof text, "%u.%02u", major, minor);
    return text;
}
