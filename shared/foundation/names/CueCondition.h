// What a cue does when the previous one ends, with their names.
#pragma once

#include <cstdint>
#include <string>

// One line per value, in value order: X(enumerator, value, name); the enum and
// the names are both made from it.
#define TARVO_CUE_CONDITIONS(X) \
    X(Halt, 0, "Halt") \
    X(Follow, 1, "Follow") \
    X(Wait, 2, "Wait") \
    X(Unknown, 3, "Unknown")

enum class TCueCondition : std::uint32_t
{
#define TARVO_ENUMERATOR(id, value, name) id = value,
    TARVO_CUE_CONDITIONS(TARVO_ENUMERATOR)
#undef TARVO_ENUMERATOR
};

// The name of a value; any value outside the table gives "Halt".
std::string GetCueConditionName(TCueCondition condition);

// The first value whose name equals the text ignoring case; TCueCondition::Unknown when none does.
TCueCondition GetCueConditionFromName(const std::string& name);
