// Commands that a playback obeys, with their names.
#pragma once

#include <cstdint>
#include <string>

// One line per value, in value order: X(enumerator, value, name); the enum and
// the names are both made from it.
#define TARVO_PLAYBACK_COMMANDS(X) \
    X(Start, 0, "Start") \
    X(Go, 1, "Go") \
    X(GoBack, 2, "Go Back") \
    X(Pause, 3, "Pause") \
    X(Stop, 4, "Stop") \
    X(Restart, 5, "Restart") \
    X(GoRelease, 6, "Go-Release") \
    X(Flash, 7, "Flash") \
    X(Unknown, 8, "Unknown")

enum class TPlaybackCommand : std::uint32_t
{
#define TARVO_ENUMERATOR(id, value, name) id = value,
    TARVO_PLAYBACK_COMMANDS(TARVO_ENUMERATOR)
#undef TARVO_ENUMERATOR
};

// The name of a value; any value outside the table gives the empty text.
std::string GetPlaybackCommandName(TPlaybackCommand command);

// The first value whose name equals the text ignoring case; TPlaybackCommand::Unknown when none does.
TPlaybackCommand GetPlaybackCommandFromName(const std::string& name);
