// Names of the fixture classes.
#include "shared/foundation/names/FixtureClass.h"

#include "shared/foundation/names/NameLookup.h"

static const char* const sNames[] = {
    "Scanner",
    "Yoke spot",
    "Colour changer",
    "Strobe",
    "Fog",
    "Dimmer",
    "Dimmer Channel",
    "Conventional",
    "Yoke wash",
    "Panel",
    "Pixel",
    "Fan",
    "Barrel",
    "Flower",
    "Led",
    "Switchpack",
    "Switch Channel",
    "Laser",
    "Unknown",
};

static const std::uint32_t sSearchLimit = static_cast<std::uint32_t>(TFixtureClass::Unknown);

std::string GetFixtureClassName(TFixtureClass fixtureClass)
{
    return GetTableName(sNames, static_cast<std::uint32_t>(fixtureClass), "Unknown");
}

TFixtureClass GetFixtureClassFromName(const std::string& name)
{
    // Short forms that stand for a full name.
    std::string text = name;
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
