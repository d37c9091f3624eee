// Names of the TOrientation values.
#include "shared/foundation/Orientation.h"

#include "shared/foundation/NameLookup.h"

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

std::string GetOrientationName(TOrientation orientation)
{
    return GetTableName(sNames, static_cast<std::uint32_t>(orientation), sNames[0]);
}

TOrientation GetOrientationFromName(const std::string& name)
{
    return static_cast<TOrientation>(FindTableName<7>(sNames, name));
}
