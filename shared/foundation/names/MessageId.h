// Message ids of the object protocol: what a message asks, answers or notifies.
#pragma once

#include <cstdint>
#include <string>

enum class TMessageId : std::uint32_t
{
#define TARVO_MESSAGE_ID(id, value) id = value,
#define TARVO_MESSAGE_ID_UNNAMED(id, value) id = value,
#include "shared/foundation/names/MessageIdList.h"
#undef TARVO_MESSAGE_ID
#undef TARVO_MESSAGE_ID_UNNAMED
};

// The printed name of an id; an id without one gives the empty string.
std::string GetMessageName(std::uint32_t id);

inline std::string GetMessageName(TMessageId id)
{
    return GetMessageName(static_cast<std::uint32_t>(id));
}
