// The main screen's button column as one table: each button's caption, enabling rule, reach and command or dialog.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/screen/UnitCommands.h"

class CArea;
class CPrxVind;
class CUnitConfirmation;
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
    // Asks first, naming the first selected unit (after the engine answered the entry's question
    // about it, when it has one); OK sends what was confirmed to exactly that unit.
    ACTION_CONFIRM
};

// The firmware a button asks of the units. A threshold always says whom it gates: only the first
// selected unit (it enables the button), or each unit (the command also reaches only the selected
// units above it, and leaving one out is refused).
class CFirmwareGate
{
public:
    static constexpr CFirmwareGate Any() { return CFirmwareGate(0.0, false); }
    static constexpr CFirmwareGate FirstUnitAbove(double version) { return CFirmwareGate(version, false); }
    static constexpr CFirmwareGate EachUnitAbove(double version) { return CFirmwareGate(version, true); }

    // 0 for any firmware.
    constexpr double Above() const { return mAbove; }
    constexpr bool FiltersEachUnit() const { return mEachUnit; }

private:
    constexpr CFirmwareGate(double above, bool eachUnit) : mAbove(above), mEachUnit(eachUnit) {}

    double mAbove;
    bool mEachUnit;
};

struct TScreenButtonEntry
{
    const char* caption = "";
    // Shown only in service mode.
    bool serviceOnly = false;
    // Enabled for at least one selected unit and at most this many (0: any number).
    std::size_t maxSelected = 0;
    CFirmwareGate firmware = CFirmwareGate::Any();
    TReach reach = REACH_EVERY;
    TButtonAction action = ACTION_SEND;
    // For ACTION_SEND: the command for each unit reached.
    void (*command)(CPrxVind& unit) = nullptr;
    // For ACTION_CONFIRM: the question the unit's engine answers before the confirmation opens, or
    // null when it opens at once.
    void (*ask)(CPrxVind& unit) = nullptr;
    // For ACTION_CONFIRM: the confirmation for the unit from the engine's answer (empty without a
    // question), or null with the reason it cannot be asked.
    CUnitConfirmation* (*confirm)(
        CArea* parent, const CPrxVind& unit, const std::string& answer, std::string& refusal) = nullptr;
    // For ACTION_CONFIRM: the command sent once confirmed, with what the confirmation confirmed.
    void (*confirmed)(CPrxVind& unit, const std::string& confirmed) = nullptr;

    // Builders, so that an entry reads by its fields' names where it is written.
    TScreenButtonEntry ServiceOnly() const;
    TScreenButtonEntry AtMost(std::size_t units) const;
    TScreenButtonEntry Firmware(CFirmwareGate gate) const;
    TScreenButtonEntry Reach(TReach to) const;
    TScreenButtonEntry Sends(void (*send)(CPrxVind& unit)) const;
    TScreenButtonEntry AsksEngine(void (*question)(CPrxVind& unit)) const;
    TScreenButtonEntry AsksFirst(
        CUnitConfirmation* (*confirmation)(CArea* parent, const CPrxVind& unit, const std::string& answer,
            std::string& refusal),
        void (*send)(CPrxVind& unit, const std::string& confirmed)) const;
};

namespace ScreenButtons
{
// The eight entries, indexed by TScreenButton.
const TScreenButtonEntry& Entry(TScreenButton button);
// Whether the button is enabled for that many selected units whose first has that firmware
// (the Change button also needs an editable row, which the screen looks up).
bool IsEnabled(const TScreenButtonEntry& entry, std::size_t selected, const CVersion& firstFirmware);
// The units the button's command reaches among the selected ones: its reach, then, for a
// button whose firmware gate filters each unit, only the units above its threshold (the button is
// enabled by the first selected unit). leftOut says whether the filter left any out.
std::vector<CPrxVind*> Reached(const TScreenButtonEntry& entry, const std::vector<CPrxVind*>& selected, bool& leftOut);
}  // namespace ScreenButtons
