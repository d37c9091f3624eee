// A confirmation of an action on one unit, holding the unit's identity and name.
#include "app/screen/UnitConfirmation.h"

#include "app/proxy/PrxVind.h"
#include "app/screen/UnitCommands.h"

namespace
{
const CColour8 kYellow(255, 255, 0, 255);
}  // namespace

CUnitConfirmation::CUnitConfirmation(CArea* parent, const CPrxVind& unit, const std::string& caption)
    : CDialogMessage(parent), mUnitIdentity(unit.GetIdentity()), mUnitName(UnitCommands::UnitName(unit))
{
    SetCaption(caption, true);
    ShowCancel(true);
    SetForeground(kYellow);
}
