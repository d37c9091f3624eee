// Classes of fixture attributes, with their names.
#pragma once

#include <cstdint>
#include <string>

class CArgument;

// Several classes share one printed name (the three strobes, colours, gobos, lamps, customs).
enum class TAttributeClass : std::uint32_t
{
    Position = 0,
    Shape = 1,
    None = 2,
    Dimmer = 3,
    Shutter = 4,
    Iris = 5,
    Focus = 6,
    Zoom = 7,
    Frost = 8,
    StrobeLinear = 9,
    StrobePulse = 10,
    StrobeRandom = 11,
    ColourRgb = 12,
    ColourCmy = 13,
    ColourAmber = 14,
    Colour1 = 15,
    Colour2 = 16,
    Colour3 = 17,
    Colour1Scroll = 18,
    Colour2Scroll = 19,
    Colour3Scroll = 20,
    Colour1Random = 21,
    Colour2Random = 22,
    Gobo1 = 23,
    Gobo1Rotation = 24,
    Gobo2 = 25,
    Gobo2Rotation = 26,
    Gobo3 = 27,
    Gobo3Rotation = 28,
    GoboScroll = 29,
    GoboIndex = 30,
    GoboShake = 31,
    Prism = 32,
    PrismScroll = 33,
    PrismShake = 34,
    PrismRotation = 35,
    PrismIndex = 36,
    Lamp1 = 37,
    Lamp2 = 38,
    Reset = 39,
    Fog = 40,
    Lad = 41,
    StandAlone = 42,
    Display = 43,
    Barrel = 44,
    Macro = 45,
    Frame = 46,
    Custom1 = 47,
    Custom2 = 48,
    Custom3 = 49,
    Custom4 = 50,
    Custom5 = 51,
    Custom6 = 52,
    Custom7 = 53,
    Custom8 = 54,
    Parked = 55,
};

// The name of a class; values above 55 give the empty text.
std::string GetAttributeClassName(TAttributeClass attributeClass);

// The lowest class below Parked whose name equals the text ignoring case; TAttributeClass::Parked
// when none does.
TAttributeClass GetAttributeClassFromName(const std::string& name);

// Gives the typed value the default of the class: a coordinate, shape or frame for those
// classes, a bool, unsigned, colour or float for the others; classes None, Lamp1, Lamp2, Reset,
// Parked and above leave the value as it was.
void GetAttributeClassDefault(TAttributeClass attributeClass, CArgument& value);
