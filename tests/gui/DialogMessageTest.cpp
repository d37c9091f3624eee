// Message dialogs: children and button places, Enter and Escape on down and up, Cancel shown late, the link line through a recording opener.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "gui/CaptionBar.h"
#include "gui/DialogMessage.h"
#include "gui/Label.h"
#include "gui/ViewButton.h"
#include "shared/resources/Surface.h"
#include "support/KeyCodes.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using namespace guitest;
using namespace widgettest;

namespace {

// Relies on the root, sounds, log, Key and Click that CDialogTest provides.
class DialogMessageTest : public CDialogTest
{
protected:
    // A dialog opened over the root, its links recorded instead of opened.
    CDialogMessage* Open(bool cancel)
    {
        CDialogMessage* dialog = new CDialogMessage(&root);
        dialog->SetCaption("Factory Defaults", true);
        dialog->SetMessage("All user data will be lost.", true);
        dialog->SetLinkText("Are you sure?", true);
        // Targets are pushed onto opened instead of being launched. The test of the application's
        // own opener replaces this with nullptr.
        dialog->SetLinkOpener([this](const std::string& target) { opened.push_back(target); });
        dialog->ShowCancel(cancel);
        root.OpenDialog(dialog, false);
        return dialog;
    }

    // The targets handed to the opener, in click order.
    std::vector<std::string> opened;
};

}  // namespace

TEST_F(DialogMessageTest, OkStandsAloneInTheCornerUntilCancelIsShown)
{
    CDialogMessage dialog(nullptr);
    EXPECT_EQ(650u, dialog.GetWidth());
    EXPECT_EQ(200u, dialog.GetHeight());
    EXPECT_EQ("CDialogMessage", dialog.GetName());
    // The five children come in a fixed order: caption bar, message, link line, OK, Cancel.
    ASSERT_EQ(5u, dialog.GetChildCount());
    EXPECT_EQ(dialog.GetCaptionBar(), dialog.GetChild(0));
    EXPECT_EQ(dialog.GetMessageLabel(), dialog.GetChild(1));
    EXPECT_EQ(dialog.GetLinkLabel(), dialog.GetChild(2));
    EXPECT_EQ(dialog.GetOkButton(), dialog.GetChild(3));
    EXPECT_EQ(dialog.GetCancelButton(), dialog.GetChild(4));

    EXPECT_EQ(CRect(0, 0, 50, 200), dialog.GetCaptionBar()->GetRect());
    EXPECT_FALSE(dialog.GetCaptionBar()->IsFlipped());
    // Both lines are 500 wide at x 75, with their tops 40 pixels apart (60, 100).
    EXPECT_EQ(CRect(75, 60, 500, 30), dialog.GetMessageLabel()->GetRect());
    EXPECT_EQ(CRect(75, 100, 500, 30), dialog.GetLinkLabel()->GetRect());
    EXPECT_EQ(ALIGN_LEFT, dialog.GetMessageLabel()->GetAlignment());
    EXPECT_EQ(ALIGN_LEFT, dialog.GetLinkLabel()->GetAlignment());
    EXPECT_EQ("Ok", dialog.GetOkButton()->GetText());
    EXPECT_EQ("Cancel", dialog.GetCancelButton()->GetText());
    EXPECT_EQ(1, dialog.GetOkButton()->GetLook());
    EXPECT_TRUE(dialog.GetOkButton()->IsVisible());
    EXPECT_FALSE(dialog.GetCancelButton()->IsVisible());
    // OK and a hidden Cancel share the bottom-right corner: 650 - 100 = 550 and 200 - 40 = 160.
    EXPECT_EQ(CRect(550, 160, 100, 40), dialog.GetOkButton()->GetRect());
    EXPECT_EQ(CRect(550, 160, 100, 40), dialog.GetCancelButton()->GetRect());
    EXPECT_EQ(DIALOG_OPEN, dialog.GetResult());

    dialog.ShowCancel(true);
    EXPECT_TRUE(dialog.GetCancelButton()->IsVisible());
    // Once Cancel shows, OK moves left by its width plus a 4-pixel gap: 550 - 104 = 446.
    EXPECT_EQ(CRect(446, 160, 100, 40), dialog.GetOkButton()->GetRect());
    EXPECT_EQ(CRect(550, 160, 100, 40), dialog.GetCancelButton()->GetRect());

    // The caption shows in capitals also untranslated; the lines keep their case.
    dialog.SetCaption("Factory Defaults", false);
    dialog.SetMessage("All user data will be lost.", false);
    dialog.SetLinkText("Are you sure?", false);
    EXPECT_EQ("FACTORY DEFAULTS", dialog.GetCaptionBar()->GetText());
    EXPECT_EQ("All user data will be lost.", dialog.GetMessageLabel()->GetText());
    EXPECT_EQ("Are you sure?", dialog.GetLinkLabel()->GetText());
    // Texts are data, never formats.
    dialog.SetMessage("Unit %s%n at 100%", false);
    // Percent sequences are shown exactly as given.
    EXPECT_EQ("Unit %s%n at 100%", dialog.GetMessageLabel()->GetText());
}

TEST_F(DialogMessageTest, EnterHeldKeepsTheDialogOpenAndItsReleaseConfirms)
{
    CDialogMessage* dialog = Open(true);
    // Key returns whether the dialog took the key. Enter down presses OK and plays "positive", but
    // it sets no result yet.
    EXPECT_TRUE(Key(true, kEnter));
    EXPECT_TRUE(dialog->GetOkButton()->IsPressed());
    EXPECT_EQ((std::vector<std::string>{"positive"}), sounds.Take());
    // Ticks while Enter is held leave the dialog open.
    root.DispatchTick(0.1f);
    root.DispatchTick(0.1f);
    EXPECT_EQ(dialog, root.GetDialog());
    EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());

    EXPECT_TRUE(Key(false, kEnter));
    EXPECT_FALSE(dialog->GetOkButton()->IsPressed());
    // The release sets DIALOG_OK. The dialog is only removed on the next tick, and the log then
    // shows 1 for OK, while the Escape test shows 2 for Cancel.
    EXPECT_EQ(DIALOG_OK, dialog->GetResult());
    root.DispatchTick(0.1f);
    EXPECT_EQ(nullptr, root.GetDialog());
    EXPECT_EQ((std::vector<std::string>{"root:close CDialogMessage 1"}), log);
}

TEST_F(DialogMessageTest, EscapeCancelsWithCancelShownOrHiddenAndOtherKeysPass)
{
    for (const bool cancel : {false, true})
    {
        // Cleared each pass so that each pass expects exactly one close entry.
        log.clear();
        CDialogMessage* dialog = Open(cancel);
        // A letter key is not taken, on either down or up, so it passes on.
        EXPECT_FALSE(Key(true, 'a'));
        EXPECT_FALSE(Key(false, 'a'));
        // Escape is taken whether Cancel is visible or not, and, like Enter, it acts only on its
        // release.
        EXPECT_TRUE(Key(true, kEscape));
        EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());
        EXPECT_TRUE(Key(false, kEscape));
        EXPECT_EQ(DIALOG_CANCEL, dialog->GetResult());
        EXPECT_EQ(cancel, dialog->GetCancelButton()->IsVisible());
        root.DispatchTick(0.1f);
        EXPECT_EQ(nullptr, root.GetDialog());
        EXPECT_EQ((std::vector<std::string>{"root:close CDialogMessage 2"}), log) << cancel;
    }
}

TEST_F(DialogMessageTest, TheButtonsClickedWithTheMouseSetTheirResults)
{
    CDialogMessage* dialog = Open(true);
    // The dialog sits at (75, 200) on the 800 x 600 root, which is (800 - 650) / 2 and (600 - 200)
    // / 2. OK's screen position adds its offset within the dialog, 446 and 160.
    EXPECT_EQ(CRect(75 + 446, 200 + 160, 100, 40),
        CRect(dialog->GetOkButton()->GetScreenPosition().x, dialog->GetOkButton()->GetScreenPosition().y, 100, 40));
    Click(dialog->GetOkButton());
    EXPECT_EQ(DIALOG_OK, dialog->GetResult());
    // The tick closes the first dialog before the second opens, so the log holds both closes in
    // order.
    root.DispatchTick(0.1f);

    dialog = Open(true);
    Click(dialog->GetCancelButton());
    EXPECT_EQ(DIALOG_CANCEL, dialog->GetResult());
    root.DispatchTick(0.1f);
    EXPECT_EQ((std::vector<std::string>{"root:close CDialogMessage 1", "root:close CDialogMessage 2"}), log);
}

TEST_F(DialogMessageTest, CancelShownAfterOpeningMovesOkSoTheyNeverOverlap)
{
    CDialogMessage* dialog = Open(false);
    EXPECT_EQ(CRect(550, 160, 100, 40), dialog->GetOkButton()->GetRect());
    dialog->ShowCancel(true);
    EXPECT_TRUE(dialog->GetCancelButton()->IsVisible());
    EXPECT_EQ(CRect(446, 160, 100, 40), dialog->GetOkButton()->GetRect());
    EXPECT_EQ(CRect(550, 160, 100, 40), dialog->GetCancelButton()->GetRect());
    // Showing Cancel after opening marks the dialog dirty, so the moved OK gets repainted.
    EXPECT_TRUE(dialog->IsDirty());

    dialog->ShowCancel(false);
    EXPECT_FALSE(dialog->GetCancelButton()->IsVisible());
    EXPECT_EQ(CRect(550, 160, 100, 40), dialog->GetOkButton()->GetRect());

    // Showing the opener again shows the dialog's children but not a hidden Cancel.
    root.SetVisible(false);
    root.SetVisible(true);
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_TRUE(dialog->GetOkButton()->IsVisible());
    EXPECT_FALSE(dialog->GetCancelButton()->IsVisible());
    dialog->ShowCancel(true);
    root.SetVisible(false);
    EXPECT_FALSE(dialog->GetCancelButton()->IsVisible());
    root.SetVisible(true);
    EXPECT_TRUE(dialog->GetCancelButton()->IsVisible());

    // A click where OK stood alone now reaches Cancel.
    Click(dialog->GetCancelButton());
    EXPECT_EQ(DIALOG_CANCEL, dialog->GetResult());
}

TEST_F(DialogMessageTest, TheLinkLineOpensItsTargetOnlyWhenOneIsSetAndTheDialogStays)
{
    CDialogMessage* dialog = Open(true);
    // With no target set, the link line does not have the link look.
    EXPECT_FALSE(dialog->GetLinkLabel()->IsLinkLook());

    // No target: a click on either line does nothing.
    Click(dialog->GetLinkLabel());
    Click(dialog->GetMessageLabel());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());

    // A target gives the line the link look. Only a click on the link line, not on the message,
    // reaches the opener.
    dialog->SetLinkTarget("https://example.invalid/manual");
    EXPECT_TRUE(dialog->GetLinkLabel()->IsLinkLook());
    EXPECT_EQ("https://example.invalid/manual", dialog->GetLinkTarget());
    Click(dialog->GetMessageLabel());
    EXPECT_TRUE(opened.empty());
    Click(dialog->GetLinkLabel());
    EXPECT_EQ((std::vector<std::string>{"https://example.invalid/manual"}), opened);
    // Opening a link sets no result, and the dialog survives the next tick.
    EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());
    root.DispatchTick(0.1f);
    EXPECT_EQ(dialog, root.GetDialog());

    // An empty target removes the link look and stops clicks from opening anything, so opened
    // keeps its one entry.
    dialog->SetLinkTarget("");
    EXPECT_FALSE(dialog->GetLinkLabel()->IsLinkLook());
    Click(dialog->GetLinkLabel());
    EXPECT_EQ(1u, opened.size());
}

TEST_F(DialogMessageTest, WithoutARecorderTargetsGoToTheApplicationsOpenWhichRefusesAllButWebLinks)
{
    // No handler can be found, so even a web link is only tried; nothing is started.
    CTempDir bin;
    // PATH points at an empty temporary directory, which the test's comment relies on so that no
    // handler is found.
    CScopedEnv path("PATH", bin.Path());
    CDialogMessage* dialog = Open(false);
    // With no opener set, the target goes to the application's own open, which writes its refusal
    // to stderr.
    dialog->SetLinkOpener(nullptr);
    // A file target is refused with a message that quotes it and names the schemes allowed.
    dialog->SetLinkTarget("file:///etc/passwd");
    ::testing::internal::CaptureStderr();
    Click(dialog->GetLinkLabel());
    const std::string refused = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, refused.find("Could not open \"file:///etc/passwd\": not an http:// or https:// link"))
        << refused;

    // A mailto target is refused in the same way, and nothing lands in opened.
    dialog->SetLinkTarget("mailto:operator@example.invalid");
    ::testing::internal::CaptureStderr();
    Click(dialog->GetLinkLabel());
    EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("not an http:// or https:// link"));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());
}

// The confirmation with Cancel in a real window, saved for an operator's eye.
// Runs only when TARVO_SCREENSHOT_MESSAGE names the PNG to write, e.g. under Xvfb:
//   SDL_VIDEODRIVER=x11 DISPLAY=:114 TARVO_SCREENSHOT_MESSAGE=/tmp/message.png test_gui --gtest_filter='MessageScreenshot*'
TEST(MessageScreenshotTest, ConfirmationWithCancel)
{
    // An empty path, per the skip message, means the variable is unset, so the test skips.
    const std::string path = ScreenshotPath("TARVO_SCREENSHOT_MESSAGE");
    if (path.empty())
        GTEST_SKIP() << "set TARVO_SCREENSHOT_MESSAGE to the PNG to write (needs a display)";
    CScreenshotWindow window;
    ASSERT_TRUE(window.ok);
    CArea& root = window.NewRoot();
    AddBackdrop(root);
    // The backdrop is drawn and rendered first, so the saved image shows the dialog over it.
    root.Invalidate();
    Render();

    CDialogMessage* dialog = new CDialogMessage(&root);
    // Opaque yellow as the dialog's foreground.
    dialog->SetForeground(CColour8(255, 255, 0, 255));
    dialog->SetCaption("Factory Defaults", true);
    dialog->SetMessage("All user data will be lost.", true);
    dialog->SetLinkText("Are you sure?", true);
    dialog->ShowCancel(true);
    root.OpenDialog(dialog, false);
    EXPECT_TRUE(SaveScreenshot(path));
}

// Texts are wrapped over as many lines as they take, a line feed starting a new one; the labels
// and the dialog grow to show them whole, the buttons and the caption bar follow the dialog's
// foot, and short texts keep the 650 x 200 layout.
TEST_F(DialogMessageTest, LongTextsWrapAndTheDialogGrowsToShowThemWhole)
{
    // Wrapping depends on the built resource set, so without it the test skips.
    if (!LoadResourceSet())
        GTEST_SKIP() << "the resource set is not built (target tarvo_resource_set)";
    CDialogMessage dialog(nullptr);
    dialog.SetMessage("Backup failed: the disk is full");
    dialog.SetLinkText("Stage 2 (10.77.0.11)");
    // Short texts keep the 200-high layout and the 30-high lines.
    EXPECT_EQ(200u, dialog.GetHeight());
    EXPECT_EQ(CRect(75, 60, 500, 30), dialog.GetMessageLabel()->GetRect());
    EXPECT_EQ(CRect(75, 100, 500, 30), dialog.GetLinkLabel()->GetRect());
    // The height of a single wrapped line serves as the unit for the line-count checks below.
    const uint32_t oneLine = dialog.GetLinkLabel()->GetWrappedImage().GetHeight();
    ASSERT_GT(oneLine, 0u);

    std::string sentence = "Backup failed:";
    // Sixty repeats of the phrase make the sentence much wider than 500 pixels, so it wraps over
    // more than five 30-pixel lines.
    for (int i = 0; i < 60; ++i)
        sentence += " the disk is full";
    dialog.SetMessage(sentence);
    // The line feed forces the second detail onto a line of its own.
    dialog.SetLinkText("Stage 2 (10.77.0.11)\n/home/op/Backups/backup.xml");
    const CLabel* message = dialog.GetMessageLabel();
    const CLabel* link = dialog.GetLinkLabel();
    EXPECT_EQ(sentence, message->GetText());
    EXPECT_GT(message->GetHeight(), 30u * 5);
    // The link line starts 10 pixels below the message's bottom.
    EXPECT_EQ(message->GetRect().GetBottom() + 10, link->GetRect().GetY());
    EXPECT_LE(link->GetRect().GetBottom() + 10, dialog.GetOkButton()->GetRect().GetY());
    // OK keeps its 40-pixel height at the dialog's foot as the dialog grows, and the caption bar
    // spans the full new height.
    EXPECT_EQ(std::int32_t(dialog.GetHeight()) - 40, dialog.GetOkButton()->GetRect().GetY());
    EXPECT_EQ(dialog.GetHeight(), dialog.GetCaptionBar()->GetHeight());
    // The two details stand on two lines, every line of each text in its label.
    EXPECT_GT(dialog.GetLinkLabel()->GetWrappedImage().GetHeight(), oneLine * 2 - 1);
    for (CLabel* label : {dialog.GetMessageLabel(), dialog.GetLinkLabel()})
    {
        // A probe with the same alignment and text, 500 wide and 1024 tall, gives the full wrapped
        // height. Equal heights mean the dialog's label shows every line.
        CLabel probe(nullptr, 1);
        probe.SetAlignment(label->GetAlignment());
        probe.SetRect(CRect(0, 0, 500, 1024));
        probe.SetText(label->GetText());
        EXPECT_EQ(probe.GetWrappedImage().GetHeight(), label->GetWrappedImage().GetHeight());
    }
}
