// Short and long names of the channel functions.
#include "shared/foundation/names/ChannelFunction.h"

#include "shared/foundation/names/NameLookup.h"

static const char* const sShortNames[] = {
    "On",
    "Off",
    "Idle",
    "Reserved",
    "Control",
    "Control LSB",
    "Closed",
    "Random",
    "Linear",
    "Pulse",
    "Shake",
    "Index MSB",
    "Index LSB",
    "Rotate CW",
    "Rotate CCW",
    "",
    "Red",
    "Red LSB",
    "Green",
    "Green LSB",
    "Blue",
    "Blue LSB",
    "White",
    "White LSB",
    "Amber",
    "Amber LSB",
    "Cyan",
    "Cyan LSB",
    "Magenta",
    "Magenta LSB",
    "Yellow",
    "Yellow LSB",
    "Hue MSB",
    "Saturation MSB",
    "Pan",
    "Pan LSB",
    "Tilt",
    "Tilt LSB",
    "Scroll",
    "Function Manual",
    "Function Scroll",
    "Function Random",
    "Function Rotation CW",
    "Function Rotation CCW",
    "Function Shake",
    "Function Scroll and Rotation CW",
    "Function Scroll and Rotation CCW",
    "Blade 1A",
    "Blade 1B",
    "Blade 2A",
    "Blade 2B",
    "Blade 3A",
    "Blade 3B",
    "Blade 4A",
    "Blade 4B",
    "Rotation",
    "Speed",
    "Z",
    "Z LSB",
    "Unknown",
};

static const char* const sLongNames[] = {
    "On",
    "Off",
    "Idle",
    "Reserved",
    "Control MSB",
    "Control LSB",
    "Closed",
    "Random",
    "Linear",
    "Pulse",
    "Shake",
    "Index MSB",
    "Index LSB",
    "Rotate CW",
    "Rotate CCW",
    "",
    "Red MSB",
    "Red LSB",
    "Green MSB",
    "Green LSB",
    "Blue MSB",
    "Blue LSB",
    "White MSB",
    "White LSB",
    "Amber MSB",
    "Amber LSB",
    "Cyan MSB",
    "Cyan LSB",
    "Magenta MSB",
    "Magenta LSB",
    "Yellow MSB",
    "Yellow LSB",
    "Hue MSB",
    "Saturation MSB",
    "Pan MSB",
    "Pan LSB",
    "Tilt MSB",
    "Tilt LSB",
    "Scroll",
    "Function Manual",
    "Function Scroll",
    "Function Random",
    "Function Rotation CW",
    "Function Rotation CCW",
    "Function Shake",
    "Function Scroll and Rotation CW",
    "Function Scroll and Rotation CCW",
    "Blade 1A",
    "Blade 1B",
    "Blade 2A",
    "Blade 2B",
    "Blade 3A",
    "Blade 3B",
    "Blade 4A",
    "Blade 4B",
    "Rotation",
    "Speed",
    "Z",
    "Z LSB",
    "Unknown",
};

static_assert(sizeof(sShortNames) == sizeof(sLongNames), "one short and one long name per function");

static const std::uint32_t sUnknown = static_cast<std::uint32_t>(TChannelFunction::Unknown);

std::string GetChannelFunctionName(TChannelFunction function)
{
    return GetTableName(sShortNames, static_cast<std::uint32_t>(function), "");
}

std::string GetChannelFunctionLongName(TChannelFunction function)
{
    return GetTableName(sLongNames, static_cast<std::uint32_t>(function), "");
}

TChannelFunction GetChannelFunctionFromName(const std::string& name)
{
    const std::string text = IsSameNameIgnoringCase(name, "Function Index") ? "Function Manual" : name;
    std::uint32_t value = FindTableName<sUnknown>(sShortNames, text);
    if (value == sUnknown)
    {
        value = FindTableName<sUnknown>(sLongNames, text);
    }
    return static_cast<TChannelFunction>(value);
}
