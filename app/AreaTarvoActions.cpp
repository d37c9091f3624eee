// The main screen's operator actions: what each button opens or sends, and what a closing dialog sends to which units.
#include "app/AreaTarvo.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include <boost/filesystem/operations.hpp>

#include "app/DialogAddress.h"
#include "app/DialogFirmware.h"
#include "app/DialogMacAddress.h"
#include "app/MakerIdentity.h"
#include "app/PrxVind.h"
#include "app/Proxy.h"
#include "app/PrxVindManager.h"
#include "engine/Backup.h"
#include "gui/AudioManager.h"
#include "gui/DialogMessage.h"
#include "gui/DialogString.h"
#include "gui/DialogUnsigned.h"
#include "gui/Grid.h"
#include "gui/Label.h"
#include "gui/ViewButton.h"
#include "shared/foundation/Clock.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Util.h"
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

// The text cut to at most `bytes` at a whole UTF-8 character, "..." marking the cut.
std::string Shortened(const std::string& text, std::size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    return Util::Utf8Prefix(text, bytes) + "...";
}

// The unit as the confirmation names it: its label (a long one shortened at a
// whole UTF-8 character) and its IP address.
std::string UnitName(const CPrxVind& unit)
{
    return Util::UnitDisplayName(unit.GetLabel(), unit.GetIpAddress().ToString());
}

// When the file was last written, as local date and time; empty when there
// is no such file.
std::string WrittenAt(const boost::filesystem::path& path)
{
    boost::system::error_code error;
    if (path.empty() || !boost::filesystem::is_regular_file(path, error))
        return std::string();
    const std::time_t written = boost::filesystem::last_write_time(path, error);
    std::tm local{};
    char text[32];
    if (error || localtime_r(&written, &local) == nullptr ||
        std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local) == 0)
        return std::string();
    return text;
}

// A confirmation of an action on one unit: it names the unit and keeps its
// identity, so the action reaches exactly that unit even when the selection or
// the list changed while it was open.
class CUnitConfirmation : public CDialogMessage
{
public:
    CUnitConfirmation(CArea* parent, const CPrxVind& unit, const std::string& caption)
        : CDialogMessage(parent), mUnitIdentity(unit.GetIdentity()), mUnitName(UnitName(unit))
    {
        SetCaption(caption, true);
        ShowCancel(true);
        SetForeground(kYellow);
    }
    std::int32_t GetUnitIdentity() const { return mUnitIdentity; }
    const std::string& GetUnitName() const { return mUnitName; }

private:
    std::int32_t mUnitIdentity;
    std::string mUnitName;
};

// The selected unit of that identity, or null.
CPrxVind* FindSelected(const std::vector<CPrxVind*>& selected, std::int32_t identity)
{
    for (CPrxVind* unit : selected)
    {
        if (unit->HasIdentity() && unit->GetIdentity() == identity)
            return unit;
    }
    return nullptr;
}

// Sends a command to each unit; a unit whose mirror has not read its unit's
// identity yet holds the command back, and the operator hears the refusal.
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
    mDialogUnitName = first != nullptr ? UnitName(*first) : std::string();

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
            CDialogAddress* dialog =
                new CDialogAddress(this, ip ? CDialogAddress::KIND_IP_ADDRESS : CDialogAddress::KIND_SUBNET_MASK);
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
        CUnitConfirmation* dialog = new CUnitConfirmation(this, *first, "Factory Defaults");
        dialog->SetMessage("All user data will be lost.", false);
        dialog->SetLinkText("Reset " + UnitName(*first) + "? Are you sure?", false);
        mFactoryDefaultsDialog = dialog;
        OpenDialog(dialog, false);
    }
    else if (button == mButtons[BUTTON_BACKUP])
    {
        SendToUnits(every, [](CPrxVind& unit) { unit.Backup(); });
    }
    else if (button == mButtons[BUTTON_RESTORE])
    {
        if (first != nullptr)
            OpenRestoreDialog(*first);
    }
    else if (button == mButtons[BUTTON_TOGGLE_OEM])
    {
        bool leftOut = false;
        const std::vector<CPrxVind*> able = FirmwareAbove(every, kBlinkFirmware, leftOut);
        SendToUnits(able, [](CPrxVind& unit) { unit.ToggleOem(); }, leftOut);
    }
}

void CAreaTarvo::OpenRestoreDialog(const CPrxVind& unit)
{
    const boost::filesystem::path file = CBackup::FilePath();
    const std::string written = WrittenAt(file);
    if (written.empty())
    {
        PlayRefused();
        ShowFailure("Restore refused: there is no backup file\n" + file.generic_string());
        return;
    }
    CUnitConfirmation* dialog = new CUnitConfirmation(this, unit, "Restore");
    dialog->SetMessage("Overwrite " + UnitName(unit) + " with the backup", false);
    dialog->SetLinkText("written " + written + "? Its own lists will be lost.", false);
    mRestoreDialog = dialog;
    OpenDialog(dialog, false);
}

void CAreaTarvo::ShowFailure(const std::string& reason)
{
    const bool waiting = std::find(mWaitingFailures.begin(), mWaitingFailures.end(), reason) != mWaitingFailures.end();
    if (!reason.empty() && !waiting && mWaitingFailures.size() < kMaxWaitingFailures)
        mWaitingFailures.push_back(reason);
}

void CAreaTarvo::ShowWaitingFailure()
{
    std::string reason;
    while (mProxy != nullptr && mProxy->TakeFailure(reason))
        ShowFailure(reason);
    if (GetDialog() != nullptr || mWaitingFailures.empty())
        return;
    reason = mWaitingFailures.front();
    mWaitingFailures.pop_front();
    // "What failed: why", then the detail on the second line.
    const std::size_t lineEnd = reason.find('\n');
    const std::string line = reason.substr(0, lineEnd);
    const std::string detail = lineEnd == std::string::npos ? std::string() : reason.substr(lineEnd + 1);
    const std::size_t colon = line.find(':');
    CDialogMessage* dialog = new CDialogMessage(this);
    dialog->SetCaption(colon == std::string::npos ? "Failure" : Shortened(line.substr(0, colon), kShownFailureBytes),
        colon == std::string::npos);
    dialog->SetMessage(Shortened(line, kShownFailureBytes), false);
    dialog->SetLinkText(Shortened(detail, kShownFailureBytes), false);
    dialog->SetForeground(kOrange);
    mFailureDialog = dialog;
    OpenDialog(dialog, false);
}

void CAreaTarvo::OnDialogClose(CArea* dialog, TDialogResult result)
{
    const bool ok = result == DIALOG_OK && dialog != nullptr;
    // Receivers are read from the selection now, not when the dialog opened.
    const std::vector<CPrxVind*> every = mSelection->GetItems();
    const std::vector<CPrxVind*> first =
        every.empty() ? std::vector<CPrxVind*>() : std::vector<CPrxVind*>{every.front()};
    // The unit a dialog was for has left: nothing is sent, and the operator is told.
    std::string leftUnit = ok && every.empty() ? mDialogUnitName : std::string();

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
        const CDialogAddress* addressDialog = static_cast<CDialogAddress*>(dialog);
        if (ok && !CDialogAddress::ParseAddress(addressDialog->GetText(), addressDialog->GetKind(), address))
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
    if (dialog == mFactoryDefaultsDialog || dialog == mRestoreDialog)
    {
        const bool reset = dialog == mFactoryDefaultsDialog;
        (reset ? mFactoryDefaultsDialog : mRestoreDialog) = nullptr;
        const CUnitConfirmation* confirmation = static_cast<CUnitConfirmation*>(dialog);
        // Exactly the unit the confirmation named, wherever it stands now.
        CPrxVind* target = ok ? FindSelected(every, confirmation->GetUnitIdentity()) : nullptr;
        if (target != nullptr && reset)
        {
            // A unit that cannot take it is not reset, and the operator hears the refusal.
            bool leftOut = false;
            SendToUnits(FirmwareAbove({target}, kBlinkFirmware, leftOut),
                [](CPrxVind& unit) { unit.FactoryDefaults(); }, leftOut);
        }
        else if (target != nullptr)
            SendToUnits({target}, [](CPrxVind& unit) { unit.Restore(); });
        else if (ok)
        {
            PlayRefused();
            leftUnit = confirmation->GetUnitName();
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
    if (dialog == mFailureDialog)
    {
        mFailureDialog = nullptr;
        leftUnit.clear();
    }
    if (!leftUnit.empty())
        ShowFailure("Nothing sent: " + leftUnit + " has left the list");
    UpdateButtons();
}
