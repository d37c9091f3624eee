// Classes of lighting fixtures, with their names.
#pragma once

#include <cstdint>
#include <string>

enum class TFixtureClass : std::uint32_t
{
    Scanner = 0,
    YokeSpot = 1,
    ColourChanger = 2,
    Strobe = 3,
    Fog = 4,
    Dimmer = 5,
    DimmerChannel = 6,
    Conventional = 7,
    YokeWash = 8,
    Panel = 9,
    Pixel = 10,
    Fan = 11,
    Barrel = 12,
    Flower = 13,
    Led = 14,
    Switchpack = 15,
    SwitchChannel = 16,
    Laser = 17,
    Unknown = 18,
};

// The name of a class; 18 and above give "Unknown".
std::string GetFixtureClassName(TFixtureClass fixtureClass);

// The first class whose name equals the text ignoring case; "color" and "colour" stand for
// "Colour changer" and "yokespot" for "Yoke spot"; TFixtureClass::Unknown when none matches.
TFixtureClass GetFixtureClassFromName(const std::string& name);
