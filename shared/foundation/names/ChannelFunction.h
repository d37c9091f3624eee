// Functions of a DMX channel range, with their short and long names.
#pragma once

#include <cstdint>
#include <string>

// One line per value, in value order: X(enumerator, value, short name, long name); the enum and
// the names are both made from it.
#define TARVO_CHANNEL_FUNCTIONS(X) \
    X(On, 0, "On", "On") \
    X(Off, 1, "Off", "Off") \
    X(Idle, 2, "Idle", "Idle") \
    X(Reserved, 3, "Reserved", "Reserved") \
    X(ControlMsb, 4, "Control", "Control MSB") \
    X(ControlLsb, 5, "Control LSB", "Control LSB") \
    X(Closed, 6, "Closed", "Closed") \
    X(Random, 7, "Random", "Random") \
    X(Linear, 8, "Linear", "Linear") \
    X(Pulse, 9, "Pulse", "Pulse") \
    X(Shake, 10, "Shake", "Shake") \
    X(IndexMsb, 11, "Index MSB", "Index MSB") \
    X(IndexLsb, 12, "Index LSB", "Index LSB") \
    X(RotateCw, 13, "Rotate CW", "Rotate CW") \
    X(RotateCcw, 14, "Rotate CCW", "Rotate CCW") \
    X(None, 15, "", "") \
    X(RedMsb, 16, "Red", "Red MSB") \
    X(RedLsb, 17, "Red LSB", "Red LSB") \
    X(GreenMsb, 18, "Green", "Green MSB") \
    X(GreenLsb, 19, "Green LSB", "Green LSB") \
    X(BlueMsb, 20, "Blue", "Blue MSB") \
    X(BlueLsb, 21, "Blue LSB", "Blue LSB") \
    X(WhiteMsb, 22, "White", "White MSB") \
    X(WhiteLsb, 23, "White LSB", "White LSB") \
    X(AmberMsb, 24, "Amber", "Amber MSB") \
    X(AmberLsb, 25, "Amber LSB", "Amber LSB") \
    X(CyanMsb, 26, "Cyan", "Cyan MSB") \
    X(CyanLsb, 27, "Cyan LSB", "Cyan LSB") \
    X(MagentaMsb, 28, "Magenta", "Magenta MSB") \
    X(MagentaLsb, 29, "Magenta LSB", "Magenta LSB") \
    X(YellowMsb, 30, "Yellow", "Yellow MSB") \
    X(YellowLsb, 31, "Yellow LSB", "Yellow LSB") \
    X(HueMsb, 32, "Hue MSB", "Hue MSB") \
    X(SaturationMsb, 33, "Saturation MSB", "Saturation MSB") \
    X(PanMsb, 34, "Pan", "Pan MSB") \
    X(PanLsb, 35, "Pan LSB", "Pan LSB") \
    X(TiltMsb, 36, "Tilt", "Tilt MSB") \
    X(TiltLsb, 37, "Tilt LSB", "Tilt LSB") \
    X(Scroll, 38, "Scroll", "Scroll") \
    X(FunctionManual, 39, "Function Manual", "Function Manual") \
    X(FunctionScroll, 40, "Function Scroll", "Function Scroll") \
    X(FunctionRandom, 41, "Function Random", "Function Random") \
    X(FunctionRotationCw, 42, "Function Rotation CW", "Function Rotation CW") \
    X(FunctionRotationCcw, 43, "Function Rotation CCW", "Function Rotation CCW") \
    X(FunctionShake, 44, "Function Shake", "Function Shake") \
    X(FunctionScrollRotationCw, 45, "Function Scroll and Rotation CW", "Function Scroll and Rotation CW") \
    X(FunctionScrollRotationCcw, 46, "Function Scroll and Rotation CCW", "Function Scroll and Rotation CCW") \
    X(Blade1A, 47, "Blade 1A", "Blade 1A") \
    X(Blade1B, 48, "Blade 1B", "Blade 1B") \
    X(Blade2A, 49, "Blade 2A", "Blade 2A") \
    X(Blade2B, 50, "Blade 2B", "Blade 2B") \
    X(Blade3A, 51, "Blade 3A", "Blade 3A") \
    X(Blade3B, 52, "Blade 3B", "Blade 3B") \
    X(Blade4A, 53, "Blade 4A", "Blade 4A") \
    X(Blade4B, 54, "Blade 4B", "Blade 4B") \
    X(Rotation, 55, "Rotation", "Rotation") \
    X(Speed, 56, "Speed", "Speed") \
    X(Z, 57, "Z", "Z") \
    X(ZLsb, 58, "Z LSB", "Z LSB") \
    X(Unknown, 59, "Unknown", "Unknown")

enum class TChannelFunction : std::uint32_t
{
#define TARVO_ENUMERATOR(id, value, shortName, longName) id = value,
    TARVO_CHANNEL_FUNCTIONS(TARVO_ENUMERATOR)
#undef TARVO_ENUMERATOR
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
