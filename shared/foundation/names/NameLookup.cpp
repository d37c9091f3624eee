// Case-blind comparison of vocabulary names.
#include "shared/foundation/names/NameLookup.h"

static char ToUpperAscii(char c)
{
    // Only 'a' to 'z' are raised, whatever the locale, so any byte outside ASCII must match
    // exactly.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsSameNameIgnoringCase(const std::string& a, const std::string& b)
{
    // Different lengths can never match, so the loop below only runs on equal sizes.
    if (a.size() != b.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (ToUpperAscii(a[i]) != ToUpperAscii(b[i]))
        {
            return false;
        }
    }
    return true;
}
