// The main screen's two tables walked whole: each property row's name, repaint codes, editor, preset and command; each button's enabling.
#include "app/AppTestSupport.h"
#include "app/ProxyFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/proxy/PrxVind.h"
#include "app/screen/PropertiesModel.h"
#include "app/screen/ScreenButtons.h"
#include "gui/CaptionBar.h"
#include "gui/DialogString.h"
#include "gui/DialogUnsigned.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/names/Notify.h"

namespace
{
// Fixture with one unit, unit 0, whose MAC address, serial, subnet mask and label are known. It
// fixes the date and time, and it keeps a bare root area to parent the dialogs that editors open.
class ScreenTablesTest : public ProxyFixture
{
protected:
    void SetUp() override
    {
        // Setup ends by clearing sent, so each test starts with no captured commands.
        GiveUnits(1);
        // The address has a port, but the IP row's preset and command carry only the four octets.
        GiveAddress(0, CIpAddress(10, 0, 0, 7, 4007));
        Give(TMessageId::ccGetMacAddress, CArgument(CMacAddress(2, 0, 0, 0, 0, 7)));
        Give(TMessageId::ccGetPcbSerial, CArgument(std::uint32_t(1007)));
        Give(TMessageId::ccGetSubnetMask, CArgument(CIpAddress(255, 255, 0, 0)));
        Give(TMessageId::GetLabel, CArgument(std::string("Truss")));
        sent.clear();
    }
    // Feeds a reply from the unit module for unit index 0.
    void Give(TMessageId id, const CArgument& value) { Feed(Reply(TModuleId::Vind, id, 0, value)); }
    CPrxVind& Unit() { return *Units()->GetPrxVind(0); }

    // The commands to the units posted since the last clear, as "id argument".
    std::vector<std::string> Commands() const
    {
        // Walks each captured macro message by message, keeps only those for the unit module and
        // formats each as its numeric id, a space and its argument's text. That is the same form
        // Sent builds, so expected and actual strings compare directly.
        std::vector<std::string> commands;
        for (const CMacro& macro : sent)
        {
            for (unsigned i = 0; i < macro.GetCount(); ++i)
            {
                const CMessage message = macro.GetMessageAt(i);
                if (message.GetModule() == TModuleId::Vind)
                    commands.push_back(std::to_string(unsigned(message.GetId())) + " " +
                                       message.GetArgument1().ToString());
            }
        }
        return commands;
    }
    static std::string Sent(TMessageId id, const CArgument& value)
    {
        return std::to_string(unsigned(id)) + " " + value.ToString();
    }

    // The fixed date and time make the Date and Time rows and the Set Date & Time button send
    // known values.
    CScopedGlobals globals{MakeDate(2026, 12, 14), MakeTime(9, 30, 0)};
    // Dialogs opened by editors take this area as their parent.
    CArea root{nullptr, CRect(0, 0, 800, 600)};
};

// Each row: its name, the codes that repaint it, and its editor: service mode, reach, the
// dialog's caption and preset (the unit's value), and the command its preset sends back.
TEST_F(ScreenTablesTest, EveryPropertyRowIsOneEntry)
{
    struct TCase
    {
        const char* name;
        // The notification codes that make the row repaint, in the model's order.
        std::vector<int> repaintCodes;
        bool editable;
        bool serviceOnly;
        TReach reach;
        std::string caption;  // "" for a row that sends at once
        std::string preset;
        std::string command;
    };
    // The array is indexed by row number, so its order must match the model's rows. Rows with no
    // editor leave the editor fields unchecked, and their caption, preset and command stay empty.
    const TCase cases[PROPERTY_ROW_COUNT] = {
        {"MAC Address", {NOTIFY_MAC_ADDRESS, NOTIFY_PCB_SERIAL}, true, true, REACH_FIRST, "EDIT MAC ADDRESS",
            "02:00:00:00:00:07", Sent(TMessageId::ccSetMacAddress, CArgument(CMacAddress(2, 0, 0, 0, 0, 7)))},
        {"PCB Serial Number", {NOTIFY_MAC_ADDRESS, NOTIFY_PCB_SERIAL}, true, true, REACH_FIRST,
            "ENTER PCB SERIAL NUMBER", "1007", Sent(TMessageId::ccSetPcbSerial, CArgument(std::uint32_t(1007)))},
        {"IP Address", {NOTIFY_IP_ADDRESS}, true, false, REACH_FIRST, "ENTER IP", "10.0.0.7",
            Sent(TMessageId::ccSetIpAddress, CArgument(CIpAddress(10, 0, 0, 7)))},
        {"Subnet Mask", {NOTIFY_SUBNET_MASK}, true, false, REACH_FIRST, "ENTER SUBNET MASK", "255.255.0.0",
            Sent(TMessageId::ccSetSubnetMask, CArgument(CIpAddress(255, 255, 0, 0)))},
        {"Label", {NOTIFY_LABEL}, true, false, REACH_EVERY, "ENTER LABEL", "Truss",
            Sent(TMessageId::SetLabel, CArgument(std::string("Truss")))},
        {"PCB Version", {NOTIFY_VERSION}, false, false, REACH_FIRST, "", "", ""},
        {"Firmware Version", {NOTIFY_VERSION, NOTIFY_STATE, NOTIFY_PROGRESS, NOTIFY_SERVICE_WORK}, false, false,
            REACH_FIRST, "", "", ""},
        {"Date", {NOTIFY_DATE}, true, false, REACH_EVERY, "", "",
            Sent(TMessageId::ccSetDate, CArgument(MakeDate(2026, 12, 14)))},
        {"Time", {NOTIFY_TIME}, true, false, REACH_EVERY, "", "",
            Sent(TMessageId::ccSetTime, CArgument(MakeTime(9, 30, 0)))},
    };
    // The model has exactly one entry per row, and asking for the row just past the end gives
    // null.
    ASSERT_EQ(std::size_t(PROPERTY_ROW_COUNT), CPropertiesModel::Rows().size());
    EXPECT_EQ(nullptr, CPropertiesModel::Row(PROPERTY_ROW_COUNT));
    for (std::uint32_t row = 0; row < PROPERTY_ROW_COUNT; ++row)
    {
        const TCase& c = cases[row];
        SCOPED_TRACE(c.name);
        const TPropertyRowEntry& entry = *CPropertiesModel::Row(row);
        EXPECT_EQ(std::string(c.name), entry.name);
        EXPECT_EQ(c.repaintCodes, entry.repaintCodes);
        // A row is editable exactly when it has an editor; read-only rows stop after their name
        // and repaint codes.
        ASSERT_EQ(c.editable, entry.editor != nullptr);
        if (!c.editable)
            continue;
        const TPropertyEditor& editor = *entry.editor;
        EXPECT_EQ(c.serviceOnly, editor.serviceOnly);
        EXPECT_EQ(c.reach, editor.reach);
        TEditResult result;
        // open and parse are both null exactly when no caption is expected. Those rows (Date,
        // Time) send at once from the fixed globals without a dialog.
        ASSERT_EQ(c.caption.empty(), editor.open == nullptr);
        ASSERT_EQ(c.caption.empty(), editor.parse == nullptr);
        // The dialog is owned here and opened under the root area for unit 0.
        std::unique_ptr<CArea> dialog(c.caption.empty() ? nullptr : editor.open(&root, Unit()));
        // Text editors show their preset as a string. The unsigned editor is compared through
        // std::to_string, e.g. serial 1007 gives "1007".
        if (auto* text = dynamic_cast<CDialogString*>(dialog.get()))
        {
            EXPECT_EQ(c.caption, text->GetCaptionBar()->GetText());
            EXPECT_EQ(c.preset, text->GetText());
        }
        else if (auto* number = dynamic_cast<CDialogUnsigned*>(dialog.get()))
        {
            EXPECT_EQ(c.caption, number->GetCaptionBar()->GetText());
            EXPECT_EQ(c.preset, std::to_string(number->GetValue()));
        }
        else
        {
            EXPECT_EQ(nullptr, dialog.get());
        }
        if (dialog)
        {
            // The dialog is parsed untouched, so the result holds the preset. Rows with no dialog
            // leave the result default-constructed.
            ASSERT_TRUE(editor.parse(dialog.get(), result));
        }
        sent.clear();
        editor.send(Unit(), result);
        // Each editable row sends exactly one command to the unit: its preset value, or the fixed
        // date or time.
        EXPECT_EQ(std::vector<std::string>{c.command}, Commands());
    }
}

// Each button: caption, service mode, the most units it takes, the firmware its first unit
// needs, whether the command filters every unit by it, reach, what a press does, and enabling.
TEST_F(ScreenTablesTest, EveryButtonIsOneEntry)
{
    struct TCase
    {
        const char* caption;
        bool serviceOnly;
        std::size_t maxSelected;
        // Written as major.minor with two minor digits, e.g. 1.09 for version 1.9.
        double firmwareAbove;
        bool filtersEachUnit;
        TReach reach;
        TButtonAction action;
        std::string command;  // what the command (or the confirmed command, of "fp") posts for the unit, "" for none
        std::string question = "";  // what a confirmation asks the unit's engine first, "" for none
    };
    const std::string none = CArgument().ToString();
    // Indexed by button number, so the order must match the button enumeration. Set Date & Time
    // posts two commands, time then date, joined by "|".
    const TCase cases[BUTTON_COUNT] = {
        {"Change", false, 1, 0, false, REACH_FIRST, ACTION_EDIT_PROPERTY, ""},
        {"Upgrade Firmware", false, 1, 0, false, REACH_EVERY, ACTION_CHOOSE_FIRMWARE, ""},
        {"Set Date & Time", false, 0, 0, false, REACH_EVERY, ACTION_SEND,
            Sent(TMessageId::ccSetTime, CArgument(MakeTime(9, 30, 0))) + "|" +
                Sent(TMessageId::ccSetDate, CArgument(MakeDate(2026, 12, 14)))},
        {"Blink", false, 0, 1.09, true, REACH_EVERY, ACTION_SEND, Sent(TMessageId::ccBlink, CArgument())},
        {"Factory Defaults", false, 0, 1.09, true, REACH_FIRST, ACTION_CONFIRM,
            Sent(TMessageId::ccFactoryDefaults, CArgument()), ""},
        {"Backup", true, 1, 1.11, false, REACH_EVERY, ACTION_SEND, Sent(TMessageId::ccBackup, CArgument())},
        {"Restore", true, 1, 1.11, false, REACH_FIRST, ACTION_CONFIRM,
            Sent(TMessageId::ccRestore, CArgument(std::string("fp"))), Sent(TMessageId::ccExamineBackup, CArgument())},
        {"Toggle OEM", true, 0, 1.09, true, REACH_EVERY, ACTION_SEND, Sent(TMessageId::ccToggleOem, CArgument())},
    };
    for (std::uint32_t i = 0; i < BUTTON_COUNT; ++i)
    {
        const TCase& c = cases[i];
        SCOPED_TRACE(c.caption);
        const TScreenButtonEntry& entry = ScreenButtons::Entry(TScreenButton(i));
        EXPECT_EQ(std::string(c.caption), entry.caption);
        EXPECT_EQ(c.serviceOnly, entry.serviceOnly);
        EXPECT_EQ(c.maxSelected, entry.maxSelected);
        EXPECT_EQ(c.firmwareAbove, entry.firmware.Above());
        EXPECT_EQ(c.filtersEachUnit, entry.firmware.FiltersEachUnit());
        EXPECT_EQ(c.reach, entry.reach);
        EXPECT_EQ(c.action, entry.action);
        // A confirming button has a confirm hook and posts through confirmed(unit, fingerprint);
        // any other button that posts uses command(unit). A button with no command has neither.
        const bool confirms = entry.action == ACTION_CONFIRM;
        EXPECT_EQ(confirms, entry.confirm != nullptr);
        ASSERT_EQ(c.command.empty() || confirms, entry.command == nullptr);
        ASSERT_EQ(c.command.empty() || !confirms, entry.confirmed == nullptr);
        ASSERT_EQ(c.question.empty(), entry.ask == nullptr);
        // Clears the capture, runs one hook, and joins what it posted with "|" so multi-command
        // buttons compare as one string.
        const auto posted = [this](const std::function<void()>& send) {
            sent.clear();
            send();
            std::string text;
            for (const std::string& command : Commands())
                text += (text.empty() ? "" : "|") + command;
            return text;
        };
        if (entry.command != nullptr)
        {
            EXPECT_EQ(c.command, posted([&entry, this]() { entry.command(Unit()); }));
        }
        if (entry.confirmed != nullptr)
        {
            // "fp" stands for the fingerprint the confirmation passes on. Restore posts it as its
            // argument, while Factory Defaults posts an empty argument.
            EXPECT_EQ(c.command, posted([&entry, this]() { entry.confirmed(Unit(), "fp"); }));
        }
        if (entry.ask != nullptr)
        {
            EXPECT_EQ(c.question, posted([&entry, this]() { entry.ask(Unit()); }));
        }

        // Enabling: none selected never; then the selection count and the first unit's firmware.
        EXPECT_FALSE(ScreenButtons::IsEnabled(entry, 0, CVersion(9, 0, 0)));
        // With one unit selected and version 9.0.0, above every threshold in the table, each
        // button is enabled.
        EXPECT_TRUE(ScreenButtons::IsEnabled(entry, 1, CVersion(9, 0, 0)));
        // Two units enable a button only when maxSelected is 0, which means no cap.
        EXPECT_EQ(c.maxSelected == 0, ScreenButtons::IsEnabled(entry, 2, CVersion(9, 0, 0)));
        if (c.firmwareAbove > 0)
        {
            // Adding 0.5 before truncating rounds away float error in the scaled value. 1.09 gives
            // 109, so the version at the threshold is 1.9.0 (disabled) and the next is 1.10.0
            // (enabled); 1.11 gives 1.11.0 and 1.12.0.
            const CVersion at(1, std::uint32_t(c.firmwareAbove * 100 + 0.5) - 100, 0);
            const CVersion above(1, std::uint32_t(c.firmwareAbove * 100 + 0.5) - 99, 0);
            EXPECT_FALSE(ScreenButtons::IsEnabled(entry, 1, at)) << at.ToShortString();
            EXPECT_TRUE(ScreenButtons::IsEnabled(entry, 1, above)) << above.ToShortString();
        }
        else
        {
            // With no firmware threshold, even version 0.1.0 enables the button.
            EXPECT_TRUE(ScreenButtons::IsEnabled(entry, 1, CVersion(0, 1, 0)));
        }
    }
}
}  // namespace
