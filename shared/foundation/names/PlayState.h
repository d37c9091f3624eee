// Play states of a playback, with their names.
#pragma once

#include <cstdint>
#include <string>

enum class TPlayState : std::uint32_t
{
    Playing = 0,
    Paused = 1,
    Releasing = 2,
    Stopped = 3,
    Unknown = 4,
};

// The name of a value; any value outside the table gives the empty text.
std::string GetPlayStateName(TPlayState state);

// The first value whose name equals the text ignoring case; TPlayState::Unknown when none does.
TPlayState GetPlayStateFromName(const std::string& name);
