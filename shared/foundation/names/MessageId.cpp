// Printed names of the message ids.
#include "shared/foundation/names/MessageId.h"

std::string GetMessageName(std::uint32_t id)
{
    switch (static_cast<TMessageId>(id))
    {
// The list expands into one case per named id, which returns the enumerator's own spelling as
// text.
#define TARVO_MESSAGE_ID(id, value) \
    case TMessageId::id: \
        return #id;
// An id listed as unnamed produces no case, so it falls through to the default and gives the empty
// text.
#define TARVO_MESSAGE_ID_UNNAMED(id, value)
#include "shared/foundation/names/MessageIdList.h"
#undef TARVO_MESSAGE_ID
#undef TARVO_MESSAGE_ID_UNNAMED
    default:
        break;
    }
    return std::string();
}
