// Names of the TOrientation values.
#include "shared/foundation/Orientation.h"

#include "shared/foundation/names/NameLookup.h"

static const char* const sNames[] = {
    "hlvt",
    "hrvt",
    "vthl",
    "cwtl",
    "cctl",
    "cwbr",
    "cwbl",
    "Unknown",
};

// "Unknown" itself is never compared: an unmatched text gives Unknown.
static const std::uint32_t sSearchLimit = static_cast<std::uint32_t>(TOrientation::Unknown);

std::string GetOrientationName(TOrientation orientation)
{
    return GetTableName(sNames, static_cast<std::uint32_t>(orientation), sNames[0]);
}

TOrientation GetOrientationFromName(const std::string& name)
{
    return static_cast<TOrientation>(FindTableName<sSearchLimit>(sNames, name));
}
