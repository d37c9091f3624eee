// Short and long names of the channel functions.
#include "shared/foundation/names/ChannelFunction.h"

#include "shared/foundation/names/NameLookup.h"

// Each name sits at the index equal to its value, which the static_assert below checks, so a value
// indexes its name directly.
static const char* const sShortNames[] = {
#define TARVO_NAME(id, value, shortName, longName) shortName,
    TARVO_CHANNEL_FUNCTIONS(TARVO_NAME)
#undef TARVO_NAME
};

static const char* const sLongNames[] = {
#define TARVO_NAME(id, value, shortName, longName) longName,
    TARVO_CHANNEL_FUNCTIONS(TARVO_NAME)
#undef TARVO_NAME
};

static constexpr std::uint32_t sValues[] = {
#define TARVO_VALUE(id, value, shortName, longName) value,
    TARVO_CHANNEL_FUNCTIONS(TARVO_VALUE)
#undef TARVO_VALUE
};
// Checked at compile time: a line added out of value order breaks the build instead of shifting
// every later name.
static_assert(AreConsecutiveFrom(sValues, 0), "a value indexes its name");

// Serves as the bound passed to FindTableName and as the value that means no name matched.
static const std::uint32_t sUnknown = static_cast<std::uint32_t>(TChannelFunction::Unknown);

std::string GetChannelFunctionName(TChannelFunction function)
{
    // Values outside the table give the empty text.
    return GetTableName(sShortNames, static_cast<std::uint32_t>(function), "");
}

std::string GetChannelFunctionLongName(TChannelFunction function)
{
    return GetTableName(sLongNames, static_cast<std::uint32_t>(function), "");
}

TChannelFunction GetChannelFunctionFromName(const std::string& name)
{
    // The alias is replaced before any lookup: "Function Index" becomes "Function Manual", value
    // 39.
    const std::string text = IsSameNameIgnoringCase(name, "Function Index") ? "Function Manual" : name;
    // Short names are searched first and long names only on a miss. "Control" finds 4 by its short
    // name; "Control MSB" misses the short names and finds 4 by its long name.
    std::uint32_t value = FindTableName<sUnknown>(sShortNames, text);
    if (value == sUnknown)
    {
        value = FindTableName<sUnknown>(sLongNames, text);
    }
    return static_cast<TChannelFunction>(value);
}
