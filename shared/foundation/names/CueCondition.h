// What a cue does when the previous one ends, with their names.
#pragma once

#include <cstdint>
#include <string>

enum class TCueCondition : std::uint32_t
{
    Halt = 0,
    Follow = 1,
    Wait = 2,
    Unknown = 3,
};

// The name of a value; any value outside the table gives "Halt".
std::string GetCueConditionName(TCueCondition condition);

// The first value whose name equals the text ignoring case; TCueCondition::Unknown when none does.
TCueCondition GetCueConditionFromName(const std::string& name);
