// The message dialog at the program's size with the real fonts: every kind of message and confirmation the program shows, with the longest values its bounds allow, is drawn whole under a caption that fits; only a path is shortened, with a mark.
#include "app/ProxyFixture.h"

#include <cstdint>
#include <string>
#include <vector>

#include "app/screen/AreaTarvo.h"
#include "app/screen/PropertiesModel.h"
#include "engine/BackupSummary.h"
#include "engine/LongestUncarried.h"
#include "gui/CaptionBar.h"
#include "gui/DialogMessage.h"
#include "gui/Grid.h"
#include "gui/GuiTestSupport.h"
#include "gui/Label.h"
#include "gui/Screen.h"
#include "gui/ViewButton.h"
#include "gui/WidgetTestSupport.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Util.h"
#include "shared/values/Version.h"

namespace
{
class AreaTarvoMessageTest : public ProxyFixture
{
protected:
    void SetUp() override
    {
        // The test is skipped, not failed, when the resource set is missing. Fonts must have
        // loaded for the text measurements to mean anything.
        if (!widgettest::LoadResourceSet())
            GTEST_SKIP() << "the resource set is not built (target tarvo_resource_set)";
        ASSERT_TRUE(trueType.ok);
        mSuperuser = gSuperuser;
        gSuperuser = 1;
    }
    void TearDown() override
    {
        // The screen is a local of the test, so it must stop being the root area before it goes
        // out of scope.
        SetRootArea(nullptr);
        gSuperuser = mSuperuser;
    }

    // The wrapped block's height of the text in a label of the width, taller than the screen.
    static uint32_t WholeHeight(const CLabel& shown)
    {
        // A probe of the same type, alignment and width, but 1024 pixels tall, wraps the text
        // without being clipped by the shown label's height. Equal heights mean every line is
        // shown.
        CLabel probe(nullptr, shown.GetType());
        probe.SetAlignment(shown.GetAlignment());
        probe.SetRect(CRect(0, 0, shown.GetWidth(), 1024));
        probe.SetText(shown.GetText());
        return probe.GetWrappedImage().GetHeight();
    }

    // The open dialog is drawn whole: its caption fits its bar, each text label shows every line
    // of its text and lies inside the dialog above the buttons, and the dialog lies on the screen.
    static void ExpectDrawnWhole(CDialogMessage& dialog)
    {
        EXPECT_TRUE(dialog.GetCaptionBar()->TextFits()) << dialog.GetCaptionBar()->GetText();
        const CPoint at = dialog.GetScreenPosition();
        EXPECT_GE(at.x, 0);
        EXPECT_GE(at.y, 0);
        EXPECT_LE(at.x + std::int32_t(dialog.GetWidth()), 800);
        EXPECT_LE(at.y + std::int32_t(dialog.GetHeight()), 600) << dialog.GetHeight();
        for (CLabel* label : {dialog.GetMessageLabel(), dialog.GetLinkLabel()})
        {
            SCOPED_TRACE(label->GetText());
            EXPECT_EQ(WholeHeight(*label), label->GetWrappedImage().GetHeight());
            // Each label must end above the OK button's top and inside the dialog's width.
            EXPECT_LE(label->GetRect().GetBottom(), dialog.GetOkButton()->GetRect().GetY());
            EXPECT_LE(label->GetRect().GetRight(), std::int32_t(dialog.GetWidth()));
        }
    }

    // A key as SDL sends it, pressed and released, through the loop's one-event function.
    static void Press(SDLKey key)
    {
        HandleEvent(guitest::TypedKeyEvent(true, key));
        HandleEvent(guitest::TypedKeyEvent(false, key));
    }
    // Enter, and the tick that closes the dialog.
    void PressEnter(CAreaTarvo& screen)
    {
        Press(SDLK_RETURN);
        // The tick after Enter lets the screen close the dialog. The tests check for null right
        // afterwards.
        screen.DispatchTick(0.1f);
    }

    void Report(bool success, const std::string& text)
    {
        // The success flag picks the success or failure beep message, and the text rides along as
        // its first argument. This is how the engine's reports reach the screen.
        CMessage message(TModuleId::Engine, success ? TMessageId::ccBeepSuccess : TMessageId::ccBeepFailure);
        message.SetArgument1(CArgument(text));
        Feed(message);
    }

    guitest::CTrueType trueType;
    // An 800 by 600 offscreen surface at 32 bits per pixel, matching the screen size
    // ExpectDrawnWhole checks against.
    guitest::COffscreenScreen offscreen{800, 600, 32};
    std::int32_t mSuperuser = 0;
};

TEST_F(AreaTarvoMessageTest, EveryMessageIsDrawnWholeAndEveryCaptionFitsItsBar)
{
    // The widest label a unit can have as messages name it (cut after 24 bytes), at the longest address.
    GiveUnits(1);
    // The longest dotted address, with port 65535.
    GiveAddress(0, CIpAddress(255, 255, 255, 254, 65535));
    Feed(Reply(TModuleId::Vind, TMessageId::ccGetVersion, 0, CArgument(CVersion(1, 12, 0))));
    // A 64-byte label, which the display name shortens.
    Feed(Reply(TModuleId::Vind, TMessageId::GetLabel, 0, CArgument(std::string(64, 'W'))));
    const std::string name = Util::UnitDisplayName(std::string(64, 'W'), "255.255.255.254");
    // 300 characters in one folder name force the path to be shortened in the dialog.
    const std::string path = "/home/" + std::string(300, 'W') + "/Documents/Tarvo/Backups/backup.xml";
    // The largest 32-bit count, grouped as the messages show it. It stands in every count below to
    // give the longest sentences.
    const std::string most = Util::GroupThousands(4294967295u);
    // What a failed restore says the unit holds, with every count at its largest.
    const std::string held = ". Its lists were cleared and, as last read, it holds " + most + " lists, " + most
                             + " actions and " + most + " tasks of the file's " + most + " lists, " + most
                             + " actions and " + most + " tasks";
    const std::string place = "list " + most + ", action " + most + ", task " + most + ": second task parameter";
    // Text for the values no command carries, as long as an examination may name them.
    const std::string uncarried = LongestUncarried();
    CAreaTarvo screen(nullptr, &proxy);
    screen.SetRect(CRect(0, 0, 800, 600));
    SetRootArea(&screen);

    struct TCase
    {
        bool success;
        std::string text;
        std::string caption;
    };
    // The caption follows the message's kind: written or complete messages show DONE, refusals
    // REFUSED, and so on. An unknown text shows FAILURE.
    const TCase cases[] = {
        {false, "Backup failed: there is no data folder\n" + name, "FAILED"},
        {false, "Backup refused: a backup or restore of the unit is still running\n" + name, "REFUSED"},
        {false, "Backup failed: " + most + " of " + most + " questions went unanswered, about a task's second "
                "parameter (" + most + "), whether a list is enabled (" + most + "), one of the unit's service values ("
                + most + ") and 29 other kinds. The backup file from before is kept\n" + name, "FAILED"},
        {false, "Backup failed: the unit holds 4294967295 actions of a list, more than a backup can hold. No backup "
                "file was written\n" + name + "\n" + path, "FAILED"},
        {false, "Backup failed: the unit left the list before it was read whole. No backup file was written\n" + name,
            "FAILED"},
        // A system error quotes the paths it failed on.
        {false, "Backup failed: boost::filesystem::rename: No space left on device: \"" + path + ".4294967295-"
                + most + ".tmp\", \"" + path + "\"\n" + name + "\n" + path, "FAILED"},
        {true, "Backup written: " + most + " lists, " + most + " actions, " + most + " tasks\n" + name + "\n" + path,
            "DONE"},
        {false, "Restore refused: the backup file was replaced after it was confirmed; it now holds " + name
                + ", written 2026-12-15 15:57:52\n" + name, "REFUSED"},
        {false, "Restore refused: the previous restore is still being checked\n" + name, "REFUSED"},
        {false, "Restore refused: the backup holds more than 1024 lists, actions of a list or tasks of an action\n"
                + name + "\n" + path, "REFUSED"},
        {false, "Restore refused: the engine's account of the backup file does not read\n" + name, "REFUSED"},
        {true, "Restore complete: checked all " + most + " lists, " + most + " actions and " + most + " tasks\n" + name,
            "DONE"},
        {false, "Restore incomplete: adding a task failed 8 times: the unit's answers showed it missing" + held + "\n"
                + name, "INCOMPLETE"},
        {false, "Restore incomplete: for 30 seconds the unit's answers to an action's task count did not confirm "
                "adding a task. Its lists may have been cleared: the clearing was sent but not confirmed\n" + name,
            "INCOMPLETE"},
        // The longest: differing values named, then the values no command carries (as long as an
        // examination may name), then what the unit holds.
        {false, "Restore incomplete: everything was sent, but " + most + " values on the unit differ from the file's: "
                + place + "; " + place + "; " + place + "; and " + most + " more. " + uncarried + held + "\n" + name,
            "INCOMPLETE"},
        {false, "Restore incomplete: the restore did not end within 119 hours and 59 minutes, all that a restore of "
                "its size may take; everything was sent, but the unit's answers could not confirm it" + held + "\n"
                + name, "INCOMPLETE"},
        {false, "Restore incomplete: for 30 seconds the unit did not answer a list's action count, so adding an "
                "action could not be confirmed" + held + ", perhaps with one action more\n" + name, "INCOMPLETE"},
        {false, "Restore incomplete: " + most + " action labels are longer than a command can carry (list " + most
                + ", action " + most + ")\n" + name, "INCOMPLETE"},
        {false, "Restore failed: the unit left the list before it was checked" + held + "\n" + name, "FAILED"},
        {false, "Upgrade refused: an upgrade of this unit is running\n" + name, "REFUSED"},
        {false, "Upgrade refused: the file is too large: 18446744073709551615 bytes need more than 4294967295 "
                "chunks\n" + path, "REFUSED"},
        {false, "Upgrade failed: the unit refused the file's checksum\n" + name, "FAILED"},
        {false, "Upgrade failed: the unit left the list before it rebooted into the new version\n" + name, "FAILED"},
        {false, "Nothing sent: the unit has left the list", "NOT SENT"},
        {false, "Nothing sent: " + name + " has left the list", "NOT SENT"},
        {false, "Nothing sent: the engine did not say in time what the backup file holds\n" + name, "NOT SENT"},
        {false, "A text of no known kind", "FAILURE"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The first line of each text becomes the message label; the lines after it go to the link
        // label.
        Report(c.success, c.text);
        screen.DispatchTick(0.1f);
        auto* dialog = dynamic_cast<CDialogMessage*>(screen.GetDialog());
        ASSERT_NE(nullptr, dialog);
        Render();
        EXPECT_EQ(c.caption, dialog->GetCaptionBar()->GetText());
        // The sentence whole; the unit's name as the engine gave it; a path shortened in its
        // middle with a mark, its file name kept.
        const std::size_t lineEnd = c.text.find('\n');
        EXPECT_EQ(c.text.substr(0, lineEnd), dialog->GetMessageLabel()->GetText());
        // A text without a newline has no detail lines, so the link label must be empty.
        const std::string details = lineEnd == std::string::npos ? "" : c.text.substr(lineEnd + 1);
        const std::string shown = dialog->GetLinkLabel()->GetText();
        if (details.find(path) == std::string::npos)
        {
            EXPECT_EQ(details, shown);
        }
        else
        {
            // The text before the path is unchanged. The path itself contains "...", and the shown
            // text ends with the file's last folders and name.
            EXPECT_EQ(details.substr(0, details.find(path)), shown.substr(0, details.find(path)));
            EXPECT_NE(std::string::npos, shown.find("...")) << shown;
            const std::string end = "/Documents/Tarvo/Backups/backup.xml";
            EXPECT_EQ(shown.size() - end.size(), shown.rfind(end)) << shown;
        }
        ExpectDrawnWhole(*dialog);
        PressEnter(screen);
        EXPECT_EQ(nullptr, screen.GetDialog());
    }

    // The confirmations: Factory Defaults, and Restore of the longest backup the engine can describe.
    CPrxVind* unit = Units()->GetPrxVind(0);
    screen.GetSelection()->SelectList({unit});
    // Factory Defaults asks for confirmation. Escape dismisses it without sending anything.
    guitest::ClickAt(screen, guitest::CentreOf(*screen.GetButton(BUTTON_FACTORY_DEFAULTS)));
    auto* reset = dynamic_cast<CDialogMessage*>(screen.GetDialog());
    ASSERT_NE(nullptr, reset);
    Render();
    EXPECT_EQ("FACTORY DEFAULTS", reset->GetCaptionBar()->GetText());
    ExpectDrawnWhole(*reset);
    Press(SDLK_ESCAPE);
    screen.DispatchTick(0.1f);
    ASSERT_EQ(nullptr, screen.GetDialog());

    // With settings, the sentence names the backup's label and address; without them, that clause
    // is left out. Both forms must fit.
    for (bool settings : {true, false})
    {
        SCOPED_TRACE(settings);
        CBackupSummary backup;
        backup.fingerprint = "18446744073709551615 9223372036854775807 ffffffffffffffffffffffffffffffffffffffff";
        backup.writtenAt = "2026-12-15 15:57:52";
        backup.hasSettings = settings;
        backup.label = std::string(2043, 'W');
        backup.ip = std::string(2043, '9');
        // Label and address are 2043 bytes each, cut in the dialog to 24 characters and a mark.
        backup.lists = backup.actions = backup.tasks = 4294967295u;
        // As many uncarried values named as the summary carries.
        while (backup.uncarried.size() < CBackupSummary::kMaxUncarriedBytes)
            backup.uncarried += "list 1024, task ";
        // Clicking Restore makes the screen wait for the engine's examination of the backup. The
        // test plays the engine by feeding ccExamineBackup for unit index 0 with that unit's
        // identity.
        guitest::ClickAt(screen, guitest::CentreOf(*screen.GetButton(BUTTON_RESTORE)));
        CMessage answer(TModuleId::Vind, TMessageId::ccExamineBackup);
        answer.SetIndex1(0);
        answer.SetIndex2(unit->GetIdentity());
        answer.SetArgument1(CArgument(backup.ToText()));
        Feed(answer);
        screen.DispatchTick(0.1f);
        auto* restore = dynamic_cast<CDialogMessage*>(screen.GetDialog());
        ASSERT_NE(nullptr, restore);
        Render();
        EXPECT_EQ("RESTORE", restore->GetCaptionBar()->GetText());
        // The file's label and address are cut with a mark; the sentence around them is whole.
        const std::string text = restore->GetMessageLabel()->GetText();
        EXPECT_EQ(0u, text.find("Overwrite " + name + " with ")) << text;
        EXPECT_EQ(settings, text.find(" with the backup of " + std::string(24, 'W') + "... (" + std::string(24, '9')
                                      + "...), written 2026-12-15 15:57:52? ") != std::string::npos)
            << text;
        EXPECT_NE(std::string::npos, text.find("? The backup holds " + most + " lists, " + most + " actions and " + most
                                               + " tasks. The restore will be incomplete: " + backup.uncarried
                                               + "; the unit will hold these values cut short."))
            << text;
        ExpectDrawnWhole(*restore);
        Press(SDLK_ESCAPE);
        screen.DispatchTick(0.1f);
        ASSERT_EQ(nullptr, screen.GetDialog());
    }

    // Every other dialog's caption: each property row's editor, and the firmware dialog.
    std::vector<std::uint32_t> rows;
    // Only rows whose editor has an open function produce a dialog through Change.
    for (std::uint32_t row = 0; row < CPropertiesModel::Rows().size(); ++row)
    {
        const TPropertyEditor* editor = CPropertiesModel::Rows()[row].editor;
        if (editor != nullptr && editor->open != nullptr)
            rows.push_back(row);
    }
    ASSERT_FALSE(rows.empty());
    // PROPERTY_ROW_COUNT is no row. Here it marks the pass that opens the firmware dialog instead.
    rows.push_back(PROPERTY_ROW_COUNT);
    for (std::uint32_t row : rows)
    {
        SCOPED_TRACE(row);
        TScreenButton button = BUTTON_UPGRADE_FIRMWARE;
        if (row != PROPERTY_ROW_COUNT)
        {
            screen.GetPropertiesGrid()->SetSelection(CRect(1, std::int32_t(row), 1, 1));
            button = BUTTON_CHANGE;
        }
        guitest::ClickAt(screen, guitest::CentreOf(*screen.GetButton(button)));
        CArea* dialog = screen.GetDialog();
        ASSERT_NE(nullptr, dialog);
        Render();
        CCaptionBar* bar = nullptr;
        // Child dialogs have no common accessor for their bar, so the first child that is a
        // caption bar is used.
        for (std::uint32_t i = 0; i < dialog->GetChildCount() && bar == nullptr; ++i)
            bar = dynamic_cast<CCaptionBar*>(dialog->GetChild(i));
        ASSERT_NE(nullptr, bar);
        EXPECT_FALSE(bar->GetText().empty());
        EXPECT_TRUE(bar->TextFits()) << bar->GetText();
        Press(SDLK_ESCAPE);
        screen.DispatchTick(0.1f);
        ASSERT_EQ(nullptr, screen.GetDialog());
    }
}
}  // namespace
