// Type tag of a typed value (CArgument): which member holds the value.
#pragma once

#include <cstdint>

// The tag is a plain 32-bit number: it can hold any value, and numbers above
// ARGUMENT_UNKNOWN are kept as given (they name no member).
enum TArgumentType : std::uint32_t
{
    ARGUMENT_FLOAT = 0,
    ARGUMENT_UNSIGNED = 1,
    ARGUMENT_STRING = 2,
    ARGUMENT_COLOUR = 3,
    ARGUMENT_PLAY_STATE = 4,
    ARGUMENT_BOOL = 5,
    ARGUMENT_COORDINATE = 6,
    ARGUMENT_TIME = 7,
    ARGUMENT_MIDI_ADDRESS = 8,
    ARGUMENT_COMMAND = 9,
    ARGUMENT_CUE_CONDITION = 10,
    ARGUMENT_CUE_STATE = 11,
    ARGUMENT_FIXTURE_CLASS = 12,
    ARGUMENT_PLAYBACK_FUNCTION = 13,
    ARGUMENT_SHAPE = 14,
    ARGUMENT_FRAME = 15,
    ARGUMENT_DATE = 16,
    ARGUMENT_UNNAMED_17 = 17,
    ARGUMENT_UNNAMED_18 = 18,
    ARGUMENT_UNNAMED_19 = 19,
    ARGUMENT_UNNAMED_20 = 20,
    ARGUMENT_UNNAMED_21 = 21,
    ARGUMENT_IP_ADDRESS = 22,
    ARGUMENT_VERSION = 23,
    ARGUMENT_DIGEST = 24,
    ARGUMENT_DMX_ADDRESS = 25,
    ARGUMENT_RANGE = 26,
    ARGUMENT_ID = 27,
    ARGUMENT_MAC_ADDRESS = 28,
    ARGUMENT_UNKNOWN = 29,
};
