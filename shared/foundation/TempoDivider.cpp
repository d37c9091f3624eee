// Names of the TTempoDivider values.
#include "shared/foundation/TempoDivider.h"

#include "shared/foundation/names/NameLookup.h"

static const char* const sNames[] = {
    "8/1",
    "4/1",
    "2/1",
    "1/1",
    "1/2",
    "1/4",
    "1/8",
    "Unknown",
};

// "Unknown" itself is never compared: an unmatched text gives Unknown.
static const std::uint32_t sSearchLimit = static_cast<std::uint32_t>(TTempoDivider::Unknown);

std::string GetTempoDividerName(TTempoDivider divider)
{
    return GetTableName(sNames, static_cast<std::uint32_t>(divider), sNames[0]);
}

TTempoDivider GetTempoDividerFromName(const std::string& name)
{
    return static_cast<TTempoDivider>(FindTableName<sSearchLimit>(sNames, name));
}
