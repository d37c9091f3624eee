// Names of the fixture classes.
#include "shared/foundation/names/FixtureClass.h"

#include "shared/foundation/names/NameLookup.h"

// The names are made from the same list as the enum, in value order, so a value indexes its name.
static const char* const sNames[] = {
#define TARVO_NAME(id, value, name) name,
    TARVO_FIXTURE_CLASSES(TARVO_NAME)
#undef TARVO_NAME
};

static constexpr std::uint32_t sValues[] = {
#define TARVO_VALUE(id, value, name) value,
    TARVO_FIXTURE_CLASSES(TARVO_VALUE)
#undef TARVO_VALUE
};
static_assert(AreConsecutiveFrom(sValues, 0), "a value indexes its name");

// The bound passed to FindTableName, and also the class an unmatched name yields.
static const std::uint32_t sSearchLimit = static_cast<std::uint32_t>(TFixtureClass::Unknown);

std::string GetFixtureClassName(TFixtureClass fixtureClass)
{
    // Values from 18 up fall back to "Unknown", which is also the name stored at index 18.
    return GetTableName(sNames, static_cast<std::uint32_t>(fixtureClass), "Unknown");
}

TFixtureClass GetFixtureClassFromName(const std::string& name)
{
    // Short forms that stand for a full name.
    std::string text = name;
    // The short forms are replaced before the search. "Colour" becomes "Colour changer", value 2,
    // and "yokespot" becomes "Yoke spot", value 1.
    if (IsSameNameIgnoringCase(text, "color") || IsSameNameIgnoringCase(text, "colour"))
    {
        text = "Colour changer";
    }
    else if (IsSameNameIgnoringCase(text, "yokespot"))
    {
        text = "Yoke spot";
    }
    return static_cast<TFixtureClass>(FindTableName<sSearchLimit>(sNames, text));
}
