// The main screen's button table: enabling, reach, commands and the confirmations of Factory Defaults and Restore.
#include "app/screen/ScreenButtons.h"

#include <ctime>

#include <boost/filesystem/operations.hpp>

#include "app/proxy/PrxVind.h"
#include "app/screen/UnitConfirmation.h"
#include "engine/Backup.h"
#include "shared/foundation/Clock.h"
#include "shared/foundation/Globals.h"
#include "shared/values/Version.h"

namespace
{
// When the file was last written, as local date and time; empty when there is no such file.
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

CDialogMessage* ConfirmFactoryDefaults(CArea* parent, const CPrxVind& unit, std::string&)
{
    CUnitConfirmation* dialog = new CUnitConfirmation(parent, unit, "Factory Defaults");
    dialog->SetMessage("All user data will be lost.", false);
    dialog->SetLinkText("Reset " + UnitCommands::UnitName(unit) + "? Are you sure?", false);
    return dialog;
}

CDialogMessage* ConfirmRestore(CArea* parent, const CPrxVind& unit, std::string& refusal)
{
    const boost::filesystem::path file = CBackup::FilePath();
    const std::string written = WrittenAt(file);
    if (written.empty())
    {
        refusal = "Restore refused: there is no backup file\n" + file.generic_string();
        return nullptr;
    }
    CUnitConfirmation* dialog = new CUnitConfirmation(parent, unit, "Restore");
    dialog->SetMessage("Overwrite " + UnitCommands::UnitName(unit) + " with the backup", false);
    dialog->SetLinkText("written " + written + "? Its own lists will be lost.", false);
    return dialog;
}

const TScreenButtonEntry kButtons[BUTTON_COUNT] = {
    {"Change", false, 1, 0, false, REACH_FIRST, ACTION_EDIT_PROPERTY, nullptr, nullptr},
    {"Upgrade Firmware", false, 1, 0, false, REACH_EVERY, ACTION_CHOOSE_FIRMWARE, nullptr, nullptr},
    // Time before date, unit by unit.
    {"Set Date & Time", false, 0, 0, false, REACH_EVERY, ACTION_SEND,
        [](CPrxVind& unit) {
            unit.SetTime(gClock->GetTime());
            unit.SetDate(gClock->GetDate());
        },
        nullptr},
    {"Blink", false, 0, kBlinkFirmware, true, REACH_EVERY, ACTION_SEND, [](CPrxVind& unit) { unit.Blink(); }, nullptr},
    {"Factory Defaults", false, 0, kBlinkFirmware, true, REACH_FIRST, ACTION_CONFIRM,
        [](CPrxVind& unit) { unit.FactoryDefaults(); }, ConfirmFactoryDefaults},
    {"Backup", true, 1, kBackupFirmware, false, REACH_EVERY, ACTION_SEND, [](CPrxVind& unit) { unit.Backup(); }, nullptr},
    {"Restore", true, 1, kBackupFirmware, false, REACH_FIRST, ACTION_CONFIRM, [](CPrxVind& unit) { unit.Restore(); },
        ConfirmRestore},
    {"Toggle OEM", true, 0, kBlinkFirmware, true, REACH_EVERY, ACTION_SEND, [](CPrxVind& unit) { unit.ToggleOem(); },
        nullptr},
};
}  // namespace

namespace ScreenButtons
{
const TScreenButtonEntry& Entry(TScreenButton button)
{
    return kButtons[button];
}

bool IsEnabled(const TScreenButtonEntry& entry, std::size_t selected, const CVersion& firstFirmware)
{
    if (selected == 0 || (entry.maxSelected != 0 && selected > entry.maxSelected))
        return false;
    return entry.firmwareAbove <= 0.0 || firstFirmware.IsAbove(entry.firmwareAbove);
}

std::vector<CPrxVind*> Reached(const TScreenButtonEntry& entry, const std::vector<CPrxVind*>& selected, bool& leftOut)
{
    leftOut = false;
    const std::vector<CPrxVind*> reached = UnitCommands::Reached(selected, entry.reach);
    if (entry.filtersFirmware)
        return UnitCommands::FirmwareAbove(reached, entry.firmwareAbove, leftOut);
    return reached;
}
}  // namespace ScreenButtons
