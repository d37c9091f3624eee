// Sending the operator's commands to the selected unit mirrors: reach, firmware filter, identity look-up, refusal.
#include "app/screen/UnitCommands.h"

#include "shared/foundation/Util.h"

namespace UnitCommands
{
std::string UnitName(const CPrxVind& unit)
{
    return Util::UnitDisplayName(unit.GetLabel(), unit.GetIpAddress().ToString());
}

// With REACH_FIRST and nothing selected, the empty list comes back as it is, and SendToUnits
// refuses it.
std::vector<CPrxVind*> Reached(const std::vector<CPrxVind*>& selected, TReach reach)
{
    if (reach == REACH_FIRST && !selected.empty())
        return {selected.front()};
    return selected;
}

// Null entries are dropped as well. Because leftOut compares sizes, a null counts as left out.
std::vector<CPrxVind*> FirmwareAbove(const std::vector<CPrxVind*>& units, double firmware, bool& leftOut)
{
    std::vector<CPrxVind*> able;
    for (CPrxVind* unit : units)
    {
        if (unit != nullptr && unit->GetVersion().IsAbove(firmware))
            able.push_back(unit);
    }
    leftOut = able.size() != units.size();
    return able;
}

// A unit whose mirror has no identity yet never matches, whatever GetIdentity would return.
CPrxVind* FindSelected(const std::vector<CPrxVind*>& selected, std::int32_t identity)
{
    for (CPrxVind* unit : selected)
    {
        if (unit->HasIdentity() && unit->GetIdentity() == identity)
            return unit;
    }
    return nullptr;
}
}  // namespace UnitCommands
