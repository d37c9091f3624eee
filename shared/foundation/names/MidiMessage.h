// MIDI channel messages, note names and controller names.
#pragma once

#include <cstdint>
#include <string>

// One line per value, in value order: X(enumerator, value, name); the enum and
// the names are both made from it.
#define TARVO_MIDI_MESSAGES(X) \
    X(NoteOff, 8, "Note Off") \
    X(NoteOn, 9, "Note On") \
    X(AfterTouch, 10, "AfterTouch") \
    X(ControlChange, 11, "Control Change") \
    X(ProgramChange, 12, "Program Change") \
    X(ChannelPressure, 13, "Channel Pressure") \
    X(PitchWheel, 14, "Pitch Wheel")

// The high nibble of a MIDI channel-message status byte.
enum class TMidiMessage : std::uint32_t
{
#define TARVO_ENUMERATOR(id, value, name) id = value,
    TARVO_MIDI_MESSAGES(TARVO_ENUMERATOR)
#undef TARVO_ENUMERATOR
};

// The name of a channel message; any other value gives "Unknown".
std::string GetMidiMessageName(TMidiMessage message);

// The name of a note; only the octave from 60 "C4" to 71 "B4" has names, every other note gives "-".
std::string GetMidiNoteName(std::uint8_t note);

// The name of a control-change number; numbers without one give "Undefined".
std::string GetMidiControllerName(std::uint8_t controller);
