// Progress dialogs: the children and their places, Escape and the Cancel button cancel, Enter does nothing, SetDone closes with OK.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "gui/CaptionBar.h"
#include "gui/DialogProgress.h"
#include "gui/ProgressBar.h"
#include "gui/UpDownDay.h"
#include "gui/UpDownHour.h"
#include "gui/ViewButton.h"
#include "shared/resources/Surface.h"
#include "support/KeyCodes.h"

using namespace guitest;
using namespace widgettest;

namespace {

// Builds a progress dialog with the given caption over the root and opens it there.
class DialogProgressTest : public CDialogTest
{
protected:
    CDialogProgress* Open(const std::string& caption)
    {
        CDialogProgress* dialog = new CDialogProgress(&root, caption);
        root.OpenDialog(dialog, false);
        return dialog;
    }
};

}  // namespace

TEST_F(DialogProgressTest, TheDialogHoldsACaptionBarAProgressBarAndCancelInTheirPlaces)
{
    CDialogProgress dialog(nullptr, "Uploading");
    EXPECT_EQ(400u, dialog.GetWidth());
    EXPECT_EQ(150u, dialog.GetHeight());
    EXPECT_EQ("CDialogProgress", dialog.GetName());
    // Three children in a fixed order: caption bar, progress bar, Cancel.
    ASSERT_EQ(3u, dialog.GetChildCount());
    EXPECT_EQ(dialog.GetCaptionBar(), dialog.GetChild(0));
    EXPECT_EQ(dialog.GetProgressBar(), dialog.GetChild(1));
    EXPECT_EQ(dialog.GetCancelButton(), dialog.GetChild(2));

    EXPECT_EQ(CRect(0, 0, 50, 150), dialog.GetCaptionBar()->GetRect());
    EXPECT_FALSE(dialog.GetCaptionBar()->IsFlipped());
    // The caption is shown in capitals.
    EXPECT_EQ("UPLOADING", dialog.GetCaptionBar()->GetText());
    // The bar starts 4 pixels past the 50-wide caption bar and stops 4 short of the right edge:
    // 400 - 54 - 4 = 342.
    EXPECT_EQ(CRect(54, 0, 342, 80), dialog.GetProgressBar()->GetRect());
    // Cancel sits in the bottom-right corner: 400 - 100 = 300 and 150 - 40 = 110.
    EXPECT_EQ(CRect(300, 110, 100, 40), dialog.GetCancelButton()->GetRect());
    EXPECT_EQ("Cancel", dialog.GetCancelButton()->GetText());
    EXPECT_EQ(1, dialog.GetCancelButton()->GetLook());
    EXPECT_EQ(DIALOG_OPEN, dialog.GetResult());

    dialog.SetProgress(0.5f);
    EXPECT_EQ(0.5f, dialog.GetProgressBar()->GetValue());
    // Half of the 342-pixel bar gives a fill of 171.
    EXPECT_EQ(171u, dialog.GetProgressBar()->GetFillWidth());

    // A larger dialog keeps the gaps and the button in the corner.
    dialog.SetRect(CRect(0, 0, 500, 200));
    EXPECT_EQ(CRect(0, 0, 50, 200), dialog.GetCaptionBar()->GetRect());
    // The bar keeps its 80-pixel height and 4-pixel gaps, giving 500 - 54 - 4 = 442. Cancel moves
    // to 400 and 160.
    EXPECT_EQ(CRect(54, 0, 442, 80), dialog.GetProgressBar()->GetRect());
    EXPECT_EQ(CRect(400, 160, 100, 40), dialog.GetCancelButton()->GetRect());
}

TEST_F(DialogProgressTest, EscapeCancelsWhenItComesUpAndEnterIsIgnored)
{
    CDialogProgress* dialog = Open("Working");

    // Enter is not taken on down or up, and it neither presses Cancel nor sets a result.
    EXPECT_FALSE(Key(true, kEnter));
    EXPECT_FALSE(Key(false, kEnter));
    EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());
    EXPECT_FALSE(dialog->GetCancelButton()->IsPressed());

    // Escape down presses Cancel and plays one "positive". The result comes only with the release.
    EXPECT_TRUE(Key(true, kEscape));
    EXPECT_TRUE(dialog->GetCancelButton()->IsPressed());
    EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());
    EXPECT_TRUE(Key(false, kEscape));
    EXPECT_EQ(DIALOG_CANCEL, dialog->GetResult());
    EXPECT_EQ((std::vector<std::string>{"positive"}), sounds.Take());

    root.DispatchTick(0.1f);
    EXPECT_EQ(nullptr, root.GetDialog());
    // The cancel shows in the log as 2.
    EXPECT_EQ((std::vector<std::string>{"root:close CDialogProgress 2"}), log);
}

TEST_F(DialogProgressTest, TheCancelButtonCancelsAndSetDoneClosesWithOk)
{
    CDialogProgress* dialog = Open("Working");
    // The centre of the 100 x 40 button. A MouseDown followed by a MouseUp at the same point
    // clicks it.
    const CPoint button = dialog->GetCancelButton()->GetScreenPosition() + CPoint(50, 20);
    bool handled = false;
    root.MouseDown(button, MOUSE_LEFT, handled);
    root.MouseUp(button);
    EXPECT_EQ(DIALOG_CANCEL, dialog->GetResult());
    root.DispatchTick(0.1f);
    EXPECT_EQ(nullptr, root.GetDialog());

    dialog = Open("Working");
    dialog->SetProgress(1.0f);
    // Passing the progress bar to OnButton sets no result, even at full progress.
    dialog->OnButton(dialog->GetProgressBar());
    EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());
    // SetDone sets DIALOG_OK, and the next tick closes the dialog, which is logged as 1.
    dialog->SetDone();
    EXPECT_EQ(DIALOG_OK, dialog->GetResult());
    root.DispatchTick(0.1f);
    EXPECT_EQ(nullptr, root.GetDialog());
    EXPECT_EQ((std::vector<std::string>{"root:close CDialogProgress 2", "root:close CDialogProgress 1"}), log);
}

// An open progress dialog beside day and hour controls in a real window, saved for an operator's eye.
// Runs only when TARVO_SCREENSHOT_PROGRESS names the PNG to write, e.g. under Xvfb:
//   SDL_VIDEODRIVER=x11 DISPLAY=:102 TARVO_SCREENSHOT_PROGRESS=/tmp/progress.png test_gui --gtest_filter='ProgressScreenshot*'
TEST(ProgressScreenshotTest, ProgressDialogAndSpinControls)
{
    const std::string path = ScreenshotPath("TARVO_SCREENSHOT_PROGRESS");
    if (path.empty())
        GTEST_SKIP() << "set TARVO_SCREENSHOT_PROGRESS to the PNG to write (needs a display)";
    CScreenshotWindow window;
    ASSERT_TRUE(window.ok);
    CArea& root = window.NewRoot();
    CUpDownDay* day = new CUpDownDay(&root, 0);
    root.AddChild(day);
    day->SetX(20);
    day->SetY(20);
    day->SetDay(0);
    CUpDownHour* hour = new CUpDownHour(&root, 0);
    root.AddChild(hour);
    hour->SetX(70);
    hour->SetY(20);
    hour->SetHour(7);
    CUpDownDay* across = new CUpDownDay(&root, 1);
    root.AddChild(across);
    across->SetX(130);
    across->SetY(20);
    across->SetDay(31);
    CUpDownHour* acrossHour = new CUpDownHour(&root, 1);
    root.AddChild(acrossHour);
    acrossHour->SetX(130);
    acrossHour->SetY(80);
    acrossHour->SetHour(24);

    CDialogProgress* dialog = new CDialogProgress(&root, "Firmware upgrade");
    dialog->SetProgress(0.62f);
    // Added as an ordinary child rather than opened with OpenDialog, and placed at (200, 250)
    // beside the spin controls.
    root.AddChild(dialog);
    dialog->SetX(200);
    dialog->SetY(250);

    // Marks everything for redraw before the window is saved.
    root.Invalidate();
    EXPECT_TRUE(SaveScreenshot(path));
}
