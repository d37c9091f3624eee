// Commands that a playback obeys, with their names.
#pragma once

#include <cstdint>
#include <string>

enum class TPlaybackCommand : std::uint32_t
{
    Start = 0,
    Go = 1,
    GoBack = 2,
    Pause = 3,
    Stop = 4,
    Restart = 5,
    GoRelease = 6,
    Flash = 7,
    Unknown = 8,
};

// The name of a value; any value outside the table gives the empty text.
std::string GetPlaybackCommandName(TPlaybackCommand command);

// The first value whose name equals the text ignoring case; TPlaybackCommand::Unknown when none does.
TPlaybackCommand GetPlaybackCommandFromName(const std::string& name);
