// Functions of a DMX channel range, with their short and long names.
#pragma once

#include <cstdint>
#include <string>

enum class TChannelFunction : std::uint32_t
{
    On = 0,
    Off = 1,
    Idle = 2,
    Reserved = 3,
    ControlMsb = 4,
    ControlLsb = 5,
    Closed = 6,
    Random = 7,
    Linear = 8,
    Pulse = 9,
    Shake = 10,
    IndexMsb = 11,
    IndexLsb = 12,
    RotateCw = 13,
    RotateCcw = 14,
    None = 15,
    RedMsb = 16,
    RedLsb = 17,
    GreenMsb = 18,
    GreenLsb = 19,
    BlueMsb = 20,
    BlueLsb = 21,
    WhiteMsb = 22,
    WhiteLsb = 23,
    AmberMsb = 24,
    AmberLsb = 25,
    CyanMsb = 26,
    CyanLsb = 27,
    MagentaMsb = 28,
    MagentaLsb = 29,
    YellowMsb = 30,
    YellowLsb = 31,
    HueMsb = 32,
    SaturationMsb = 33,
    PanMsb = 34,
    PanLsb = 35,
    TiltMsb = 36,
    TiltLsb = 37,
    Scroll = 38,
    FunctionManual = 39,
    FunctionScroll = 40,
    FunctionRandom = 41,
    FunctionRotationCw = 42,
    FunctionRotationCcw = 43,
    FunctionShake = 44,
    FunctionScrollRotationCw = 45,
    FunctionScrollRotationCcw = 46,
    Blade1A = 47,
    Blade1B = 48,
    Blade2A = 49,
    Blade2B = 50,
    Blade3A = 51,
    Blade3B = 52,
    Blade4A = 53,
    Blade4B = 54,
    Rotation = 55,
    Speed = 56,
    Z = 57,
    ZLsb = 58,
    Unknown = 59,
};

// The short name of a function: the long name without a trailing " MSB" for the colour,
// pan, tilt and control channels; values above 59 give the empty text.
std::string GetChannelFunctionName(TChannelFunction function);

// The long name of a function; values above 59 give the empty text.
std::string GetChannelFunctionLongName(TChannelFunction function);

// The first function whose short name, else the first whose long name, equals the text
// ignoring case ("Function Index" stands for "Function Manual"); TChannelFunction::Unknown
// when none matches.
TChannelFunction GetChannelFunctionFromName(const std::string& name);
