// Notification codes that subjects pass to their observers and that notification messages carry.
#pragma once

#include <cstdint>
#include <string>

// Codes travel as int through CSubject::Notify and CObserver::Update, hence the signed type.
enum TNotify : int
{
    NOTIFY_UNKNOWN = 0,
    NOTIFY_LABEL = 1,
    NOTIFY_NOTES = 2,
    NOTIFY_LIST = 3,
    NOTIFY_MODIFIED = 4,
    NOTIFY_VERSION = 5,
    NOTIFY_RELEASE = 6,
    NOTIFY_STATE = 7,
    NOTIFY_DURATION = 8,
    NOTIFY_GLOBAL = 9,
    NOTIFY_FILENAME = 10,
    NOTIFY_LOOP = 11,
    NOTIFY_TIMING_SOURCE = 12,
    NOTIFY_SPEED = 13,
    NOTIFY_TIME = 14,
    NOTIFY_FIXTURE = 15,
    NOTIFY_SOURCE = 16,
    NOTIFY_TRIGGER = 17,
    NOTIFY_ACTION = 18,
    NOTIFY_ENABLED = 19,
    NOTIFY_ADDRESS = 20,
    NOTIFY_MANUFACTURER = 21,
    NOTIFY_FADE_IN = 26,
    NOTIFY_FADE_OUT = 27,
    NOTIFY_USER = 28,
    NOTIFY_TARGET = 29,
    NOTIFY_PATCH = 30,
    NOTIFY_COORDINATE = 31,
    NOTIFY_PERSONALITY = 32,
    NOTIFY_LIST_MODE = 33,
    NOTIFY_LOCK = 34,
    NOTIFY_VENUE = 35,
    NOTIFY_LENS = 36,
    NOTIFY_SELECTION = 38,
    NOTIFY_FUNCTION = 39,
    NOTIFY_REPORT = 41,
    NOTIFY_DELAY = 54,
    NOTIFY_SPECIAL = 55,
    NOTIFY_ARGUMENT = 56,
    NOTIFY_PROGRESS = 71,
    NOTIFY_DATE = 105, // own code: no printed name
    NOTIFY_SIZE = 106, // own code: no printed name
    NOTIFY_LEVEL_PRI = 110,
    NOTIFY_LEVEL_SEC = 111,
    NOTIFY_LEVEL_TER = 112,
    NOTIFY_CATAGORY = 141,
    NOTIFY_REVISION = 142,
    NOTIFY_CHECK = 143,
    NOTIFY_STATUS = 144,
    NOTIFY_LIST_SUB = 145,
    NOTIFY_RELEASE_PLAYBACK = 146,
    NOTIFY_COLOUR_MIX_HTP = 147,
    NOTIFY_BUTTON_SEC = 148,
    NOTIFY_BUTTON_TER = 149,
    NOTIFY_STACK = 150,
    NOTIFY_LIST_WHEEL = 152,
    NOTIFY_LIST_SLOT = 154,
    NOTIFY_LIST_RANGE = 155,
    NOTIFY_OFFSET = 156,
    NOTIFY_MAX = 157,
    NOTIFY_MIN = 158,
    NOTIFY_24HOURS_CLOCK = 159,
    NOTIFY_FADER_START = 160,
    NOTIFY_ALIAS = 161,
    NOTIFY_ANGLE = 162,
    NOTIFY_INSERT = 163,
    NOTIFY_IP_ADDRESS = 207, // own code: no printed name
    NOTIFY_SUBNET_MASK = 208, // own code: no printed name
    NOTIFY_MAC_ADDRESS = 209, // own code: no printed name
    NOTIFY_PCB_SERIAL = 210, // own code: no printed name
    NOTIFY_OEM = 212, // own code: no printed name
    NOTIFY_ACTION_LISTS = 213, // own code: no printed name
    NOTIFY_MEMORIES = 214, // own code: no printed name
    NOTIFY_DUPLICATE = 215, // own code: no printed name
    NOTIFY_SEOP = 216, // own code: no printed name
    NOTIFY_SEUP = 217, // own code: no printed name
    NOTIFY_SELA_SELO_SEUT = 218, // own code: no printed name
    NOTIFY_POSITION = 300,
    NOTIFY_SHAPE = 301,
    NOTIFY_DIMMER = 303,
    NOTIFY_SHUTTER = 304,
    NOTIFY_STROBE_LINEAR = 309,
    NOTIFY_STROBE_PULSE = 310,
    NOTIFY_STROBE_RANDOM = 311,
    NOTIFY_COLOUR_RGB = 312,
    NOTIFY_COLOUR_CMY = 313,
    NOTIFY_COLOUR1 = 315,
    NOTIFY_COLOUR2 = 316,
    NOTIFY_COLOUR3 = 317,
    NOTIFY_COLOUR1_SCROLL = 318,
    NOTIFY_COLOUR2_SCROLL = 319,
    NOTIFY_COLOUR3_SCROLL = 320,
    NOTIFY_COLOUR1_RANDOM = 321,
    NOTIFY_COLOUR2_RANDOM = 322,
    NOTIFY_COLOUR_RANDOM = 323,
    NOTIFY_GOBO1_ROTATION = 324,
    NOTIFY_GOBO2 = 325,
    NOTIFY_GOBO2_ROTATION = 326,
    NOTIFY_GOBO3 = 327,
    NOTIFY_GOBO3_ROTATION = 328,
    NOTIFY_GOBO1_SCROLL = 329,
    NOTIFY_GOBO_INDEX = 330,
    NOTIFY_PRISM = 332,
    NOTIFY_PRISM_SCROLL = 333,
    NOTIFY_PRISM_SHAKE = 334,
};

// The printed name of a code; a code without one gives its decimal digits.
std::string GetNotifyName(std::uint32_t code);
