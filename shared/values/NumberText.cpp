// Reads a number at the start of a text as the runtime's formatted input would, without its undefined cases.
#include "shared/values/NumberText.h"

#include <climits>
#include <cstdlib>

bool ReadUnsignedPrefix(const std::string& text, unsigned& value, std::size_t* end)
{
    const char* start = text.c_str();
    char* stop = nullptr;
    // strtoul is defined for every input: it saturates and negates modulo its width.
    const unsigned long read = std::strtoul(start, &stop, 10);
    if (stop == start)
    {
        return false;
    }
    if (read > UINT_MAX && read < ULONG_MAX - UINT_MAX)
    {
        value = UINT_MAX;   // a positive number too large for 32 bits
    }
    else
    {
        value = static_cast<unsigned>(read);   // low 32 bits, as the runtime stores a negated value
    }
    if (end)
    {
        *end = static_cast<std::size_t>(stop - start);
    }
    return true;
}

bool ReadIntPrefix(const std::string& text, int base, int& value, std::size_t* end)
{
    const char* start = text.c_str();
    char* stop = nullptr;
    const long read = std::strtol(start, &stop, base);
    if (stop == start)
    {
        return false;
    }
    if (read > INT_MAX)
    {
        value = INT_MAX;
    }
    else if (read < INT_MIN)
    {
        value = INT_MIN;
    }
    else
    {
        value = static_cast<int>(read);
    }
    if (end)
    {
        *end = static_cast<std::size_t>(stop - start);
    }
    return true;
}
