// The dialogs over the main screen in a real window (firmware, MAC address, factory defaults, restore, a failure message, each address dialog and the label dialog refusing an input) and the upgrade's status texts, saved as PNGs for an operator's eye.
// Runs only when TARVO_SCREENSHOT names the stem of the PNGs to write, e.g. under Xvfb:
//   SDL_VIDEODRIVER=x11 DISPLAY=:106 TARVO_SCREENSHOT=/tmp/dialogs test_app --gtest_filter='DialogScreenshot*'
#include "app/ProxyFixture.h"

#include <cstdlib>
#include <string>

#include "app/screen/AreaTarvo.h"
#include "app/screen/DialogFirmware.h"
#include "app/screen/DialogMacAddress.h"
#include "engine/BackupSummary.h"
#include "gui/Grid.h"
#include "gui/Screen.h"
#include "gui/ViewButton.h"
#include "gui/WidgetTestSupport.h"
#include "shared/foundation/Globals.h"
#include "shared/resources/Surface.h"

namespace
{
class DialogScreenshotTest : public ProxyFixture
{
protected:
    // Invalidate marks the whole screen for redraw so that Render paints all of it, not only what
    // changed since the last frame; SDL_Flip then presents the surface, and its pixels are copied
    // into an image and written as a PNG. A failed write is only an EXPECT, so the remaining shots
    // are still taken.
    void Save(CAreaTarvo& screen, const std::string& path)
    {
        screen.Invalidate();
        Render();
        SDL_Flip(GetScreen());
        CSurface surface(GetScreen());
        EXPECT_TRUE(surface.ToImage().SavePng(path));
    }
};

TEST_F(DialogScreenshotTest, DialogsOverTheMainScreen)
{
    // An unset or empty variable skips the test, so ordinary runs without a display pass
    // untouched; the value is a stem, and each shot appends its own suffix and ".png".
    const char* stem = std::getenv("TARVO_SCREENSHOT");
    if (stem == nullptr || *stem == '\0')
        GTEST_SKIP() << "set TARVO_SCREENSHOT to the stem of the PNGs to write (needs a display)";
    // Resources must be loaded before video starts, and both are ASSERTs because nothing after
    // them can draw.
    ASSERT_TRUE(widgettest::LoadResourceSet());
    ASSERT_TRUE(InitVideo(VIDEO_800_600, false));
    // The global flag is saved, raised to 1 for the whole run and put back after the screen is
    // gone.
    const unsigned char superuser = gSuperuser;
    gSuperuser = 1;

    // Two units each get an address, firmware 1.12, a label, a MAC address and a subnet mask as
    // replies for unit index i. Version 1.12 sits above the 1.09 and 1.11 thresholds the button
    // table gives Factory Defaults and Restore, so both buttons are enabled.
    GiveUnits(2);
    for (std::int32_t i = 0; i < 2; ++i)
    {
        GiveAddress(i, CIpAddress(192, 168, 1, std::uint8_t(20 + i), 4001));
        Feed(Reply(TModuleId::Vind, TMessageId::ccGetVersion, i, CArgument(CVersion(1, 12, 0))));
        Feed(Reply(TModuleId::Vind, TMessageId::GetLabel, i, CArgument(std::string(i == 0 ? "Stage left" : "B\xE9 S\xE9" "atin1 Foyer"))));
        Feed(Reply(TModuleId::Vind, TMessageId::ccGetMacAddress, i, CArgument(CMacAddress(2, 0, 0, 0, 0, std::uint8_t(i + 1)))));
        Feed(Reply(TModuleId::Vind, TMessageId::ccGetSubnetMask, i, CArgument(CIpAddress(255, 255, 255, 0))));
    }
    // The firmware manager reports three files, and each gets a full path as its label and a size
    // of 180000 + 9000 * i, giving 180000, 189000 and 198000 bytes.
    Feed(Reply(TModuleId::FirmwareManager, TMessageId::GetCount, -1, CArgument(std::uint32_t(3))));
    const char* const files[] = {"Factory/kalvind-1.12.bin", "User/kalvind-1.13.bin", "User/kalvind-1.14-beta.bin"};
    for (std::int32_t i = 0; i < 3; ++i)
    {
        Feed(Reply(TModuleId::Firmware, TMessageId::GetLabel, i,
            CArgument(std::string("/home/operator/Documents/Tarvo/Firmware/") + files[i])));
        Feed(Reply(TModuleId::Firmware, TMessageId::ccGetSize, i, CArgument(std::uint32_t(180000 + 9000 * i))));
    }

    {
        // The screen lives in its own block so that it is destroyed after the root area is cleared
        // and before video is shut down.
        CAreaTarvo screen(nullptr, &proxy);
        screen.SetRect(CRect(0, 0, 800, 600));
        SetRootArea(&screen);
        // With unit 0 selected and the grid's cell at column 1 of the MAC address row chosen, the
        // Change button opens the MAC address dialog.
        screen.GetSelection()->SelectList({Units()->GetPrxVind(0)});
        screen.GetPropertiesGrid()->SetSelection(CRect(1, PROPERTY_MAC_ADDRESS, 1, 1));

        // The screen is drawn first, so the dialogs open over it dimmed.
        screen.Invalidate();
        Render();
        // The dialog is created with new and handed to OpenDialog. The static row handler is then
        // called directly with row 0, column 1 and a left click, so the first file shows as chosen
        // in the shot.
        CDialogFirmware* firmware = new CDialogFirmware(&screen, &proxy, "Select Firmware");
        screen.OpenDialog(firmware, false);
        CDialogFirmware::OnRowSelect(firmware, firmware->GetGrid(), 0, 1, MOUSE_LEFT);
        Save(screen, std::string(stem) + "-firmware.png");

        bool handled = false;
        // The click lands 10 pixels right and down from the button's screen position, inside the
        // button.
        const CPoint change = screen.GetButton(BUTTON_CHANGE)->GetScreenPosition() + CPoint(10, 10);
        // SetResult alone does not close the dialog; the tick that follows lets the screen act on
        // the result, and Render repaints before the next click.
        firmware->SetResult(DIALOG_CANCEL);
        screen.DispatchTick(0.1f);
        Render();
        screen.MouseDown(change, MOUSE_LEFT, handled);
        screen.MouseUp(change);
        // The dynamic_cast checks that Change opened the MAC dialog, which follows from the grid
        // selection made above.
        auto* mac = dynamic_cast<CDialogMacAddress*>(screen.GetDialog());
        ASSERT_NE(nullptr, mac);
        // Three backspaces shorten the preset, then 'Z', which is not a hex digit, is typed so the
        // shot shows how the dialog refuses it. handled is reset before each event because the
        // screen sets it.
        for (const char c : std::string("\b\b\bZ"))
        {
            handled = false;
            screen.KeyDown(std::uint32_t(c), handled);
            handled = false;
            screen.KeyUp(std::uint32_t(c), handled);
        }
        Save(screen, std::string(stem) + "-mac.png");

        mac->SetResult(DIALOG_CANCEL);
        screen.DispatchTick(0.1f);
        Render();
        // Factory Defaults has no cap on the selection count (maxSelected 0), so it stays enabled
        // with both units chosen; its press opens a confirmation instead of sending.
        screen.GetSelection()->SelectList({Units()->GetPrxVind(0), Units()->GetPrxVind(1)});
        Render();
        const CPoint reset = screen.GetButton(BUTTON_FACTORY_DEFAULTS)->GetScreenPosition() + CPoint(10, 10);
        handled = false;
        screen.MouseDown(reset, MOUSE_LEFT, handled);
        screen.MouseUp(reset);
        Save(screen, std::string(stem) + "-reset.png");
        // The confirmation is taken from the screen after the shot and cancelled before going back
        // to one unit.
        auto* confirmation = screen.GetDialog();
        ASSERT_NE(nullptr, confirmation);
        confirmation->SetResult(DIALOG_CANCEL);
        screen.DispatchTick(0.1f);
        screen.GetSelection()->SelectList({Units()->GetPrxVind(0)});
        Render();

        // Each address dialog with an address that would lose the unit, and the label dialog
        // with a character it cannot take.
        const struct
        {
            // The grid row whose editor Change opens.
            std::uint32_t row;
            // Backspaces that clear the preset, then the refused text. Each count is at least the
            // preset's length, e.g. 17 for the MAC address in its colon-separated form.
            std::string keys;
            const char* name;
        } refused[] = {
            {PROPERTY_IP_ADDRESS, std::string(12, '\b') + "224.0.0.1", "ip"},
            {PROPERTY_IP_ADDRESS, std::string(12, '\b') + "0001.2.3.4", "ip-zero"},
            {PROPERTY_IP_ADDRESS, std::string(12, '\b') + "192.168.1.255", "ip-subnet-broadcast"},
            {PROPERTY_SUBNET_MASK, std::string(15, '\b') + "255.0.255.0", "mask"},
            {PROPERTY_SUBNET_MASK, std::string(15, '\b') + "255.255.255.255", "mask-ones"},
            {PROPERTY_MAC_ADDRESS, std::string(17, '\b') + "FF:FF:FF:FF:FF:FF", "mac-broadcast"},
            {PROPERTY_MAC_ADDRESS, std::string(17, '\b') + "01:00:5e:00:00:01", "mac-multicast"},
            {PROPERTY_LABEL, std::string(12, '\b') + "Z\xFCrich \xE9", "label"},
        };
        // For each case the row is chosen, Change is clicked, the keys are typed and the open
        // dialog is shot, then cancelled so the next case starts from the bare screen.
        for (const auto& r : refused)
        {
            screen.GetPropertiesGrid()->SetSelection(CRect(1, std::int32_t(r.row), 1, 1));
            Render();
            handled = false;
            screen.MouseDown(change, MOUSE_LEFT, handled);
            screen.MouseUp(change);
            CArea* dialog = screen.GetDialog();
            ASSERT_NE(nullptr, dialog);
            for (const char c : r.keys)
            {
                handled = false;
                // Each char goes through unsigned char before widening, so bytes above 0x7F reach
                // the dialog as key codes 128 to 255 rather than as sign-extended values.
                screen.KeyDown(std::uint32_t(static_cast<unsigned char>(c)), handled);
                handled = false;
                screen.KeyUp(std::uint32_t(static_cast<unsigned char>(c)), handled);
            }
            Save(screen, std::string(stem) + "-refused-" + r.name + ".png");
            dialog->SetResult(DIALOG_CANCEL);
            screen.DispatchTick(0.1f);
            Render();
        }

        // The Firmware Version cell through an upgrade.
        const struct
        {
            TUpgradeState state;
            float progress;
            const char* name;
        } states[] = {
            {UPGRADE_PREPARING, 1.0f, "preparing"},
            {UPGRADE_UPLOADING, 1.0f, "uploading"},
            {UPGRADE_VERIFYING, 0.0f, "verifying"},
            {UPGRADE_REBOOTING, 0.0f, "rebooting"},
            {UPGRADE_TIMEOUT, 0.0f, "timeout"},
            {UPGRADE_BAD_CHECKSUM, 0.0f, "checksum"},
        };
        for (const auto& st : states)
        {
            // Progress is fed before state for unit 0. Per the properties table, the Firmware
            // Version row repaints on state and progress notifications, so each shot shows the
            // text for that state.
            Feed(Reply(TModuleId::Vind, TMessageId::ccGetProgress, 0, CArgument(st.progress)));
            Feed(Reply(TModuleId::Vind, TMessageId::GetState, 0, CArgument(std::uint32_t(st.state))));
            Save(screen, std::string(stem) + "-upgrade-" + st.name + ".png");
        }

        // The restore confirmation, and a failure the engine reports.
        screen.GetSelection()->SelectList({Units()->GetPrxVind(0)});
        Render();
        // Restore takes at most one unit, and unit 0 alone is selected again so the button is
        // enabled.
        const CPoint restore = screen.GetButton(BUTTON_RESTORE)->GetScreenPosition() + CPoint(10, 10);
        handled = false;
        screen.MouseDown(restore, MOUSE_LEFT, handled);
        screen.MouseUp(restore);
        // The engine's answer about its backup file.
        CBackupSummary backup;
        backup.fingerprint = "2321 1765814272000000000 4f1d";
        backup.writtenAt = "2026-12-15 15:57:52";
        backup.hasSettings = true;
        backup.label = "Stage 2";
        backup.ip = "10.77.0.11";
        backup.lists = 10;
        backup.actions = 100;
        backup.tasks = 1000;
        CMessage answer(TModuleId::Vind, TMessageId::ccExamineBackup);
        answer.SetIndex1(0);
        answer.SetIndex2(Units()->GetPrxVind(0)->GetIdentity());
        answer.SetArgument1(CArgument(backup.ToText()));
        Feed(answer);
        screen.DispatchTick(0.1f);
        Save(screen, std::string(stem) + "-restore.png");
        // The restore confirmation is cancelled and the screen repainted before the failure
        // arrives.
        screen.GetDialog()->SetResult(DIALOG_CANCEL);
        screen.DispatchTick(0.1f);
        Render();
        // The failure comes from the Engine module rather than a unit, and it is passed through
        // proxy.Receive inside a macro instead of through Feed. Its text breaks into lines at each
        // newline.
        CMessage failure(TModuleId::Engine, TMessageId::ccBeepFailure);
        failure.SetArgument1(CArgument(std::string("Restore refused: the backup file was replaced after it was "
                                                   "confirmed; it now holds Stage 3 (10.77.0.12), written "
                                                   "2026-12-15 15:57:52\nStage left (192.168.1.20)\n")
            + "/home/operator-of-the-main-stage/Documents/Productions/Winter season/Tarvo/Backups/backup.xml"));
        CMacro macro;
        macro.Add(failure);
        proxy.Receive(macro);
        screen.DispatchTick(0.1f);
        Save(screen, std::string(stem) + "-failure.png");
        // The longest: a system error quoting the long paths it failed on.
        screen.GetDialog()->SetResult(DIALOG_OK);
        screen.DispatchTick(0.1f);
        // A directory name of 200 'W's makes each quoted path long enough to stretch the dialog as
        // far as it goes.
        const std::string path = "/home/" + std::string(200, 'W') + "/Documents/Tarvo/Backups/backup.xml";
        failure.SetArgument1(CArgument("Backup failed: boost::filesystem::rename: No space left on device: \"" + path
            + ".4294967295-1.tmp\", \"" + path + "\"\nWWWWWWWWWWWWWWWWWWWWWWWW... (255.255.255.254)\n" + path));
        CMacro longMacro;
        longMacro.Add(failure);
        proxy.Receive(longMacro);
        screen.DispatchTick(0.1f);
        Save(screen, std::string(stem) + "-failure-long.png");
        // A label set in Latin-1 by another tool: a mark for each stray byte, every letter kept.
        screen.GetDialog()->SetResult(DIALOG_OK);
        screen.DispatchTick(0.1f);
        // Unit 1 carries the second label fed at the start.
        screen.GetSelection()->SelectList({Units()->GetPrxVind(1)});
        Save(screen, std::string(stem) + "-latin1-label.png");
        // The root area is cleared while the screen still exists, so the fixture is left holding
        // no pointer to it once the block ends.
        SetRootArea(nullptr);
    }
    gSuperuser = superuser;
    ShutdownVideo();
}
}  // namespace
