// Tests of the address dialogs: the MAC address rule and its keys, the IP address / subnet mask rule, and what each parses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DialogAddress.h"
#include "app/DialogMacAddress.h"
#include "gui/CaptionBar.h"
#include "gui/Edit.h"
#include "gui/Label.h"
#include "gui/ViewButton.h"
#include "shared/values/IpAddress.h"
#include "shared/values/MacAddress.h"

#include "gui/GuiTestSupport.h"
#include "support/KeyCodes.h"

namespace
{
// Fixture for the MAC and IP address tests: it opens dialogs on one 800x600 root area and drives
// them with synthetic key and mouse events, as a user would.
class DialogMacAddressTest : public ::testing::Test
{
protected:
    template <typename TDialog>
    TDialog& Open(const std::string& preset)
    {
        TDialog* dialog = new TDialog(&root);
        // The preset is set before OpenDialog, so the dialog opens already checked against it, as
        // the "hello" case at the end shows.
        dialog->SetText(preset);
        root.OpenDialog(dialog, false);
        return *dialog;
    }
    // Returns whether root handled the key, which the Enter, Escape and Backspace checks assert.
    bool Key(bool down, std::uint32_t key) { return guitest::SendKey(root, down, key); }
    void Type(const std::string& text)
    {
        for (const char c : text)
        {
            // The cast through unsigned char keeps bytes above 127 from sign-extending into huge
            // key codes; each character goes as a key down, then a key up.
            Key(true, std::uint32_t(static_cast<unsigned char>(c)));
            Key(false, std::uint32_t(static_cast<unsigned char>(c)));
        }
    }
    static std::string ErrorOf(const CDialogString& dialog)
    {
        // A hidden error label counts as no error, so text left behind in a hidden label never
        // fails a check.
        return dialog.GetErrorLabel()->IsVisible() ? dialog.GetErrorLabel()->GetText() : std::string();
    }

    // The expected MAC dialog rect, 600x250 at 100,175, is centred in this area: 100 + 300 = 400
    // and 175 + 125 = 300.
    CArea root{nullptr, CRect(0, 0, 800, 600)};
};

TEST_F(DialogMacAddressTest, MacRuleAndParsing)
{
    struct TCase
    {
        std::string text;
        std::string error;
        CMacAddress parsed;
    };
    // A rejected text must leave the out value as it was, so every failing case expects it to
    // still equal a default-built address.
    const CMacAddress none;
    // Fields of one or two hex digits in either case are accepted. Length is judged before field
    // count: the 18-character text is "too long", not "invalid".
    const TCase cases[] = {
        {"12:34:56:78:9A:BC", "", CMacAddress(0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC)},
        {"1:2:3:a:b:c", "", CMacAddress(1, 2, 3, 0x0A, 0x0B, 0x0C)},
        {"02:00:00:0f:FF:00", "", CMacAddress(2, 0, 0, 0x0F, 0xFF, 0)},
        {"12:34:56:78:9A:BC0", "Address too long", none},  // 18 characters
        {"12:34:56:78:9A", "Incomplete address", none},     // five fields
        {"12:34:56:78:9A:", "Incomplete address", none},
        {"12::56:78:9A:BC", "Incomplete address", none},
        {"", "Incomplete address", none},
        {"123:4:56:78:9A:B", "Invalid address", none},      // a field of three digits
        {"1:2:3:4:5:6:7", "Invalid address", none},         // seven fields
        {"12:34:56:78:9A:BG", "Invalid address", none},
        {"12-34-56-78-9A-BC", "Invalid address", none},
        {"12 34:56:78:9A:BC", "Invalid address", none},
        {"0x1:34:56:78:9A:B", "Invalid address", none},
    };
    for (const TCase& c : cases)
    {
        EXPECT_EQ(c.error, CDialogMacAddress::CheckMacAddress(c.text)) << c.text;
        CMacAddress parsed;
        // Parse must agree with Check: true exactly when the error text is empty.
        EXPECT_EQ(c.error.empty(), CDialogMacAddress::ParseMacAddress(c.text, parsed)) << c.text;
        EXPECT_EQ(c.parsed, parsed) << c.text;
    }
    // Each excluded character is named as invalid, also in a text that is too long.
    for (const char c : std::string("\\\"?*/<>|"))
    {
        // A forbidden character outranks both other reasons: eight characters would otherwise be
        // "incomplete", and 31 would be "too long".
        EXPECT_EQ("Invalid address", CDialogMacAddress::CheckMacAddress(std::string("12:34:56") + c)) << c;
        EXPECT_EQ("Invalid address", CDialogMacAddress::CheckMacAddress(std::string(30, '1') + c)) << c;
    }
}

TEST_F(DialogMacAddressTest, DialogLayoutCaptionAndPreset)
{
    CDialogMacAddress& dialog = Open<CDialogMacAddress>("02:00:00:00:00:01");
    EXPECT_EQ("EDIT MAC ADDRESS", dialog.GetCaptionBar()->GetText());
    EXPECT_EQ(CRect(100, 175, 600, 250), dialog.GetRect());
    // Child rects are relative to the dialog: Cancel ends at 500 + 100 = 600, the dialog's width,
    // and OK sits 4 to its left at 396.
    EXPECT_EQ(CRect(500, 204, 100, 46), dialog.GetCancelButton()->GetRect());
    EXPECT_EQ(CRect(396, 204, 100, 46), dialog.GetOkButton()->GetRect());
    EXPECT_EQ(CRect(54, 204, 100, 46), dialog.GetEraseButton()->GetRect());
    EXPECT_EQ(CRect(50, 105, 500, 40), dialog.GetEdit()->GetRect());
    EXPECT_EQ("02:00:00:00:00:01", dialog.GetText());
    EXPECT_EQ("", ErrorOf(dialog));
    EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());
    // Opaque red.
    EXPECT_EQ(CColour8(255, 0, 0, 255), dialog.GetErrorLabel()->GetTextColour());
}

TEST_F(DialogMacAddressTest, TypingShowsTheReasonAndHoldsOk)
{
    CDialogMacAddress& dialog = Open<CDialogMacAddress>("");
    // An empty preset is incomplete, so OK starts disabled.
    EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
    Type("12:34:56:78:9A:BC");
    EXPECT_EQ(17u, dialog.GetText().size());
    EXPECT_EQ("", ErrorOf(dialog));
    EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());

    // An eighteenth character is typed all the same and only shows the error.
    Type("D");
    // The edit does not cap length; the rule only holds OK back.
    EXPECT_EQ("12:34:56:78:9A:BCD", dialog.GetText());
    EXPECT_EQ("Address too long", ErrorOf(dialog));
    EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
    // Enter while OK is disabled leaves the dialog open.
    Key(true, kEnter);
    Key(false, kEnter);
    EXPECT_EQ(DIALOG_OPEN, dialog.GetResult());

    // A slash is named first, also in a text that is too long.
    Type("/");
    // The text is now 19 characters with a slash, and "invalid" is still named before "too long".
    EXPECT_EQ("Invalid address", ErrorOf(dialog));

    // Erase empties the field; an empty address cannot be confirmed.
    bool handled = false;
    // The press lands 10 pixels inside the 100x46 erase button. It is sent as a down, then an up,
    // as a click.
    const CPoint erase = dialog.GetEraseButton()->GetScreenPosition() + CPoint(10, 10);
    root.MouseDown(erase, MOUSE_LEFT, handled);
    root.MouseUp(erase);
    EXPECT_EQ("", dialog.GetText());
    EXPECT_EQ("Incomplete address", ErrorOf(dialog));
    EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());

    Type("a:b:c:d:e:f");
    // Enter down is handled but confirms nothing; the result changes only on key up.
    EXPECT_TRUE(Key(true, kEnter));
    EXPECT_EQ(DIALOG_OPEN, dialog.GetResult());
    EXPECT_TRUE(Key(false, kEnter));
    EXPECT_EQ(DIALOG_OK, dialog.GetResult());
}

TEST_F(DialogMacAddressTest, BackspaceHeldEmptiesTheFieldAfterASecond)
{
    struct TCase
    {
        // Ten ticks, one second, is the threshold: 9 leave the single deleted character, and 10 or
        // more empty the field.
        int ticks;  // of 0.1 s while held
        std::string left;
    };
    for (const TCase& c : {TCase{0, "12:34:56:78:9A:B"}, TCase{9, "12:34:56:78:9A:B"}, TCase{10, ""},
             TCase{25, ""}})
    {
        CDialogMacAddress& dialog = Open<CDialogMacAddress>("12:34:56:78:9A:BC");
        EXPECT_TRUE(Key(true, kBackspace));
        EXPECT_EQ("12:34:56:78:9A:B", dialog.GetText());
        for (int i = 0; i < c.ticks; ++i)
            root.DispatchTick(0.1f);
        EXPECT_TRUE(Key(false, kBackspace));
        // Twenty more ticks after release check that nothing further is erased once the key is up.
        for (int i = 0; i < 20; ++i)
            root.DispatchTick(0.1f);
        EXPECT_EQ(c.left, dialog.GetText()) << c.ticks;
        EXPECT_EQ(c.left.empty() ? "Incomplete address" : "", ErrorOf(dialog));
        // The dialog is ended with Cancel and one tick is dispatched before the next case opens
        // its own dialog.
        dialog.SetResult(DIALOG_CANCEL);
        root.DispatchTick(0.1f);
    }
}

TEST_F(DialogMacAddressTest, EscapeCancelsOnKeyUp)
{
    CDialogMacAddress& dialog = Open<CDialogMacAddress>("12:34:56:78:9A:BC");
    // Escape, like Enter, acts only on key up, and cancelling keeps the text as preset.
    EXPECT_TRUE(Key(true, kEscape));
    EXPECT_EQ(DIALOG_OPEN, dialog.GetResult());
    EXPECT_TRUE(Key(false, kEscape));
    EXPECT_EQ(DIALOG_CANCEL, dialog.GetResult());
    EXPECT_EQ("12:34:56:78:9A:BC", dialog.GetText());
}

TEST_F(DialogMacAddressTest, AddressRuleAndParsing)
{
    struct TCase
    {
        std::string text;
        std::string error;
        CIpAddress parsed;
    };
    const CIpAddress none;
    // Leading zeros are read as decimal: "010" is 10, and "0300" fails the range check as 300. A
    // 20-digit field also gets the range error rather than overflowing.
    const TCase cases[] = {
        {"192.168.1.10", "", CIpAddress(192, 168, 1, 10)},
        {"255.255.255.0", "", CIpAddress(255, 255, 255, 0)},
        {"0.0.0.0", "", CIpAddress(0, 0, 0, 0)},
        {"010.001.000.009", "", CIpAddress(10, 1, 0, 9)},
        {"hello", "Invalid address", none},
        {"1..2.3", "Incomplete address", none},
        {"300.1.1.1", "Numbers must be 0 to 255", none},
        {"1.1.1.256", "Numbers must be 0 to 255", none},
        {"0300.1.1.1", "Numbers must be 0 to 255", none},
        {"99999999999999999999.1.1.1", "Numbers must be 0 to 255", none},
        {"192.168.1", "Incomplete address", none},
        {"192.168.1.", "Incomplete address", none},
        {"", "Incomplete address", none},
        {"1.2.3.4.5", "Invalid address", none},
        {"1.2.3.4:80", "Invalid address", none},
        {"-1.2.3.4", "Invalid address", none},
        {" 1.2.3.4", "Invalid address", none},
        {"1.2.3.4a", "Invalid address", none},
    };
    for (const TCase& c : cases)
    {
        EXPECT_EQ(c.error, CDialogAddress::CheckAddress(c.text)) << c.text;
        CIpAddress parsed;
        // The same agreement between Parse and Check as for MAC addresses.
        EXPECT_EQ(c.error.empty(), CDialogAddress::ParseAddress(c.text, parsed)) << c.text;
        EXPECT_EQ(c.parsed, parsed) << c.text;
    }
}

TEST_F(DialogMacAddressTest, AddressDialogHoldsOkForAnyBadAddress)
{
    CDialogAddress& dialog = Open<CDialogAddress>("10.0.0.1");
    // The caption is shown upper-cased.
    dialog.SetCaption("Enter IP");
    EXPECT_EQ("ENTER IP", dialog.GetCaptionBar()->GetText());
    EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());
    Type("0");
    EXPECT_EQ("10.0.0.10", dialog.GetText());
    EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());
    Type("0");
    EXPECT_EQ("", ErrorOf(dialog));
    Type("0");
    EXPECT_EQ("10.0.0.1000", dialog.GetText());
    EXPECT_EQ("Numbers must be 0 to 255", ErrorOf(dialog));
    EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
    Key(true, kBackspace);
    Key(false, kBackspace);
    EXPECT_EQ("", ErrorOf(dialog));
    EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());
    // A preset that is no address opens with the reason shown.
    CDialogAddress& other = Open<CDialogAddress>("hello");
    EXPECT_EQ("Invalid address", ErrorOf(other));
    EXPECT_FALSE(other.GetOkButton()->IsEnabled());
}
}  // namespace
