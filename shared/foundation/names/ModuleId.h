// Module ids of the object protocol: which kind of object a message addresses or comes from.
#pragma once

#include <cstdint>
#include <string>

enum class TModuleId : std::uint32_t
{
#define TARVO_MODULE_ID(id, value) id = value,
#define TARVO_MODULE_ID_UNNAMED(id, value) id = value,
#include "shared/foundation/names/ModuleIdList.h"
#undef TARVO_MODULE_ID
#undef TARVO_MODULE_ID_UNNAMED
};

// The printed name of an id; an id without one gives the empty string.
std::string GetModuleName(std::uint32_t id);

inline std::string GetModuleName(TModuleId id)
{
    return GetModuleName(static_cast<std::uint32_t>(id));
}
