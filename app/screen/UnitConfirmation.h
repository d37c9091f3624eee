// A confirmation of an action on one unit: it names the unit and keeps its identity.
#pragma once

#include <cstdint>
#include <string>

#include "gui/DialogMessage.h"

class CPrxVind;

// Keeps the unit's identity, so the action reaches exactly that unit even when the selection
// or the list changed while it was open. Yellow, with Cancel.
class CUnitConfirmation : public CDialogMessage
{
public:
    CUnitConfirmation(CArea* parent, const CPrxVind& unit, const std::string& caption);
    std::int32_t GetUnitIdentity() const { return mUnitIdentity; }
    const std::string& GetUnitName() const { return mUnitName; }
    // What the operator confirms, as the command that follows names it (the backup file's
    // fingerprint for a restore); empty when the command names nothing.
    void SetConfirmed(const std::string& confirmed) { mConfirmed = confirmed; }
    const std::string& GetConfirmed() const { return mConfirmed; }

private:
    std::int32_t mUnitIdentity;
    std::string mUnitName;
    std::string mConfirmed;
};
