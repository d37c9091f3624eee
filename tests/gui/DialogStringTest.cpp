// String dialogs: layout, the label check and OK, typed keys with shift, Erase, the Backspace hold, Enter refused, Escape, the text handed back.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "gui/CaptionBar.h"
#include "gui/DialogString.h"
#include "gui/Edit.h"
#include "gui/Label.h"
#include "gui/ViewButton.h"
#include "shared/resources/Surface.h"
#include "support/KeyCodes.h"
#include "support/Colours.h"

using namespace guitest;
using namespace widgettest;

namespace {


class DialogStringTest : public CDialogTest
{
protected:
    CDialogString* Open(const std::string& preset)
    {
        CDialogString* dialog = new CDialogString(&root);
        dialog->SetCaption("Label");
        dialog->SetText(preset);
        root.OpenDialog(dialog, false);
        return dialog;
    }
    bool Type(uint32_t key) { return Key(true, key) && Key(false, key); }
    static std::string ErrorOf(CDialogString& dialog)
    {
        return dialog.GetErrorLabel()->IsVisible() ? dialog.GetErrorLabel()->GetText() : std::string();
    }
};

// A stricter dialog as a subclass builds it: digits and dots only, its own caption.
class CDigitsDialog : public CDialogString
{
public:
    explicit CDigitsDialog(CArea* parent) : CDialogString(parent)
    {
        SetCaption("IP Address");
        Validate();
    }
    std::string CheckText(const std::string& text) const override
    {
        const std::string error = CDialogString::CheckText(text);
        if (!error.empty())
            return error;
        if (text.find_first_not_of("0123456789.") != std::string::npos)
            return "Invalid address";
        return std::string();
    }
};

}  // namespace

TEST_F(DialogStringTest, TheChildrenSitWhereTheLayoutPutsThem)
{
    CDialogString dialog(nullptr);
    EXPECT_EQ(600u, dialog.GetWidth());
    EXPECT_EQ(250u, dialog.GetHeight());
    EXPECT_EQ("CDialogString", dialog.GetName());
    ASSERT_EQ(6u, dialog.GetChildCount());
    EXPECT_EQ(dialog.GetCaptionBar(), dialog.GetChild(0));
    EXPECT_EQ(dialog.GetEdit(), dialog.GetChild(1));
    EXPECT_EQ(dialog.GetErrorLabel(), dialog.GetChild(2));
    EXPECT_EQ(dialog.GetOkButton(), dialog.GetChild(3));
    EXPECT_EQ(dialog.GetCancelButton(), dialog.GetChild(4));
    EXPECT_EQ(dialog.GetEraseButton(), dialog.GetChild(5));

    EXPECT_EQ(CRect(0, 0, 50, 250), dialog.GetCaptionBar()->GetRect());
    EXPECT_EQ(CRect(54, 204, 100, 46), dialog.GetEraseButton()->GetRect());
    EXPECT_EQ(CRect(396, 204, 100, 46), dialog.GetOkButton()->GetRect());
    EXPECT_EQ(CRect(500, 204, 100, 46), dialog.GetCancelButton()->GetRect());
    EXPECT_EQ(CRect(50, 105, 500, 40), dialog.GetEdit()->GetRect());
    EXPECT_EQ(CRect(158, 212, 234, 30), dialog.GetErrorLabel()->GetRect());

    EXPECT_EQ("EDIT ALIAS", dialog.GetCaptionBar()->GetText());
    dialog.SetCaption("Subnet Mask");
    EXPECT_EQ("SUBNET MASK", dialog.GetCaptionBar()->GetText());
    EXPECT_EQ("Ok", dialog.GetOkButton()->GetText());
    EXPECT_EQ("Cancel", dialog.GetCancelButton()->GetText());
    EXPECT_EQ("Erase", dialog.GetEraseButton()->GetText());
    EXPECT_TRUE(dialog.GetEdit()->IsActive());
    EXPECT_EQ("", dialog.GetText());
    EXPECT_FALSE(dialog.GetErrorLabel()->IsVisible());
    EXPECT_EQ(ALIGN_LEFT, dialog.GetErrorLabel()->GetAlignment());
    EXPECT_EQ(kRed, dialog.GetErrorLabel()->GetTextColour());
    EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());
    EXPECT_FALSE(dialog.IsBackspaceHeld());

    // A larger dialog keeps the edges and the proportions.
    dialog.SetRect(CRect(0, 0, 700, 316));
    EXPECT_EQ(CRect(0, 0, 50, 316), dialog.GetCaptionBar()->GetRect());
    EXPECT_EQ(CRect(600, 256, 100, 60), dialog.GetCancelButton()->GetRect());
    EXPECT_EQ(CRect(496, 256, 100, 60), dialog.GetOkButton()->GetRect());
    EXPECT_EQ(CRect(54, 256, 100, 60), dialog.GetEraseButton()->GetRect());
    EXPECT_EQ(CRect(100, 138, 500, 40), dialog.GetEdit()->GetRect());
    EXPECT_EQ(CRect(158, 271, 334, 30), dialog.GetErrorLabel()->GetRect());

    // Too small for its parts: nothing is placed at a negative position or width.
    dialog.SetRect(CRect(0, 0, 90, 10));
    EXPECT_EQ(0, dialog.GetCancelButton()->GetX());
    EXPECT_EQ(0u, dialog.GetCancelButton()->GetHeight());
    EXPECT_EQ(0u, dialog.GetErrorLabel()->GetWidth());
    EXPECT_EQ(0, dialog.GetEdit()->GetX());
}

TEST_F(DialogStringTest, EveryTextIsCheckedAsALabel)
{
    struct Case
    {
        std::string text;
        std::string error;
    };
    std::vector<Case> cases = {
        {"", ""},
        {std::string(64, 'a'), ""},
        {std::string(65, 'a'), "Label too long"},
        {"192.168.1.10", ""},
        {"255.255.255.0", ""},
        {"Stage left - truss 2", ""},
        {"%s %n %d", ""},
        {std::string(70, 'a') + ":", "Invalid label"},
        {":" + std::string(70, 'a'), "Invalid label"},
    };
    for (const char c : std::string("\\\"?*/:<>|"))
        cases.push_back({std::string("Truss") + c + "2", "Invalid label"});

    CDialogString dialog(nullptr);
    for (const Case& c : cases)
    {
        dialog.SetText(c.text);
        EXPECT_EQ(c.text, dialog.GetText());
        EXPECT_EQ(c.error, ErrorOf(dialog)) << c.text;
        EXPECT_EQ(c.error.empty(), dialog.GetOkButton()->IsEnabled()) << c.text;
    }
}

TEST_F(DialogStringTest, AnInvalidPresetOpensWithItsErrorShownInRedAndOkDisabled)
{
    CDialogString* dialog = Open("Front/Back");
    EXPECT_EQ("Invalid label", ErrorOf(*dialog));
    EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
    root.Invalidate();
    Paint(root);
    const CPoint at = dialog->GetErrorLabel()->GetScreenPosition();
    EXPECT_GT(CountColour(CRect(at.x, at.y, 234, 30), kRed), 10);

    // Showing the opener again keeps the error line as the text asks.
    dialog->SetText("Front");
    root.SetVisible(false);
    root.SetVisible(true);
    EXPECT_FALSE(dialog->GetErrorLabel()->IsVisible());
    EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());
}

TEST_F(DialogStringTest, TypedKeysWithShiftEditTheTextAndAnInvalidCharacterIsTypedAllTheSame)
{
    CDialogString* dialog = Open("");
    const auto press = [](int sym, int mod) {
        HandleEvent(KeyEvent(true, sym, mod));
        HandleEvent(KeyEvent(false, sym, mod));
    };
    press(SDLK_s, KMOD_LSHIFT);
    for (const int sym : {SDLK_t, SDLK_a, SDLK_g, SDLK_e, SDLK_SPACE, SDLK_1})
        press(sym, KMOD_NONE);
    EXPECT_EQ("Stage 1", dialog->GetText());
    EXPECT_EQ("", ErrorOf(*dialog));

    press(SDLK_SEMICOLON, KMOD_RSHIFT);
    EXPECT_EQ("Stage 1:", dialog->GetText());
    EXPECT_EQ("Invalid label", ErrorOf(*dialog));
    EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());

    press(SDLK_BACKSPACE, KMOD_NONE);
    EXPECT_EQ("Stage 1", dialog->GetText());
    EXPECT_EQ("", ErrorOf(*dialog));
    EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());

    // A key's release is taken without changing the text; other keys pass.
    EXPECT_TRUE(Key(false, 'x'));
    EXPECT_FALSE(Key(true, 9));
    EXPECT_EQ("Stage 1", dialog->GetText());
    EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());
}

// "Zürich é" typed on a keyboard that has those letters: SDL sends ü and é as its
// international keys; the text cannot take them, and the error line says so instead
// of dropping them without a word.
TEST_F(DialogStringTest, ACharacterTheTextCannotTakeIsNamedOnTheErrorLine)
{
    CDialogString* dialog = Open("");
    const auto press = [](int sym, int mod) {
        HandleEvent(KeyEvent(true, sym, mod));
        HandleEvent(KeyEvent(false, sym, mod));
    };
    const int uUmlaut = 0xFC;
    const int eAcute = 0xE9;
    press(SDLK_z, KMOD_LSHIFT);
    EXPECT_EQ("", ErrorOf(*dialog));
    press(uUmlaut, KMOD_NONE);
    EXPECT_EQ("Z", dialog->GetText());
    EXPECT_EQ("Character cannot be used", ErrorOf(*dialog));
    EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
    // Shift alone keeps the word, and so does typing on: a fast "Zürich" must not
    // end as an unnoticed "Zrich".
    HandleEvent(KeyEvent(true, SDLK_LSHIFT, KMOD_NONE));
    HandleEvent(KeyEvent(false, SDLK_LSHIFT, KMOD_NONE));
    EXPECT_EQ("Character cannot be used", ErrorOf(*dialog));
    for (const int sym : {SDLK_r, SDLK_i, SDLK_c, SDLK_h, SDLK_SPACE})
        press(sym, KMOD_NONE);
    EXPECT_EQ("Zrich ", dialog->GetText());
    EXPECT_EQ("Character cannot be used", ErrorOf(*dialog));
    EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
    press(eAcute, KMOD_NONE);
    EXPECT_EQ("Character cannot be used", ErrorOf(*dialog));
    // Enter is refused while the word shows, so "Zrich " is not taken for "Zürich é".
    press(SDLK_RETURN, KMOD_NONE);
    EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());
    // The grave accent is refused with the same word; Backspace edits and clears it.
    press(SDLK_BACKQUOTE, KMOD_NONE);
    EXPECT_EQ("Character cannot be used", ErrorOf(*dialog));
    press(SDLK_BACKSPACE, KMOD_NONE);
    EXPECT_EQ("Zrich", dialog->GetText());
    EXPECT_EQ("", ErrorOf(*dialog));
    // Erase takes the word away too.
    press(eAcute, KMOD_NONE);
    Click(dialog->GetEraseButton());
    EXPECT_EQ("", ErrorOf(*dialog));
}

TEST_F(DialogStringTest, EraseEmptiesAnInvalidTextAndEnablesOk)
{
    CDialogString* dialog = Open(std::string(80, 'x'));
    EXPECT_EQ("Label too long", ErrorOf(*dialog));
    Click(dialog->GetEraseButton());
    EXPECT_EQ("", dialog->GetText());
    EXPECT_EQ("", ErrorOf(*dialog));
    EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());
    EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());

    // A click on the field changes nothing.
    dialog->SetText("abc");
    Click(dialog->GetEdit());
    dialog->OnButton(dialog->GetEdit());
    EXPECT_EQ("abc", dialog->GetText());
    EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());
}

TEST_F(DialogStringTest, BackspaceHeldForASecondOfTicksEmptiesTheTextOncePerHold)
{
    CDialogString* dialog = Open("Stage: left");
    EXPECT_TRUE(Key(true, kBackspace));
    EXPECT_TRUE(dialog->IsBackspaceHeld());
    EXPECT_EQ("Stage: lef", dialog->GetText());
    for (int i = 0; i < 9; ++i)
        root.DispatchTick(0.1f);
    EXPECT_EQ("Stage: lef", dialog->GetText());
    EXPECT_EQ("Invalid label", ErrorOf(*dialog));
    root.DispatchTick(0.1f);
    EXPECT_EQ("", dialog->GetText());
    EXPECT_EQ("", ErrorOf(*dialog));
    EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());

    // Still held: what is typed now stays.
    Type('a');
    Type('b');
    for (int i = 0; i < 30; ++i)
        root.DispatchTick(0.1f);
    EXPECT_EQ("ab", dialog->GetText());

    // Released after 9 ticks: nothing more goes; a new hold counts from 0.
    EXPECT_TRUE(Key(false, kBackspace));
    EXPECT_FALSE(dialog->IsBackspaceHeld());
    dialog->SetText("Truss 12");
    Key(true, kBackspace);
    for (int i = 0; i < 9; ++i)
        root.DispatchTick(0.1f);
    Key(false, kBackspace);
    for (int i = 0; i < 10; ++i)
        root.DispatchTick(0.1f);
    EXPECT_EQ("Truss 1", dialog->GetText());
    Key(true, kBackspace);
    for (int i = 0; i < 9; ++i)
        root.DispatchTick(0.1f);
    EXPECT_EQ("Truss ", dialog->GetText());
    root.DispatchTick(0.1f);
    EXPECT_EQ("", dialog->GetText());
    EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());
    EXPECT_EQ(dialog, root.GetDialog());
}

TEST_F(DialogStringTest, EnterWhileOkIsDisabledIsRefusedAndTheDialogStays)
{
    CDialogString* dialog = Open("a|b");
    sounds.Take();
    EXPECT_TRUE(Key(true, kEnter));
    EXPECT_FALSE(dialog->GetOkButton()->IsPressed());
    EXPECT_TRUE(Key(false, kEnter));
    EXPECT_EQ((std::vector<std::string>{"negative"}), sounds.Take());
    EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());
    root.DispatchTick(0.1f);
    EXPECT_EQ(dialog, root.GetDialog());
    EXPECT_TRUE(log.empty());

    // Enter held while the text turns invalid: the press is dropped and its
    // release confirms nothing, even once the text is valid again.
    dialog->SetText("ab");
    EXPECT_TRUE(Key(true, kEnter));
    EXPECT_TRUE(dialog->GetOkButton()->IsPressed());
    Type('?');
    EXPECT_FALSE(dialog->GetOkButton()->IsPressed());
    Type(kBackspace);
    EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());
    EXPECT_TRUE(Key(false, kEnter));
    EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());

    // Escape always ends it, invalid text or not.
    dialog->SetText("a|b");
    EXPECT_TRUE(Key(true, kEscape));
    EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());
    EXPECT_TRUE(dialog->GetCancelButton()->IsPressed());
    EXPECT_TRUE(Key(false, kEscape));
    EXPECT_EQ(DIALOG_CANCEL, dialog->GetResult());
    root.DispatchTick(0.1f);
    EXPECT_EQ(nullptr, root.GetDialog());
    EXPECT_EQ((std::vector<std::string>{"root:close CDialogString 2"}), log);
}

TEST_F(DialogStringTest, OkHandsTheTypedTextToTheOpener)
{
    std::string received;
    root.onDialogClose = [&received](CArea* dialog, TDialogResult result) {
        if (result == DIALOG_OK)
            received = static_cast<CDialogString*>(dialog)->GetText();
    };
    CDialogString* dialog = Open("Truss");
    Type(' ');
    Type('2');
    EXPECT_TRUE(Key(true, kEnter));
    EXPECT_TRUE(dialog->GetOkButton()->IsPressed());
    EXPECT_EQ(DIALOG_OPEN, dialog->GetResult());
    EXPECT_TRUE(Key(false, kEnter));
    EXPECT_EQ(DIALOG_OK, dialog->GetResult());
    root.DispatchTick(0.1f);
    EXPECT_EQ(nullptr, root.GetDialog());
    EXPECT_EQ("Truss 2", received);

    // The mouse does the same.
    dialog = Open("Spot %s");
    Click(dialog->GetOkButton());
    root.DispatchTick(0.1f);
    EXPECT_EQ("Spot %s", received);
    EXPECT_EQ((std::vector<std::string>{"root:close CDialogString 1", "root:close CDialogString 1"}), log);
}

TEST_F(DialogStringTest, ASubclassAddsAStricterRuleAndItsOwnCaption)
{
    CDigitsDialog dialog(nullptr);
    EXPECT_EQ("IP ADDRESS", dialog.GetCaptionBar()->GetText());
    EXPECT_EQ("", ErrorOf(dialog));
    dialog.SetText("10.0.0.1");
    EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());
    dialog.SetText("10.0.0.x");
    EXPECT_EQ("Invalid address", ErrorOf(dialog));
    EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
    dialog.SetText("10:0");
    EXPECT_EQ("Invalid label", ErrorOf(dialog));
    dialog.OnButton(dialog.GetEraseButton());
    EXPECT_EQ("", ErrorOf(dialog));
}

// The string dialog with an error shown in a real window, saved for an operator's eye.
// Runs only when TARVO_SCREENSHOT_STRING names the PNG to write, e.g. under Xvfb:
//   SDL_VIDEODRIVER=x11 DISPLAY=:114 TARVO_SCREENSHOT_STRING=/tmp/string.png test_gui --gtest_filter='StringScreenshot*'
TEST(StringScreenshotTest, LabelWithAnError)
{
    const std::string path = ScreenshotPath("TARVO_SCREENSHOT_STRING");
    if (path.empty())
        GTEST_SKIP() << "set TARVO_SCREENSHOT_STRING to the PNG to write (needs a display)";
    CScreenshotWindow window;
    ASSERT_TRUE(window.ok);
    CArea& root = window.NewRoot();
    AddBackdrop(root);
    root.Invalidate();
    Render();

    CDialogString* dialog = new CDialogString(&root);
    dialog->SetText("Truss 2 / downstage left");
    root.OpenDialog(dialog, false);
    // The caret on, as half of the time.
    for (int i = 0; i < 7; ++i)
        root.DispatchTick(0.1f);
    EXPECT_TRUE(SaveScreenshot(path));
}
