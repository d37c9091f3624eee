// Classes of lighting fixtures, with their names.
#pragma once

#include <cstdint>
#include <string>

// One line per value, in value order: X(enumerator, value, name); the enum and
// the names are both made from it.
#define TARVO_FIXTURE_CLASSES(X) \
    X(Scanner, 0, "Scanner") \
    X(YokeSpot, 1, "Yoke spot") \
    X(ColourChanger, 2, "Colour changer") \
    X(Strobe, 3, "Strobe") \
    X(Fog, 4, "Fog") \
    X(Dimmer, 5, "Dimmer") \
    X(DimmerChannel, 6, "Dimmer Channel") \
    X(Conventional, 7, "Conventional") \
    X(YokeWash, 8, "Yoke wash") \
    X(Panel, 9, "Panel") \
    X(Pixel, 10, "Pixel") \
    X(Fan, 11, "Fan") \
    X(Barrel, 12, "Barrel") \
    X(Flower, 13, "Flower") \
    X(Led, 14, "Led") \
    X(Switchpack, 15, "Switchpack") \
    X(SwitchChannel, 16, "Switch Channel") \
    X(Laser, 17, "Laser") \
    X(Unknown, 18, "Unknown")

enum class TFixtureClass : std::uint32_t
{
#define TARVO_ENUMERATOR(id, value, name) id = value,
    TARVO_FIXTURE_CLASSES(TARVO_ENUMERATOR)
#undef TARVO_ENUMERATOR
};

// The name of a class; 18 and above give "Unknown".
std::string GetFixtureClassName(TFixtureClass fixtureClass);

// The first class whose name equals the text ignoring case; "color" and "colour" stand for
// "Colour changer" and "yokespot" for "Yoke spot"; TFixtureClass::Unknown when none matches.
TFixtureClass GetFixtureClassFromName(const std::string& name);
