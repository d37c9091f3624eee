// MIDI channel messages, note names and controller names.
#pragma once

#include <cstdint>
#include <string>

// The high nibble of a MIDI channel-message status byte.
enum class TMidiMessage : std::uint32_t
{
    NoteOff = 8,
    NoteOn = 9,
    AfterTouch = 10,
    ControlChange = 11,
    ProgramChange = 12,
    ChannelPressure = 13,
    PitchWheel = 14,
};

// The name of a channel message; any other value gives "Unknown".
std::string GetMidiMessageName(TMidiMessage message);

// The name of a note; only the octave from 60 "C4" to 71 "B4" has names, every other note gives "-".
std::string GetMidiNoteName(std::uint8_t note);

// The name of a control-change number; numbers without one give "Undefined".
std::string GetMidiControllerName(std::uint8_t controller);
