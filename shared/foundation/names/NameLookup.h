// Look-ups in the fixed name tables of the lighting vocabulary, by value and by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// True when the texts have the same length and the same characters, ASCII letters compared
// without regard to case.
bool IsSameNameIgnoringCase(const std::string& a, const std::string& b);

// True when the values run first, first + 1, ... in list order, so that a value, less the
// first, indexes the names made from the same list.
template <std::size_t N>
constexpr bool AreConsecutiveFrom(const std::uint32_t (&values)[N], std::uint32_t first)
{
    for (std::size_t i = 0; i < N; ++i)
    {
        if (values[i] != first + i)
        {
            return false;
        }
    }
    return true;
}

// The name of a value, or the fallback when the value lies outside the table.
template <std::size_t N>
const char* GetTableName(const char* const (&names)[N], std::uint32_t value, const char* fallback)
{
    return value < N ? names[value] : fallback;
}

// The first value below Limit whose name equals the text ignoring case; Limit when none does.
template <std::uint32_t Limit, std::size_t N>
std::uint32_t FindTableName(const char* const (&names)[N], const std::string& text)
{
    static_assert(Limit <= N, "the search must stay inside the table");
    for (std::uint32_t value = 0; value < Limit; ++value)
    {
        if (IsSameNameIgnoringCase(names[value], text))
        {
            return value;
        }
    }
    return Limit;
}
