// A version of three numbers (major, minor, build), written "%u.%02u.%u".
#pragma once

#include <cstdint>
#include <string>

class CVersion
{
public:
    CVersion() = default;
    CVersion(uint32_t major, uint32_t minor, uint32_t build);

    // Reads "major.minor.build"; see Parse.
    // Throws boost::bad_lexical_cast when a number does not convert.
    explicit CVersion(const std::string& text);

    // Resets to 0.0.0, then reads the numbers from the text. The major is the
    // text before the first "." (all of it when there is none); of the rest
    // after it (again all of the text when there is no "."), the minor is the
    // part before its first "." and the build the part after it, or the whole
    // rest when it holds no ".". So "1.01.3" gives 1.1.3, "1.2" gives 1.2.2 and
    // "7" gives 7.7.7; the empty text leaves 0.0.0.
    // Each number is a whole decimal unsigned 32-bit number (leading zeros and
    // a leading sign allowed, "-1" wraps to 4294967295).
    // Throws boost::bad_lexical_cast on the first piece that is not such a
    // number (empty, blanks, other characters, out of range); the numbers read
    // before it stay stored.
    void Parse(const std::string& text);

    bool operator==(const CVersion& other) const;
    bool operator!=(const CVersion& other) const;
    // Older than or equal to other: major, then minor, then build.
    bool operator<=(const CVersion& other) const;

    // major + minor / 100 compared with x; minor counts as hundredths (minor
    // 100 adds a whole 1), the build plays no part. A version equal to x as a
    // decimal number is equal despite binary rounding: 1.14.x is not above
    // 1.14 but is at least 1.14. A not-a-number x gives false.
    bool IsAbove(double x) const;
    bool IsAtLeast(double x) const;

    std::string ToString() const;      // "%u.%02u.%u": 1.01.3
    std::string ToShortString() const; // "%u.%02u": 1.01

    // Set directly by the holders of a version.
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t build = 0;
};
