// Names of the attribute classes.
#include "shared/foundation/AttributeClass.h"

#include "shared/foundation/names/NameLookup.h"
#include "shared/values/Argument.h"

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

void GetAttributeClassDefault(TAttributeClass attributeClass, CArgument& value)
{
    switch (attributeClass)
    {
    case TAttributeClass::Position:
        value.SetCoordinate(CCoordinate(0.0f, 0.0f));
        return;
    case TAttributeClass::Shape:
        // The typed value has no shape setter.
        value = CArgument(CShape());
        return;
    case TAttributeClass::Shutter:
    case TAttributeClass::Lad:
    case TAttributeClass::StandAlone:
    case TAttributeClass::Display:
        value.SetBool(false);
        return;
    case TAttributeClass::Focus:
    case TAttributeClass::Zoom:
        value.SetFloat(0.5f);
        return;
    case TAttributeClass::ColourRgb:
        value.SetColour(CColour8(0, 0, 0, 255));
        return;
    case TAttributeClass::ColourCmy:
    case TAttributeClass::Colour1:
    case TAttributeClass::Colour2:
    case TAttributeClass::Colour3:
        value.SetColour(CColour8(255, 255, 255, 255));
        return;
    case TAttributeClass::Gobo1:
    case TAttributeClass::Gobo2:
    case TAttributeClass::Gobo3:
    case TAttributeClass::Prism:
    case TAttributeClass::Macro:
        value.SetUnsigned(0);
        return;
    case TAttributeClass::Frame:
        value.SetFrame(CFrame());
        return;
    case TAttributeClass::None:
    case TAttributeClass::Lamp1:
    case TAttributeClass::Lamp2:
    case TAttributeClass::Reset:
    case TAttributeClass::Parked:
        return;
    default:
        break;
    }
    if (static_cast<std::uint32_t>(attributeClass) < static_cast<std::uint32_t>(TAttributeClass::Parked))
    {
        value.SetFloat(0.0f);
    }
}
