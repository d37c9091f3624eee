// Names of MIDI channel messages, notes and controllers.
#include "shared/foundation/names/MidiMessage.h"

#include "shared/foundation/names/NameLookup.h"

static const char* const sMessageNames[] = {
#define TARVO_NAME(id, value, name) name,
    TARVO_MIDI_MESSAGES(TARVO_NAME)
#undef TARVO_NAME
};

static constexpr std::uint32_t sValues[] = {
#define TARVO_VALUE(id, value, name) value,
    TARVO_MIDI_MESSAGES(TARVO_VALUE)
#undef TARVO_VALUE
};
// The values must run 8, 9, ... 14 in list order, so that a value less 8 indexes sMessageNames;
// reordering or skipping a value in the list stops the build.
static_assert(AreConsecutiveFrom(sValues, 8), "a value indexes its name");

static const char* const sNoteNames[] = {
    "C4", "C#4", "D4", "D#4", "E4", "F4", "F#4", "G4", "G#4", "A4", "A#4", "B4",
};

// Must match the 8 that the static_assert checks, or every name shifts by the difference.
static const std::uint32_t sFirstMessage = 8;
// sNoteNames[0] belongs to note 60, so note 61 gives index 1, "C#4".
static const std::uint32_t sFirstNamedNote = 60;

std::string GetMidiMessageName(TMidiMessage message)
{
    const std::uint32_t value = static_cast<std::uint32_t>(message);
    // Checked before subtracting, since the unsigned difference would wrap: 3 - 8 gives
    // 4294967291.
    if (value < sFirstMessage)
    {
        return "Unknown";
    }
    // PitchWheel, 14, gives index 6, "Pitch Wheel"; 15 gives index 7, past the seven names, so
    // "Unknown".
    return GetTableName(sMessageNames, value - sFirstMessage, "Unknown");
}

std::string GetMidiNoteName(std::uint8_t note)
{
    // Notes below 60 are turned away here, so the unsigned difference below never wraps.
    if (note < sFirstNamedNote)
    {
        return "-";
    }
    // Note 72 gives index 12, one past the table, so "-".
    return GetTableName(sNoteNames, note - sFirstNamedNote, "-");
}

std::string GetMidiControllerName(std::uint8_t controller)
{
    // Each listed number has a fixed name; unlisted ones such as 3, 9 or 120 fall to the default
    // and give "Undefined".
    switch (controller)
    {
    case 0: return "Bank Select MSB";
    case 1: return "Modulation Wheel MSB";
    case 2: return "Breath Controller MSB";
    case 4: return "Foot Controller MSB";
    case 5: return "Portamento Time MSB";
    case 6: return "Data Entry knop MSB";
    case 7: return "Volume MSB";
    case 8: return "Balance MSB";
    case 10: return "Pan MSB";
    case 11: return "Expression Controller MSB";
    case 16: return "General Purpose Controller 1 MSB";
    case 17: return "General Purpose Controller 2 MSB";
    case 18: return "General Purpose Controller 3 MSB";
    case 19: return "General Purpose Controller 4 MSB";
    case 32: return "Bank Select LSB";
    case 33: return "Modulation Wheel LSB";
    case 34: return "Breath Controller LSB";
    case 36: return "Foot Controller LSB";
    case 37: return "Portamento Time LSB";
    case 38: return "Data Entry knop LSB";
    case 39: return "Volume LSB";
    case 40: return "Balance LSB";
    case 42: return "Pan LSB";
    case 43: return "Expression Controller LSB";
    case 48: return "General Purpose Controller 1 LSB";
    case 49: return "General Purpose Controller 2 LSB";
    case 50: return "General Purpose Controller 3 LSB";
    case 51: return "General Purpose Controller 4 LSB";
    case 64: return "Sustain Pedal";
    case 65: return "Portamento";
    case 66: return "Sostenuto";
    case 67: return "Soft Pedal";
    case 69: return "Hold 2";
    case 80: return "General Purpose Controller 5";
    case 81: return "General Purpose Controller 6";
    case 82: return "General Purpose Controller 7";
    case 83: return "General Purpose Controller 8";
    case 96: return "Data Increment";
    case 97: return "Data Decrement";
    case 98: return "Non-Registered Parameter number LSB";
    case 99: return "Non-Registered Parameter number MSB";
    case 100: return "Registered Parameter number LSB";
    case 101: return "Registered Parameter number MSB";
    // 122 to 127 share one name.
    case 122:
    case 123:
    case 124:
    case 125:
    case 126:
    case 127:
        return "Channel Mode Message";
    default:
        break;
    }
    return "Undefined";
}
