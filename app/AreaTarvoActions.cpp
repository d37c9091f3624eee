// The main screen's operator actions: what each button opens or sends, and what a closing dialog sends to which units.
#include "app/AreaTarvo.h"

#include <string>
#include <vector>

#include "app/DialogAddress.h"
#include "app/DialogFirmware.h"
#include "app/DialogMacAddress.h"
#include "app/MakerIdentity.h"
#include "app/PrxVind.h"
#include "app/PrxVindManager.h"
#include "gui/AudioManager.h"
#include "gui/DialogMessage.h"
#include "gui/DialogString.h"
#include "gui/DialogUnsigned.h"
#include "gui/Grid.h"
#include "gui/ViewButton.h"
#include "shared/foundation/Clock.h"
#include "shared/foundation/Globals.h"
#include "shared/values/IpAddress.h"
#include "shared/values/MacAddress.h"

namespace
{
const CColour8 kYellow(255, 255, 0, 255);

void PlayRefused()
{
    if (gAudioManager != nullptr)
        gAudioManager->Play("negative");
}

// The unit as the confirmation names it: its label (a long one shortened at a
// whole UTF-8 character) and its IP address.
std::string UnitName(const CPrxVind& unit)
{
    constexpr std::size_t kShownLabelBytes = 24;
    std::string label = unit.GetLabel();
    if (label.size() > kShownLabelBytes)
    {
        std::size_t cut = kShownLabelBytes;
        while (cut > 0 && (static_cast<unsigned char>(label[cut]) & 0xC0) == 0x80)
            --cut;
        label = label.substr(0, cut) + "...";
    }
    const std::string address = unit.GetIpAddress().ToString();
    return label.empty() ? address : label + " (" + address + ")";
}

// The factory-defaults confirmation: it names the unit it will reset and
// keeps that unit's identity, so the reset reaches exactly that unit even
// when the selection or the list changed while it was open.
class CFactoryDefaultsDialog : public CDialogMessage
{
public:
    CFactoryDefaultsDialog(CArea* parent, const CPrxVind& unit)
        : CDialogMessage(parent), mUnitIdentity(unit.GetIdentity())
    {
        SetCaption("Factory Defaults", true);
        SetMessage("All user data will be lost.", false);
        SetLinkText("Reset " + UnitName(unit) + "? Are you sure?", false);
        ShowCancel(true);
        SetForeground(kYellow);
    }
    std::int32_t GetUnitIdentity() const { return mUnitIdentity; }

private:
    std::int32_t mUnitIdentity;
};

// Sends a command to each unit; a unit whose mirror has not read its unit's
// identity yet holds the command back, and the operator hears the refusal.
// Nothing to send to is refused as well.
// Nothing to send to is refused as well, and so is a command that left units out.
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
// The units whose firmware is above `firmware`, in their order: the button is enabled by the
// first selected unit, and the command reaches only the selected units that can take it.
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
}  // namespace

void CAreaTarvo::OnButton(CAreaButton* button)
{
    // The selection is read again for every unit, in its own order.
    const std::vector<CPrxVind*> every = mSelection->GetItems();
    CPrxVind* first = GetFirstSelected();

    if (button == mButtons[BUTTON_CHANGE])
    {
        const CRect cell = mProperties->GetSelection();
        if (first == nullptr || cell.GetWidth() != 1 || cell.GetHeight() != 1)
            return;
        switch (cell.GetY())
        {
        case PROPERTY_MAC_ADDRESS:
        {
            CDialogMacAddress* dialog = new CDialogMacAddress(this);
            dialog->SetText(first->GetMacAddress().ToString());
            mMacDialog = dialog;
            OpenDialog(dialog, false);
            break;
        }
        case PROPERTY_PCB_SERIAL:
        {
            CDialogUnsigned* dialog = new CDialogUnsigned(this, false);
            dialog->SetCaption("Enter PCB Serial Number");
            dialog->SetMax(MakerIdentity::kSerialLast);
            dialog->SetMin(MakerIdentity::kSerialFirst);
            const uint32_t serial = first->GetPcbSerial();
            dialog->SetValue(serial <= 1 ? MakerIdentity::kSerialDefault : serial);
            mSerialDialog = dialog;
            OpenDialog(dialog, false);
            break;
        }
        case PROPERTY_IP_ADDRESS:
        case PROPERTY_SUBNET_MASK:
        {
            const bool ip = cell.GetY() == PROPERTY_IP_ADDRESS;
            CDialogAddress* dialog = new CDialogAddress(this);
            dialog->SetCaption(ip ? "Enter IP" : "Enter Subnet Mask");
            dialog->SetText(ip ? first->GetIpAddress().ToString() : first->GetSubnetMask().ToString());
            (ip ? mIpDialog : mSubnetMaskDialog) = dialog;
            OpenDialog(dialog, false);
            break;
        }
        case PROPERTY_LABEL:
        {
            CDialogString* dialog = new CDialogString(this);
            dialog->SetCaption("Enter Label");
            dialog->SetText(first->GetLabel());
            mLabelDialog = dialog;
            OpenDialog(dialog, false);
            break;
        }
        case PROPERTY_DATE:
            SendToUnits(every, [](CPrxVind& unit) { unit.SetDate(gClock->GetDate()); });
            break;
        case PROPERTY_TIME:
            SendToUnits(every, [](CPrxVind& unit) { unit.SetTime(gClock->GetTime()); });
            break;
        default:
            break;
        }
        return;
    }

    if (button == mButtons[BUTTON_UPGRADE_FIRMWARE])
    {
        CDialogFirmware* dialog = new CDialogFirmware(this, mProxy, "Select Firmware");
        mFirmwareDialog = dialog;
        OpenDialog(dialog, false);
    }
    else if (button == mButtons[BUTTON_SET_DATE_TIME])
    {
        // Time before date, unit by unit.
        SendToUnits(every, [](CPrxVind& unit) {
            unit.SetTime(gClock->GetTime());
            unit.SetDate(gClock->GetDate());
        });
    }
    else if (button == mButtons[BUTTON_BLINK])
    {
        bool leftOut = false;
        const std::vector<CPrxVind*> able = FirmwareAbove(every, kBlinkFirmware, leftOut);
        SendToUnits(able, [](CPrxVind& unit) { unit.Blink(); }, leftOut);
    }
    else if (button == mButtons[BUTTON_FACTORY_DEFAULTS])
    {
        if (first == nullptr)
            return;
        CFactoryDefaultsDialog* dialog = new CFactoryDefaultsDialog(this, *first);
        mFactoryDefaultsDialog = dialog;
        OpenDialog(dialog, false);
    }
    else if (button == mButtons[BUTTON_BACKUP])
    {
        SendToUnits(every, [](CPrxVind& unit) { unit.Backup(); });
    }
    else if (button == mButtons[BUTTON_RESTORE])
    {
        SendToUnits(every, [](CPrxVind& unit) { unit.Restore(); });
    }
    else if (button == mButtons[BUTTON_TOGGLE_OEM])
    {
        bool leftOut = false;
        const std::vector<CPrxVind*> able = FirmwareAbove(every, kBlinkFirmware, leftOut);
        SendToUnits(able, [](CPrxVind& unit) { unit.ToggleOem(); }, leftOut);
    }
}

void CAreaTarvo::OnDialogClose(CArea* dialog, TDialogResult result)
{
    const bool ok = result == DIALOG_OK && dialog != nullptr;
    // Receivers are read from the selection now, not when the dialog opened.
    const std::vector<CPrxVind*> every = mSelection->GetItems();
    const std::vector<CPrxVind*> first =
        every.empty() ? std::vector<CPrxVind*>() : std::vector<CPrxVind*>{every.front()};

    if (dialog == mLabelDialog)
    {
        mLabelDialog = nullptr;
        if (ok)
        {
            const std::string label = static_cast<CDialogString*>(dialog)->GetText();
            SendToUnits(every, [&label](CPrxVind& unit) { unit.SetLabel(label); });
        }
    }
    if (dialog == mFirmwareDialog)
    {
        mFirmwareDialog = nullptr;
        if (ok)
        {
            const std::string path = static_cast<CDialogFirmware*>(dialog)->GetSelectedName();
            SendToUnits(every, [&path](CPrxVind& unit) { unit.UpgradeFirmware(path); });
        }
    }
    if (dialog == mIpDialog || dialog == mSubnetMaskDialog)
    {
        const bool ip = dialog == mIpDialog;
        (ip ? mIpDialog : mSubnetMaskDialog) = nullptr;
        CIpAddress address;
        if (ok && !CDialogAddress::ParseAddress(static_cast<CDialogString*>(dialog)->GetText(), address))
            PlayRefused();
        else if (ok && ip)
            SendToUnits(first, [&address](CPrxVind& unit) { unit.SetIpAddress(address); });
        else if (ok)
            SendToUnits(first, [&address](CPrxVind& unit) { unit.SetSubnetMask(address); });
    }
    if (dialog == mMacDialog)
    {
        mMacDialog = nullptr;
        CMacAddress address;
        if (ok && !CDialogMacAddress::ParseMacAddress(static_cast<CDialogMacAddress*>(dialog)->GetText(), address))
            PlayRefused();
        else if (ok)
            SendToUnits(first, [&address](CPrxVind& unit) { unit.SetMacAddress(address); });
    }
    if (dialog == mFactoryDefaultsDialog)
    {
        mFactoryDefaultsDialog = nullptr;
        if (ok)
        {
            // Exactly the unit the confirmation named, wherever it stands now.
            const std::int32_t named = static_cast<CFactoryDefaultsDialog*>(dialog)->GetUnitIdentity();
            std::vector<CPrxVind*> target;
            for (CPrxVind* unit : every)
            {
                if (unit->HasIdentity() && unit->GetIdentity() == named)
                {
                    target.push_back(unit);
                    break;
                }
            }
            // A unit that cannot take it is not reset; the empty list is refused.
            bool leftOut = false;
            target = FirmwareAbove(target, kBlinkFirmware, leftOut);
            SendToUnits(target, [](CPrxVind& unit) { unit.FactoryDefaults(); });
        }
    }
    if (dialog == mSerialDialog)
    {
        mSerialDialog = nullptr;
        if (ok)
        {
            const uint32_t serial = static_cast<CDialogUnsigned*>(dialog)->GetValue();
            SendToUnits(first, [serial](CPrxVind& unit) { unit.SetPcbSerial(serial); });
        }
    }
    UpdateButtons();
}
