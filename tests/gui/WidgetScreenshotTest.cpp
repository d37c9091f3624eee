// A dialog-like arrangement (caption bar, label, two view buttons) in a real window, saved as a PNG for an operator's eye.
// Runs only when TARVO_SCREENSHOT names the PNG to write, e.g. under Xvfb:
//   SDL_VIDEODRIVER=x11 DISPLAY=:99 TARVO_SCREENSHOT=/tmp/widgets.png test_gui --gtest_filter='WidgetScreenshot*'
#include <cstdlib>

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "gui/CaptionBar.h"
#include "gui/Label.h"
#include "gui/ViewButton.h"
#include "shared/resources/Surface.h"

using namespace widgettest;

// The test builds the widgets and writes the PNG but checks no pixels, so the image is for a
// person to judge; at scope end CScreenshotWindow's destructor detaches the root before freeing
// it.
TEST(WidgetScreenshotTest, DialogArrangement)
{
    const std::string path = ScreenshotPath("TARVO_SCREENSHOT");
    // An unset variable gives an empty path, so a normal run without a display skips instead of
    // failing.
    if (path.empty())
        GTEST_SKIP() << "set TARVO_SCREENSHOT to the PNG to write (needs a display)";
    CScreenshotWindow window;
    ASSERT_TRUE(window.ok);
    CArea& root = window.NewRoot();
    // The dialog is 500 x 220 and centred across the 800-pixel width, since (800 - 500) / 2 = 150;
    // its children's rectangles are measured from its own corner.
    CArea* dialog = new CArea(&root, CRect(150, 170, 500, 220));
    root.AddChild(dialog);
    dialog->SetBackground(CColour8(10, 10, 10));

    CCaptionBar* caption = new CCaptionBar(dialog, false);
    dialog->AddChild(caption);
    // The caption is a 50-pixel strip down the dialog's left side, so the labels start at x 60.
    caption->SetRect(CRect(0, 0, 50, 220));
    caption->SetText("Firmware upgrade", false, true);

    CLabel* message = new CLabel(dialog, 1);
    dialog->AddChild(message);
    message->SetRect(CRect(60, 10, 430, 150));
    message->SetAlignment(0);
    message->SetText("Upgrade the firmware of the 3 selected units to version 2.4.1? "
                     "The units restart in service mode and are not reachable while they write.");

    CLabel* note = new CLabel(dialog, 0);
    dialog->AddChild(note);
    note->SetRect(CRect(60, 172, 180, 40));
    note->SetMultiline(false);
    note->SetAlignment(0);
    note->SetText("3 of 12 units");

    CViewButton* ok = new CViewButton(dialog, 0u);
    dialog->AddChild(ok);
    // Both buttons are 100 x 40 with 4-pixel margins, counted back from the dialog's 500 x 220
    // size. OK sits at x = 500 - 4 - 100 - 4 - 100 = 292 and Cancel at 396, both at y = 220 - 4 -
    // 40 = 176.
    ok->SetRect(CRect(500 - 4 - 100 - 4 - 100, 220 - 4 - 40, 100, 40));
    ok->SetText("OK");
    CViewButton* cancel = new CViewButton(dialog, CAreaButton::kModeToggle);
    dialog->AddChild(cancel);
    cancel->SetRect(CRect(500 - 4 - 100, 220 - 4 - 40, 100, 40));
    cancel->SetText("Cancel");
    // Cancel is made in toggle mode and switched on, so the image shows the toggled state beside
    // OK's default one.
    cancel->SetToggled(true);

    // Invalidating the whole root makes the Render inside SaveScreenshot paint every widget, not
    // only the ones that changed.
    root.Invalidate();
    EXPECT_TRUE(SaveScreenshot(path));
}
