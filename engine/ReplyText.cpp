// Number readers for unit replies and the text of a system error number, shared by the engine.
#include "engine/ReplyText.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <system_error>

bool ReadUnsigned(const std::string& text, std::uint32_t& value)
{
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
    {
        ++at;
    }
    // Counts, indexes and serial numbers have no sign: "-1" would wrap into 4294967295.
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
    {
        return false;
    }
    const char* start = text.c_str() + at;
    char* end = nullptr;
    errno = 0;
    const unsigned long long number = std::strtoull(start, &end, 10);
    if (end == start)
    {
        return false;
    }
    // A count too large to hold must not wrap into a small one.
    if (errno == ERANGE || number > 0xFFFFFFFFull)
    {
        value = 0xFFFFFFFFu;
    }
    else
    {
        value = static_cast<std::uint32_t>(number);
    }
    return true;
}

bool ReadInteger(const std::string& text, std::int32_t& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    const long long number = std::strtoll(start, &end, 0);
    if (end == start)
    {
        return false;
    }
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<unsigned long long>(number)));
    return true;
}

bool ReadFloat(const std::string& text, float& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    const float number = std::strtof(start, &end);
    // "nan", "inf" and numbers beyond a float's range are no value a unit can mean.
    if (end == start || !std::isfinite(number))
    {
        return false;
    }
    value = number;
    return true;
}

std::string ErrorText(int error)
{
    return std::system_category().message(error);
}
