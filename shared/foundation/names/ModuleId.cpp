// Printed names of the module ids.
#include "shared/foundation/names/ModuleId.h"

std::string GetModuleName(std::uint32_t id)
{
    switch (static_cast<TModuleId>(id))
    {
#define TARVO_MODULE_ID(id, value) \
    case TModuleId::id: \
        return #id;
// Unnamed ids expand to no case, so they reach the default and give the empty string like any
// unknown id.
#define TARVO_MODULE_ID_UNNAMED(id, value)
#include "shared/foundation/names/ModuleIdList.h"
#undef TARVO_MODULE_ID
#undef TARVO_MODULE_ID_UNNAMED
    default:
        break;
    }
    return std::string();
}
