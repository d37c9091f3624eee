// Run states of a timed item, with their names.
#pragma once

#include <cstdint>
#include <string>

enum class TRunState : std::uint32_t
{
    None = 0,
    Started = 1,
    Running = 2,
    Finished = 3,
    Unknown = 4,
};

// The name of a value; any value outside the table gives the empty text.
std::string GetRunStateName(TRunState state);

// The first value whose name equals the text ignoring case; TRunState::Unknown when none does.
TRunState GetRunStateFromName(const std::string& name);
