// The main screen's button table: enabling, reach, commands and the confirmations of Factory Defaults and Restore.
#include "app/screen/ScreenButtons.h"

#include "app/proxy/PrxVind.h"
#include "app/screen/UnitConfirmation.h"
#include "engine/BackupSummary.h"
#include "shared/foundation/Clock.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Util.h"
#include "shared/values/Version.h"

namespace
{
// Never refuses and leaves refusal as it is; the Factory Defaults entry has no engine question, so
// answer is always empty here and is ignored.
CUnitConfirmation* ConfirmFactoryDefaults(CArea* parent, const CPrxVind& unit, const std::string&, std::string&)
{
    CUnitConfirmation* dialog = new CUnitConfirmation(parent, unit, "Factory Defaults");
    dialog->SetMessage("All user data will be lost.", false);
    dialog->SetLinkText("Reset " + UnitCommands::UnitName(unit) + "? Are you sure?", false);
    return dialog;
}

// The answer is the engine's reply to ExamineBackup, the Restore entry's question. When it does
// not parse, refusal is filled and null comes back, so no confirmation opens and nothing is sent.
CUnitConfirmation* ConfirmRestore(CArea* parent, const CPrxVind& unit, const std::string& answer, std::string& refusal)
{
    CBackupSummary backup;
    if (!backup.Parse(answer))
    {
        refusal = "Restore refused: the engine's account of the backup file does not read\n"
                  + UnitCommands::UnitName(unit);
        return nullptr;
    }
    // Described as the engine's refusals describe it: the file's label and address are values
    // from outside, shortened with a mark and kept on the sentence's line.
    CUnitConfirmation* dialog = new CUnitConfirmation(parent, unit, "Restore");
    // The Restore entry's confirmed command passes this fingerprint to unit.Restore, so OK
    // restores the very backup this dialog described, not whatever the engine holds by then.
    dialog->SetConfirmed(backup.fingerprint);
    // The wording follows the summary: "the backup of " appears only when the file carries
    // settings, and the incomplete-restore sentence is added only when uncarried is non-empty.
    dialog->SetMessage("Overwrite " + UnitCommands::UnitName(unit) + " with " + (backup.hasSettings ? "the backup of " : "")
            + backup.Describe() + "? The backup holds " + Util::CountLists(backup.lists, backup.actions, backup.tasks)
            + "."
            // Values no command carries whole are named before OK, not once the lists are cleared.
            + (backup.uncarried.empty() ? std::string()
                    : " The restore will be incomplete: " + backup.uncarried
                        + "; the unit will hold these values cut short."),
        false);
    // Same split as the message: with settings the label, memories and duplicate flag are named as
    // overwritten; without them, as kept.
    dialog->SetLinkText(backup.hasSettings
            ? "Its label, memories, duplicate flag and all its action lists will be overwritten."
            : "All its action lists will be overwritten; its label, memories and duplicate flag stay as they are.",
        false);
    return dialog;
}

// Time before date, unit by unit.
void SetDateAndTime(CPrxVind& unit)
{
    unit.SetTime(gClock->GetTime());
    unit.SetDate(gClock->GetDate());
}

// Starts from the struct's defaults: not service-only, any number of units, any firmware,
// REACH_EVERY, no commands. Each builder in the table then changes one field.
TScreenButtonEntry Button(const char* caption, TButtonAction action)
{
    TScreenButtonEntry entry;
    entry.caption = caption;
    entry.action = action;
    return entry;
}

// The Blink gate filters each unit, so Reached drops selected units whose firmware is not above
// 1.09. The backup gate only weighs the first unit, in IsEnabled.
const CFirmwareGate kBlinkGate = CFirmwareGate::EachUnitAbove(kBlinkFirmware);
const CFirmwareGate kBackupGate = CFirmwareGate::FirstUnitAbove(kBackupFirmware);

// Entry indexes this array by TScreenButton, so its order must match the enum. For example,
// Restore is service-only, needs exactly one selected unit above 1.11, and reaches the first. It
// asks ExamineBackup, builds its dialog with ConfirmRestore, and on OK calls Restore with the
// confirmed fingerprint.
const TScreenButtonEntry kButtons[BUTTON_COUNT] = {
    Button("Change", ACTION_EDIT_PROPERTY).AtMost(1).Reach(REACH_FIRST),
    Button("Upgrade Firmware", ACTION_CHOOSE_FIRMWARE).AtMost(1),
    Button("Set Date & Time", ACTION_SEND).Sends(SetDateAndTime),
    Button("Blink", ACTION_SEND).Firmware(kBlinkGate).Sends([](CPrxVind& unit) { unit.Blink(); }),
    Button("Factory Defaults", ACTION_CONFIRM).Firmware(kBlinkGate).Reach(REACH_FIRST)
        .AsksFirst(ConfirmFactoryDefaults, [](CPrxVind& unit, const std::string&) { unit.FactoryDefaults(); }),
    Button("Backup", ACTION_SEND).ServiceOnly().AtMost(1).Firmware(kBackupGate)
        .Sends([](CPrxVind& unit) { unit.Backup(); }),
    Button("Restore", ACTION_CONFIRM).ServiceOnly().AtMost(1).Firmware(kBackupGate).Reach(REACH_FIRST)
        .AsksEngine([](CPrxVind& unit) { unit.ExamineBackup(); })
        .AsksFirst(ConfirmRestore, [](CPrxVind& unit, const std::string& fingerprint) { unit.Restore(fingerprint); }),
    Button("Toggle OEM", ACTION_SEND).ServiceOnly().Firmware(kBlinkGate).Sends([](CPrxVind& unit) { unit.ToggleOem(); }),
};
}  // namespace

// Each builder returns a changed copy and leaves *this alone, so the chained calls above can build
// const entries.
TScreenButtonEntry TScreenButtonEntry::ServiceOnly() const
{
    TScreenButtonEntry entry = *this;
    entry.serviceOnly = true;
    return entry;
}

TScreenButtonEntry TScreenButtonEntry::AtMost(std::size_t units) const
{
    TScreenButtonEntry entry = *this;
    entry.maxSelected = units;
    return entry;
}

TScreenButtonEntry TScreenButtonEntry::Firmware(CFirmwareGate gate) const
{
    TScreenButtonEntry entry = *this;
    entry.firmware = gate;
    return entry;
}

TScreenButtonEntry TScreenButtonEntry::Reach(TReach to) const
{
    TScreenButtonEntry entry = *this;
    entry.reach = to;
    return entry;
}

TScreenButtonEntry TScreenButtonEntry::Sends(void (*send)(CPrxVind& unit)) const
{
    TScreenButtonEntry entry = *this;
    entry.command = send;
    return entry;
}

TScreenButtonEntry TScreenButtonEntry::AsksEngine(void (*question)(CPrxVind& unit)) const
{
    TScreenButtonEntry entry = *this;
    entry.ask = question;
    return entry;
}

// Sets the dialog builder and the command it leads to together, so an ACTION_CONFIRM entry never
// has one without the other.
TScreenButtonEntry TScreenButtonEntry::AsksFirst(
    CUnitConfirmation* (*confirmation)(CArea* parent, const CPrxVind& unit, const std::string& answer,
        std::string& refusal),
    void (*send)(CPrxVind& unit, const std::string& confirmed)) const
{
    TScreenButtonEntry entry = *this;
    entry.confirm = confirmation;
    entry.confirmed = send;
    return entry;
}

namespace ScreenButtons
{
// button must be below BUTTON_COUNT; the array is read without a check.
const TScreenButtonEntry& Entry(TScreenButton button)
{
    return kButtons[button];
}

// Worked example for Restore (at most 1, above 1.11). Two selected gives false. One selected with
// first firmware 1.10 fails IsAbove(1.11), so false. An Any gate has threshold 0, so only the
// count decides.
bool IsEnabled(const TScreenButtonEntry& entry, std::size_t selected, const CVersion& firstFirmware)
{
    if (selected == 0 || (entry.maxSelected != 0 && selected > entry.maxSelected))
        return false;
    return entry.firmware.Above() <= 0.0 || firstFirmware.IsAbove(entry.firmware.Above());
}

// Reach applies before the firmware filter. Blink with three selected, one of them at 1.05, yields
// the other two and sets leftOut. With REACH_FIRST only the first unit is tested.
std::vector<CPrxVind*> Reached(const TScreenButtonEntry& entry, const std::vector<CPrxVind*>& selected, bool& leftOut)
{
    leftOut = false;
    const std::vector<CPrxVind*> reached = UnitCommands::Reached(selected, entry.reach);
    if (entry.firmware.FiltersEachUnit())
        return UnitCommands::FirmwareAbove(reached, entry.firmware.Above(), leftOut);
    return reached;
}
}  // namespace ScreenButtons
