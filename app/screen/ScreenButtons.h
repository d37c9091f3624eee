// The main screen's button column as one table: each button's caption, enabling rule, reach and command or dialog.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/screen/UnitCommands.h"

class CArea;
class CDialogMessage;
class CPrxVind;
class CVersion;

// Firmware above which a unit takes Blink, Factory Defaults and Toggle OEM, and above which
// it takes Backup and Restore.
constexpr double kBlinkFirmware = 1.09;
constexpr double kBackupFirmware = 1.11;

// The buttons of the right-hand column, top to bottom.
enum TScreenButton : uint32_t
{
    BUTTON_CHANGE = 0,
    BUTTON_UPGRADE_FIRMWARE,
    BUTTON_SET_DATE_TIME,
    BUTTON_BLINK,
    BUTTON_FACTORY_DEFAULTS,
    BUTTON_BACKUP,
    BUTTON_RESTORE,
    BUTTON_TOGGLE_OEM,
    BUTTON_COUNT
};

// What a press does.
enum TButtonAction : uint32_t
{
    // Sends the command to the units it reaches.
    ACTION_SEND = 0,
    // Opens the editor of the selected property row.
    ACTION_EDIT_PROPERTY,
    // Opens the firmware file dialog; its choice goes to every selected unit.
    ACTION_CHOOSE_FIRMWARE,
    // Asks first, naming the first selected unit; OK sends the command to exactly that unit.
    ACTION_CONFIRM
};

struct TScreenButtonEntry
{
    const char* caption;
    // Shown only in service mode.
    bool serviceOnly;
    // Enabled for at least one selected unit and at most this many (0: any number).
    std::size_t maxSelected;
    // Enabled only when the first selected unit's firmware is above it (0: any firmware).
    double firmwareAbove;
    // The command reaches only the units above firmwareAbove; leaving one out is refused.
    bool filtersFirmware;
    TReach reach;
    TButtonAction action;
    void (*command)(CPrxVind& unit);
    // For ACTION_CONFIRM: the confirmation for the unit, or null with the reason it cannot be asked.
    CDialogMessage* (*confirm)(CArea* parent, const CPrxVind& unit, std::string& refusal);
};

namespace ScreenButtons
{
// The eight entries, indexed by TScreenButton.
const TScreenButtonEntry& Entry(TScreenButton button);
// Whether the button is enabled for that many selected units whose first has that firmware
// (the Change button also needs an editable row, which the screen looks up).
bool IsEnabled(const TScreenButtonEntry& entry, std::size_t selected, const CVersion& firstFirmware);
// The units the button's command reaches among the selected ones: its reach, then, for a
// button that filters by firmware, only the units above its threshold (the button is enabled
// by the first selected unit). leftOut says whether the filter left any out.
std::vector<CPrxVind*> Reached(const TScreenButtonEntry& entry, const std::vector<CPrxVind*>& selected, bool& leftOut);
}  // namespace ScreenButtons
