// Number dialog: children and layout, typed digits within and beyond the range, arrow keys, OK and Cancel, the DIP-switch mirror.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "gui/CaptionBar.h"
#include "gui/Dip.h"
#include "gui/DialogUnsigned.h"
#include "gui/GroupCounter.h"
#include "gui/Label.h"
#include "gui/UpDown.h"
#include "gui/ViewButton.h"
#include "shared/resources/Surface.h"
#include "support/KeyCodes.h"

using namespace guitest;
using namespace widgettest;

namespace {

class DialogUnsignedTest : public CDialogTest
{
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        if (IsSkipped())
            return;
        root.onDialogClose = [this](CArea* dialog, TDialogResult result) {
            closedValue = static_cast<CDialogUnsigned*>(dialog)->GetValue();
            closedResult = result;
        };
    }

    CDialogUnsigned* Open(bool withDipSwitches)
    {
        CDialogUnsigned* dialog = new CDialogUnsigned(&root, withDipSwitches);
        root.OpenDialog(dialog, false);
        return dialog;
    }
    void Press(uint32_t key)
    {
        Key(true, key);
        Key(false, key);
    }
    // Types the digits of the text.
    void Type(const std::string& digits)
    {
        for (char c : digits)
            Press(static_cast<uint32_t>(c));
    }
    // A click in the middle of the area, or dy pixels below its top edge.
    void Click(CArea* area, int32_t dy = -1)
    {
        CPoint at = CentreOf(*area);
        if (dy >= 0)
            at.y = area->GetScreenPosition().y + dy;
        ClickAt(root, at);
    }

    uint32_t closedValue = 0;
    TDialogResult closedResult = DIALOG_OPEN;
};

}  // namespace

TEST_F(DialogUnsignedTest, ChildrenAndLayoutWithAndWithoutTheDipRow)
{
    CDialogUnsigned plain(nullptr, false);
    EXPECT_EQ("CDialogUnsigned", plain.GetName());
    EXPECT_EQ(CRect(0, 0, 600, 250), plain.GetRect());
    ASSERT_EQ(5u, plain.GetChildCount());
    EXPECT_EQ(plain.GetCaptionBar(), plain.GetChild(0));
    EXPECT_EQ(plain.GetSpinControl(), plain.GetChild(1));
    EXPECT_EQ(plain.GetOkButton(), plain.GetChild(2));
    EXPECT_EQ(plain.GetCancelButton(), plain.GetChild(3));
    EXPECT_EQ(plain.GetValueLabel(), plain.GetChild(4));
    EXPECT_EQ(nullptr, plain.GetDipswitch());
    EXPECT_EQ(nullptr, plain.GetDipLabel());
    EXPECT_EQ("SET START ADDRESS", plain.GetCaptionBar()->GetText());
    EXPECT_EQ("Ok", plain.GetOkButton()->GetText());
    EXPECT_EQ("Cancel", plain.GetCancelButton()->GetText());
    EXPECT_EQ(1u, plain.GetValue());
    EXPECT_EQ(1u, plain.GetMin());
    EXPECT_EQ(512u, plain.GetMax());
    EXPECT_EQ(0u, plain.GetDigitsTyped());
    EXPECT_EQ("", plain.GetValueLabel()->GetText());

    EXPECT_EQ(CRect(0, 0, 50, 250), plain.GetCaptionBar()->GetRect());
    EXPECT_EQ(CRect(396, 204, 100, 46), plain.GetOkButton()->GetRect());
    EXPECT_EQ(CRect(500, 204, 100, 46), plain.GetCancelButton()->GetRect());
    EXPECT_EQ(CRect(227, 50, 146, 150), plain.GetSpinControl()->GetRect());
    EXPECT_EQ(CRect(227, 204, 146, 30), plain.GetValueLabel()->GetRect());

    CDialogUnsigned dip(nullptr, true);
    ASSERT_EQ(7u, dip.GetChildCount());
    EXPECT_EQ(dip.GetDipswitch(), dip.GetChild(0));
    EXPECT_EQ(dip.GetDipLabel(), dip.GetChild(1));
    EXPECT_EQ(dip.GetCaptionBar(), dip.GetChild(2));
    EXPECT_EQ("DIPSWITCH", dip.GetDipLabel()->GetText());
    EXPECT_EQ(CRect(54, 50, 146, 150), dip.GetSpinControl()->GetRect());
    EXPECT_EQ(CRect(54, 204, 146, 30), dip.GetValueLabel()->GetRect());
    EXPECT_EQ(CRect(204, 75, 396, 100), dip.GetDipswitch()->GetRect());
    EXPECT_EQ(CRect(204, 45, 396, 30), dip.GetDipLabel()->GetRect());
    EXPECT_EQ(CRect(396, 204, 100, 46), dip.GetOkButton()->GetRect());
    EXPECT_EQ(1u, dip.GetDipswitch()->GetValue());

    EXPECT_EQ(CCaptionBar::kFontSize, plain.GetCaptionBar()->GetFontSize());
    // A long title is set smaller rather than cut in the middle.
    plain.SetCaption("Enter PCB Serial Number");
    EXPECT_EQ("ENTER PCB SERIAL NUMBER", plain.GetCaptionBar()->GetText());
    EXPECT_TRUE(plain.GetCaptionBar()->TextFits());
    EXPECT_LT(plain.GetCaptionBar()->GetFontSize(), CCaptionBar::kFontSize);
    plain.SetCaption("Set Start Address");
    EXPECT_EQ(CCaptionBar::kFontSize, plain.GetCaptionBar()->GetFontSize());
}

TEST_F(DialogUnsignedTest, TypedDigitsMakeNumbersOfAsManyDigitsAsTheMaximum)
{
    CDialogUnsigned* dialog = Open(false);
    struct Case
    {
        uint32_t minimum;
        uint32_t maximum;
        const char* keys;  // digits, 'u' for Up, 'd' for Down
        std::vector<uint32_t> values;  // after each key
    };
    const Case cases[] = {
        // Three digits at most with 512; the fourth starts a new number.
        {1, 512, "1234", {1, 12, 123, 4}},
        // An arrow ends the number being typed.
        {1, 512, "1u5", {1, 2, 5}},
        {1, 512, "12d34", {1, 12, 11, 3, 34}},
        // Outside the range is typed and shown as it is.
        {1, 512, "0", {0}},
        {1, 512, "999", {9, 99, 999}},
        // Two digits with 99, one with 9.
        {0, 99, "1234", {1, 12, 3, 34}},
        {0, 9, "123", {1, 2, 3}},
        // A serial number range: ten digits, a large minimum is typed digit by digit.
        {1000000000, 2147483647, "2000000001", {2, 20, 200, 2000, 20000, 200000, 2000000, 20000000, 200000000,
                                                   2000000001}},
        {1000000000, 2147483647, "21474836477", {2, 21, 214, 2147, 21474, 214748, 2147483, 21474836, 214748364,
                                                    2147483647, 7}},
        // A digit the counter cannot hold starts a new number.
        {1000000000, 2147483647, "9999999999", {9, 99, 999, 9999, 99999, 999999, 9999999, 99999999, 999999999, 9}},
        {1000000000, 2147483647, "2147483648", {2, 21, 214, 2147, 21474, 214748, 2147483, 21474836, 214748364, 8}},
        // Up from a typed number outside the range wraps into it.
        {1, 512, "999u", {9, 99, 999, 488}},
        {1000000000, 2147483647, "5u", {5, 1147483654}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.keys) + " in " + std::to_string(c.minimum) + ".." + std::to_string(c.maximum));
        dialog->SetMin(0);
        dialog->SetMax(c.maximum);
        dialog->SetMin(c.minimum);
        // An arrow first: every case starts a new number.
        Press(kDown);
        std::vector<uint32_t> values;
        for (const char* key = c.keys; *key != '\0'; ++key)
        {
            const uint32_t code = *key == 'u' ? kUp : *key == 'd' ? kDown : static_cast<uint32_t>(*key);
            EXPECT_TRUE(Key(true, code));
            Key(false, code);
            values.push_back(dialog->GetValue());
            // The counter shows the number as typed.
            EXPECT_EQ(static_cast<int32_t>(dialog->GetValue()), dialog->GetSpinControl()->GetValue());
        }
        EXPECT_EQ(c.values, values);
    }
    EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());
    // Other keys are not taken.
    EXPECT_FALSE(Key(true, 'a'));
    EXPECT_FALSE(Key(true, 8));
}

TEST_F(DialogUnsignedTest, OkIsRefusedWhileTheNumberLiesOutsideTheRange)
{
    CDialogUnsigned* dialog = Open(false);
    Type("0");
    EXPECT_EQ(0u, dialog->GetValue());
    EXPECT_FALSE(dialog->IsValueInRange());
    EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
    EXPECT_EQ("1 - 512", dialog->GetValueLabel()->GetText());
    // Enter is refused with the negative sound and the dialog stays open.
    sounds.Take();
    Press(kEnter);
    EXPECT_EQ((std::vector<std::string>{"negative"}), sounds.Take());
    EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());
    Click(dialog->GetOkButton());
    EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());
    // Even an OK enabled from outside does not end the dialog on such a number.
    dialog->GetOkButton()->SetEnabled(true);
    dialog->OnButton(dialog->GetOkButton());
    EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());

    // An arrow brings it into the range and starts a new number; 513 is one too many, 512 fine.
    Press(kUp);
    EXPECT_EQ(1u, dialog->GetValue());
    EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());
    Type("513");
    EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
    Type("512");
    EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());
    EXPECT_EQ("", dialog->GetValueLabel()->GetText());
    Type("999");
    EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
    // A step brings it back and OK with it.
    Press(kDown);
    EXPECT_EQ(486u, dialog->GetValue());
    EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());
    Press(kEnter);
    EXPECT_EQ(DIALOG_OK, dialog->GetResult());
    root.DispatchTick(0.1f);
    EXPECT_EQ(nullptr, root.GetDialog());
    EXPECT_EQ(DIALOG_OK, closedResult);
    EXPECT_EQ(486u, closedValue);
}

TEST_F(DialogUnsignedTest, EnterAndEscapeActOnReleaseLikeTheButtons)
{
    CDialogUnsigned* dialog = Open(false);
    Type("42");
    EXPECT_TRUE(Key(true, kEscape));
    EXPECT_TRUE(dialog->GetCancelButton()->IsPressed());
    EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());
    EXPECT_TRUE(Key(false, kEscape));
    EXPECT_EQ(DIALOG_CANCEL, dialog->GetResult());
    root.DispatchTick(0.1f);
    EXPECT_EQ(DIALOG_CANCEL, closedResult);
    EXPECT_EQ((std::vector<std::string>{"root:close CDialogUnsigned 2"}), log);

    dialog = Open(false);
    dialog->SetValue(300);
    EXPECT_TRUE(Key(true, kEnter));
    EXPECT_TRUE(dialog->GetOkButton()->IsPressed());
    EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());
    EXPECT_TRUE(Key(false, kEnter));
    root.DispatchTick(0.1f);
    EXPECT_EQ(DIALOG_OK, closedResult);
    EXPECT_EQ(300u, closedValue);

    // The buttons by mouse.
    dialog = Open(false);
    Click(dialog->GetCancelButton());
    EXPECT_EQ(DIALOG_CANCEL, dialog->GetResult());
    root.DispatchTick(0.1f);
    dialog = Open(false);
    Click(dialog->GetOkButton());
    EXPECT_EQ(DIALOG_OK, dialog->GetResult());
    root.DispatchTick(0.1f);
    EXPECT_EQ(1u, closedValue);
}

TEST_F(DialogUnsignedTest, ArrowsAndStepButtonsStepByOneWithWrapAndEndTheTypedNumber)
{
    CDialogUnsigned* dialog = Open(false);
    dialog->SetValue(512);
    Press(kUp);
    EXPECT_EQ(1u, dialog->GetValue());
    Press(kDown);
    EXPECT_EQ(512u, dialog->GetValue());

    Type("1");
    EXPECT_EQ(1u, dialog->GetDigitsTyped());
    Click(dialog->GetSpinControl()->GetMinusHundredButton());
    EXPECT_EQ(413u, dialog->GetValue());
    EXPECT_EQ(0u, dialog->GetDigitsTyped());
    Type("7");
    EXPECT_EQ(7u, dialog->GetValue());
}

TEST_F(DialogUnsignedTest, APresetSetAfterTheLimitsIsPulledIntoThem)
{
    struct Case
    {
        uint32_t preset;
        uint32_t expected;
    };
    const Case cases[] = {{5000, 2000}, {5, 1000}, {1500, 1500}, {0, 1000}, {4000000000u, 2000}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.preset);
        CDialogUnsigned after(nullptr, false);
        after.SetMin(1000);
        after.SetMax(2000);
        after.SetValue(c.preset);
        EXPECT_EQ(c.expected, after.GetValue());
        EXPECT_TRUE(after.GetOkButton()->IsEnabled());
        EXPECT_EQ(4u, after.GetDigitLimit());

        // Set before them, the limits pull it in as they come.
        CDialogUnsigned before(nullptr, false);
        before.SetValue(c.preset);
        before.SetMin(1000);
        before.SetMax(2000);
        EXPECT_GE(before.GetValue(), 1000u);
        EXPECT_LE(before.GetValue(), 2000u);
        EXPECT_TRUE(before.GetOkButton()->IsEnabled());
    }
    // A serial number range up to 2^31 - 1.
    CDialogUnsigned serial(nullptr, false);
    serial.SetMin(1000000000);
    serial.SetMax(2147483647);
    serial.SetValue(2147483647);
    EXPECT_EQ(2147483647u, serial.GetValue());
    EXPECT_EQ(10u, serial.GetDigitLimit());
    EXPECT_EQ("2147483647", serial.GetSpinControl()->GetCounter()->GetValueText());
    // Spinning across the top of that range wraps to its bottom without overflow.
    serial.GetSpinControl()->StepUp();
    EXPECT_EQ(1000000000u, serial.GetValue());
    serial.GetSpinControl()->StepDown();
    EXPECT_EQ(2147483647u, serial.GetValue());
    serial.SetValue(2147483600);
    serial.GetSpinControl()->GetPlusHundredButton()->Press();
    serial.GetSpinControl()->GetPlusHundredButton()->Release();
    EXPECT_EQ(1000000052u, serial.GetValue());
    EXPECT_TRUE(serial.GetOkButton()->IsEnabled());
}

TEST_F(DialogUnsignedTest, TheDipRowAndTheCounterMirrorEachOther)
{
    CDialogUnsigned* dialog = Open(true);
    CDipswitch* row = dialog->GetDipswitch();
    dialog->SetValue(0x105);
    EXPECT_EQ(0x105u, row->GetValue());
    EXPECT_TRUE(row->GetDip(0)->IsOn());
    EXPECT_FALSE(row->GetDip(1)->IsOn());
    EXPECT_TRUE(row->GetDip(2)->IsOn());
    EXPECT_TRUE(row->GetDip(8)->IsOn());

    // Steps, arrows and typing show on the switches.
    Press(kUp);
    EXPECT_EQ(0x106u, row->GetValue());
    Click(dialog->GetSpinControl()->GetPlusTenButton());
    EXPECT_EQ(0x110u, row->GetValue());
    Type("7");
    EXPECT_EQ(7u, row->GetValue());

    // A switch changes one bit of the number at once.
    Click(row->GetDip(3), 3);
    EXPECT_EQ(15u, dialog->GetValue());
    EXPECT_EQ(15, dialog->GetSpinControl()->GetValue());
    Click(row->GetDip(0), static_cast<int32_t>(row->GetDip(0)->GetHeight()) - 3);
    EXPECT_EQ(14u, dialog->GetValue());

    // Switching above the range: shown as switched, OK refused until it is back.
    Click(row->GetDip(9), 3);
    EXPECT_EQ(526u, dialog->GetValue());
    EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
    EXPECT_TRUE(row->GetDip(9)->IsOn());
    Click(row->GetDip(9), static_cast<int32_t>(row->GetDip(9)->GetHeight()) - 3);
    EXPECT_EQ(14u, dialog->GetValue());
    EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());
    // All switches off is 0, below the range.
    for (uint32_t i = 0; i < 10; ++i)
        Click(row->GetDip(i), static_cast<int32_t>(row->GetDip(i)->GetHeight()) - 3);
    EXPECT_EQ(0u, dialog->GetValue());
    EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
    Press(kEnter);
    EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());
}

// The number dialog with its DIP-switch row in a real window, saved for an operator's eye.
// Runs only when TARVO_SCREENSHOT_UNSIGNED names the PNG to write, e.g. under Xvfb:
//   SDL_VIDEODRIVER=x11 DISPLAY=:115 TARVO_SCREENSHOT_UNSIGNED=/tmp/unsigned.png test_gui --gtest_filter='UnsignedScreenshot*'
// TARVO_SCREENSHOT_UNSIGNED_SERIAL writes the dialog without the row, with a ten-digit serial number below its range.
TEST(UnsignedScreenshotTest, NumberDialogWithDipRow)
{
    const std::string path = ScreenshotPath("TARVO_SCREENSHOT_UNSIGNED");
    const std::string serialPath = ScreenshotPath("TARVO_SCREENSHOT_UNSIGNED_SERIAL");
    if (path.empty() && serialPath.empty())
        GTEST_SKIP() << "set TARVO_SCREENSHOT_UNSIGNED to the PNG to write (needs a display)";
    CScreenshotWindow window;
    ASSERT_TRUE(window.ok);
    for (int shot = 0; shot < 2; ++shot)
    {
        const std::string& target = shot == 0 ? path : serialPath;
        if (target.empty())
            continue;
        CArea& root = window.NewRoot();
        CDialogUnsigned* dialog = new CDialogUnsigned(&root, shot == 0);
        if (shot == 0)
        {
            dialog->SetValue(37);
        }
        else
        {
            dialog->SetCaption("Enter PCB Serial Number");
            dialog->SetMin(1500000000);
            dialog->SetMax(2147483647);
            dialog->SetValue(1987654321);
        }
        root.OpenDialog(dialog, false);
        if (shot == 1)
        {
            bool handled = false;
            for (char c : std::string("1234567890"))
            {
                root.KeyDown(static_cast<uint32_t>(c), handled);
                handled = false;
            }
        }
        root.Invalidate();
        EXPECT_TRUE(SaveScreenshot(target));
    }
}
