// Sending the operator's commands to the selected unit mirrors: who is reached, and the refusal when a unit is left out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/proxy/PrxVind.h"
#include "gui/AudioManager.h"

// To which selected units a command goes.
enum TReach : uint32_t
{
    REACH_FIRST = 0,
    REACH_EVERY
};

namespace UnitCommands
{
// The unit as messages name it: its label (a long one shortened) and its IP address.
std::string UnitName(const CPrxVind& unit);

// The first unit alone for REACH_FIRST, else all of them; none for none.
std::vector<CPrxVind*> Reached(const std::vector<CPrxVind*>& selected, TReach reach);

// The units whose firmware is above `firmware`, in their order; leftOut says whether any was not.
std::vector<CPrxVind*> FirmwareAbove(const std::vector<CPrxVind*>& units, double firmware, bool& leftOut);

// The selected unit of that identity, or null.
CPrxVind* FindSelected(const std::vector<CPrxVind*>& selected, std::int32_t identity);

// Sends a command to each unit; a unit whose mirror has not read its unit's identity yet
// holds the command back, and the operator hears the refusal. Nothing to send to is refused
// as well, and so is a command that left units out.
template <typename TCommand>
void SendToUnits(const std::vector<CPrxVind*>& units, TCommand command, bool leftOut = false)
{
    bool refused = units.empty() || leftOut;
    for (CPrxVind* unit : units)
    {
        if (unit == nullptr || !unit->HasIdentity())
        {
            refused = true;
            continue;
        }
        command(*unit);
    }
    if (refused)
        PlayRefused();
}
}  // namespace UnitCommands
