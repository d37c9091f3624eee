// Names of the attribute classes.
#include "shared/foundation/AttributeClass.h"

#include "shared/foundation/NameLookup.h"

static const char* const sNames[] = {
    "Position",
    "Shape",
    "",
    "Dimmer",
    "Shutter",
    "Iris",
    "Focus",
    "Zoom",
    "Frost",
    "Strobe",
    "Strobe",
    "Strobe",
    "Colour RGB",
    "Colour CMY",
    "Colour Amber",
    "Colour",
    "Colour",
    "Colour",
    "Colour 1 scroll",
    "Colour 2 scroll",
    "Colour 3 scroll",
    "Colour random",
    "Colour random",
    "Gobo",
    "Gobo rotation",
    "Gobo",
    "Gobo rotation",
    "Gobo",
    "Gobo rotation",
    "Gobo scroll",
    "Gobo index",
    "Gobo shake",
    "Prism",
    "Prism scroll",
    "Prism shake",
    "Prism rotation",
    "Prism index",
    "Lamp",
    "Lamp",
    "Reset",
    "Fog",
    "LAD",
    "Stand alone",
    "Display",
    "Barrel",
    "Macro",
    "Frame",
    "Custom",
    "Custom",
    "Custom",
    "Custom",
    "Custom",
    "Custom",
    "Custom",
    "Custom",
    "Parked",
};

static const std::uint32_t sSearchLimit = static_cast<std::uint32_t>(TAttributeClass::Parked);

std::string GetAttributeClassName(TAttributeClass attributeClass)
{
    return GetTableName(sNames, static_cast<std::uint32_t>(attributeClass), "");
}

TAttributeClass GetAttributeClassFromName(const std::string& name)
{
    return static_cast<TAttributeClass>(FindTableName<sSearchLimit>(sNames, name));
}
