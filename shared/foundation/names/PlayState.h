// Play states of a playback, with their names.
#pragma once

#include <cstdint>
#include <string>

// One line per value, in value order: X(enumerator, value, name); the enum and
// the names are both made from it.
#define TARVO_PLAY_STATES(X) \
    X(Playing, 0, "Playing") \
    X(Paused, 1, "Paused") \
    X(Releasing, 2, "Releasing") \
    X(Stopped, 3, "Stopped") \
    X(Unknown, 4, "Unknown")

enum class TPlayState : std::uint32_t
{
#define TARVO_ENUMERATOR(id, value, name) id = value,
    TARVO_PLAY_STATES(TARVO_ENUMERATOR)
#undef TARVO_ENUMERATOR
};

// The name of a value; any value outside the table gives the empty text.
std::string GetPlayStateName(TPlayState state);

// The first value whose name equals the text ignoring case; TPlayState::Unknown when none does.
TPlayState GetPlayStateFromName(const std::string& name);
