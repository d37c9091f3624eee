// Printed names of the notification codes.
#include "shared/foundation/names/Notify.h"

std::string GetNotifyName(std::uint32_t code)
{
    switch (code)
    {
#define TARVO_NOTIFY(id, value) \
    case id: \
        return #id;
// Unnamed codes expand to no case, so they reach the default and print as digits; a code 42
// without a name gives "42".
#define TARVO_NOTIFY_UNNAMED(id, value)
#include "shared/foundation/names/NotifyList.h"
#undef TARVO_NOTIFY
#undef TARVO_NOTIFY_UNNAMED
    default:
        break;
    }
    return std::to_string(code);
}
