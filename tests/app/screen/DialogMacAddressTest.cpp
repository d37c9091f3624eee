// Tests of the address dialogs: the MAC address rule and its keys, the IP address / subnet mask rule, and what each parses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screen/DialogAddress.h"
#include "app/screen/DialogMacAddress.h"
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
class DialogMacAddressTest : public ::testing::Test
{
protected:
    // Extra constructor arguments, such as an address kind and counterpart, are passed through.
    // The preset is set before opening, so its check result already shows when the dialog opens.
    template <typename TDialog, typename... TArgs>
    TDialog& Open(const std::string& preset, TArgs... args)
    {
        TDialog* dialog = new TDialog(&root, args...);
        dialog->SetText(preset);
        root.OpenDialog(dialog, false);
        return *dialog;
    }
    bool Key(bool down, std::uint32_t key) { return guitest::SendKey(root, down, key); }
    void Type(const std::string& text)
    {
        for (const char c : text)
        {
            // Each character is sent as its unsigned byte value, so a char above 127 never becomes
            // a negative key code.
            Key(true, std::uint32_t(static_cast<unsigned char>(c)));
            Key(false, std::uint32_t(static_cast<unsigned char>(c)));
        }
    }
    static std::string ErrorOf(const CDialogString& dialog)
    {
        // A hidden error label counts as no error, so an empty result means nothing is shown.
        return dialog.GetErrorLabel()->IsVisible() ? dialog.GetErrorLabel()->GetText() : std::string();
    }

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
    // A fresh default address is parsed into for each case, so a failing parse must leave it equal
    // to this default.
    const CMacAddress none;
    // One or two hex digits per field, in either case. Length is checked first: 18 characters is
    // "too long", while "1:2:3:4:5:6:7" is only 13 and so is "Invalid". Missing or empty fields
    // are "Incomplete".
    const TCase cases[] = {
        {"12:34:56:78:9A:BC", "", CMacAddress(0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC)},
        {"2:2:3:a:b:c", "", CMacAddress(2, 2, 3, 0x0A, 0x0B, 0x0C)},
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
        // Addresses a unit would no longer answer to.
        {"00:00:00:00:00:00", "Address cannot be all zeros", none},
        {"0:0:0:0:0:0", "Address cannot be all zeros", none},
        {"FF:FF:FF:FF:FF:FF", "Broadcast address", none},
        {"ff:ff:ff:ff:ff:ff", "Broadcast address", none},
        {"01:00:5e:00:00:01", "Multicast address", none},
        {"33:33:00:00:00:01", "Multicast address", none},
        {"03:00:00:00:00:00", "Multicast address", none},
        {"FF:FF:FF:FF:FF:FE", "Multicast address", none},
        {"00:00:00:00:00:01", "", CMacAddress(0, 0, 0, 0, 0, 1)},
        {"FE:FF:FF:FF:FF:FF", "", CMacAddress(0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF)},
    };
    // The check and the parse must agree: a case parses exactly when its error text is empty.
    for (const TCase& c : cases)
    {
        EXPECT_EQ(c.error, CDialogMacAddress::CheckMacAddress(c.text)) << c.text;
        CMacAddress parsed;
        EXPECT_EQ(c.error.empty(), CDialogMacAddress::ParseMacAddress(c.text, parsed)) << c.text;
        EXPECT_EQ(c.parsed, parsed) << c.text;
    }
    // Each excluded character is named as invalid, also in a text that is too long.
    for (const char c : std::string("\\\"?*/<>|"))
    {
        // The invalid character is reported ahead of the length, both in an 8-character text and
        // in a 31-character one.
        EXPECT_EQ("Invalid address", CDialogMacAddress::CheckMacAddress(std::string("12:34:56") + c)) << c;
        EXPECT_EQ("Invalid address", CDialogMacAddress::CheckMacAddress(std::string(30, '1') + c)) << c;
    }
}

TEST_F(DialogMacAddressTest, DialogLayoutCaptionAndPreset)
{
    CDialogMacAddress& dialog = Open<CDialogMacAddress>("02:00:00:00:00:01");
    EXPECT_EQ("EDIT MAC ADDRESS", dialog.GetCaptionBar()->GetText());
    // The buttons share y 204 and height 46: Erase on the left, OK at 396, and Cancel at 500 next
    // to it.
    EXPECT_EQ(CRect(100, 175, 600, 250), dialog.GetRect());
    EXPECT_EQ(CRect(500, 204, 100, 46), dialog.GetCancelButton()->GetRect());
    EXPECT_EQ(CRect(396, 204, 100, 46), dialog.GetOkButton()->GetRect());
    EXPECT_EQ(CRect(54, 204, 100, 46), dialog.GetEraseButton()->GetRect());
    EXPECT_EQ(CRect(50, 105, 500, 40), dialog.GetEdit()->GetRect());
    EXPECT_EQ("02:00:00:00:00:01", dialog.GetText());
    EXPECT_EQ("", ErrorOf(dialog));
    EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());
    // The error text is drawn in opaque red.
    EXPECT_EQ(CColour8(255, 0, 0, 255), dialog.GetErrorLabel()->GetTextColour());
}

TEST_F(DialogMacAddressTest, TypingShowsTheReasonAndHoldsOk)
{
    CDialogMacAddress& dialog = Open<CDialogMacAddress>("");
    EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
    Type("12:34:56:78:9A:BC");
    // Seventeen characters, the full six fields, give no error and enable OK.
    EXPECT_EQ(17u, dialog.GetText().size());
    EXPECT_EQ("", ErrorOf(dialog));
    EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());

    // An eighteenth character is typed all the same and only shows the error.
    Type("D");
    // The field does not stop at 17 characters; the eighteenth is kept and only the error appears.
    EXPECT_EQ("12:34:56:78:9A:BCD", dialog.GetText());
    EXPECT_EQ("Address too long", ErrorOf(dialog));
    EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
    Key(true, kEnter);
    Key(false, kEnter);
    // With OK disabled, Enter leaves the dialog open.
    EXPECT_EQ(DIALOG_OPEN, dialog.GetResult());

    // A slash is named first, also in a text that is too long.
    Type("/");
    // At 19 characters the slash still gives "Invalid address" rather than "too long".
    EXPECT_EQ("Invalid address", ErrorOf(dialog));

    // Erase empties the field; an empty address cannot be confirmed.
    bool handled = false;
    const CPoint erase = dialog.GetEraseButton()->GetScreenPosition() + CPoint(10, 10);
    // The Erase button is pressed with a mouse down and up 10 pixels inside it.
    root.MouseDown(erase, MOUSE_LEFT, handled);
    root.MouseUp(erase);
    EXPECT_EQ("", dialog.GetText());
    EXPECT_EQ("Incomplete address", ErrorOf(dialog));
    EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());

    Type("a:b:c:d:e:f");
    // Enter confirms only on its release, as in the firmware dialog.
    EXPECT_TRUE(Key(true, kEnter));
    EXPECT_EQ(DIALOG_OPEN, dialog.GetResult());
    EXPECT_TRUE(Key(false, kEnter));
    EXPECT_EQ(DIALOG_OK, dialog.GetResult());
}

TEST_F(DialogMacAddressTest, BackspaceHeldEmptiesTheFieldAfterASecond)
{
    struct TCase
    {
        int ticks;  // of 0.1 s while held
        std::string left;
    };
    // Ticks are 0.1 s. Nine ticks of holding keep the one character deleted by the press, while
    // ten or more empty the field.
    for (const TCase& c : {TCase{0, "12:34:56:78:9A:B"}, TCase{9, "12:34:56:78:9A:B"}, TCase{10, ""},
             TCase{25, ""}})
    {
        CDialogMacAddress& dialog = Open<CDialogMacAddress>("12:34:56:78:9A:BC");
        // The press itself deletes one character at once, before any tick.
        EXPECT_TRUE(Key(true, kBackspace));
        EXPECT_EQ("12:34:56:78:9A:B", dialog.GetText());
        for (int i = 0; i < c.ticks; ++i)
            root.DispatchTick(0.1f);
        EXPECT_TRUE(Key(false, kBackspace));
        // Twenty more ticks after the release show that nothing further is deleted once the key is
        // up.
        for (int i = 0; i < 20; ++i)
            root.DispatchTick(0.1f);
        EXPECT_EQ(c.left, dialog.GetText()) << c.ticks;
        EXPECT_EQ(c.left.empty() ? "Incomplete address" : "", ErrorOf(dialog));
        dialog.SetResult(DIALOG_CANCEL);
        root.DispatchTick(0.1f);
    }
}

TEST_F(DialogMacAddressTest, EscapeCancelsOnKeyUp)
{
    CDialogMacAddress& dialog = Open<CDialogMacAddress>("12:34:56:78:9A:BC");
    EXPECT_TRUE(Key(true, kEscape));
    EXPECT_EQ(DIALOG_OPEN, dialog.GetResult());
    EXPECT_TRUE(Key(false, kEscape));
    EXPECT_EQ(DIALOG_CANCEL, dialog.GetResult());
    // Cancelling leaves the preset text as it was.
    EXPECT_EQ("12:34:56:78:9A:BC", dialog.GetText());
}

TEST_F(DialogMacAddressTest, AddressRuleAndParsing)
{
    // The form, the same for both kinds.
    struct TCase
    {
        std::string text;
        std::string error;
        CIpAddress parsed;
    };
    const CIpAddress none;
    const TCase cases[] = {
        {"192.168.1.10", "", CIpAddress(192, 168, 1, 10)},
        {"10.1.0.9", "", CIpAddress(10, 1, 0, 9)},
        {"hello", "Invalid address", none},
        {"1..2.3", "Incomplete address", none},
        {"300.1.1.1", "Numbers must be 0 to 255", none},
        {"1.1.1.256", "Numbers must be 0 to 255", none},
        {"1000.1.1.1", "Numbers must be 0 to 255", none},
        {"99999999999999999999.1.1.1", "Numbers must be 0 to 255", none},
        // A leading zero is its own reason, whatever the number's size.
        {"0001.2.3.4", "No leading zeros", none},
        {"010.001.000.009", "No leading zeros", none},
        {"0300.1.1.1", "No leading zeros", none},
        {"10.0.0.01", "No leading zeros", none},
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
        EXPECT_EQ(c.error, CDialogAddress::CheckAddress(c.text, CDialogAddress::KIND_IP_ADDRESS)) << c.text;
        CIpAddress parsed;
        EXPECT_EQ(c.error.empty(), CDialogAddress::ParseAddress(c.text, CDialogAddress::KIND_IP_ADDRESS, parsed))
            << c.text;
        EXPECT_EQ(c.parsed, parsed) << c.text;
    }
}

TEST_F(DialogMacAddressTest, AddressesAUnitWouldBeLostAtAreRefused)
{
    struct TCase
    {
        std::string text;
        CDialogAddress::TKind kind;
        std::string error;
    };
    const CDialogAddress::TKind ip = CDialogAddress::KIND_IP_ADDRESS;
    const CDialogAddress::TKind mask = CDialogAddress::KIND_SUBNET_MASK;
    const TCase cases[] = {
        {"0.0.0.0", ip, "First number cannot be 0"},
        {"0.1.2.3", ip, "First number cannot be 0"},
        {"127.0.0.1", ip, "Loopback address"},
        {"127.255.255.254", ip, "Loopback address"},
        {"224.0.0.1", ip, "Multicast address"},
        {"239.255.255.255", ip, "Multicast address"},
        {"240.0.0.1", ip, "Reserved address"},
        {"255.255.255.254", ip, "Reserved address"},
        {"255.255.255.255", ip, "Broadcast address"},
        {"1.0.0.0", ip, ""},
        {"126.255.255.255", ip, ""},
        {"128.0.0.1", ip, ""},
        {"223.255.255.254", ip, ""},
        {"10.0.0.0", ip, ""},
        {"255.0.255.0", mask, "Not a subnet mask"},
        {"255.255.255.1", mask, "Not a subnet mask"},
        {"0.255.255.255", mask, "Not a subnet mask"},
        {"255.255.253.0", mask, "Not a subnet mask"},
        {"0.0.0.0", mask, "Mask cannot be 0.0.0.0"},
        {"255.255.255.255", mask, "Mask cannot be 255.255.255.255"},
        {"255.255.255.0", mask, ""},
        {"255.255.254.0", mask, ""},
        {"128.0.0.0", mask, ""},
        {"255.255.255.252", mask, ""},
        // One host bit: only a network and a broadcast address.
        {"255.255.255.254", mask, "Mask leaves no host address"},
        // The form comes first for a mask too.
        {"255.255.255.00", mask, "No leading zeros"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.text + (c.kind == ip ? " as IP address" : " as subnet mask"));
        EXPECT_EQ(c.error, CDialogAddress::CheckAddress(c.text, c.kind));
        CIpAddress parsed(1, 2, 3, 4);
        EXPECT_EQ(c.error.empty(), CDialogAddress::ParseAddress(c.text, c.kind, parsed));
        if (!c.error.empty())
        {
            EXPECT_EQ(CIpAddress(1, 2, 3, 4), parsed);
        }

        // The dialog shows the reason and holds OK.
        CDialogAddress* dialog = new CDialogAddress(&root, c.kind);
        dialog->SetText(c.text);
        root.OpenDialog(dialog, false);
        EXPECT_EQ(c.error, ErrorOf(*dialog));
        EXPECT_EQ(c.error.empty(), dialog->GetOkButton()->IsEnabled());
        // Escape on release cancels, and the tick removes the dialog before the next case opens
        // another.
        Key(true, kEscape);
        Key(false, kEscape);
        root.DispatchTick(0.1f);
    }
}

// The unit's own subnet: the IP dialog knows the unit's mask, the mask dialog its address, and
// neither lets the unit's address become its network or subnet broadcast address.
TEST_F(DialogMacAddressTest, TheUnitsAddressStaysAHostOfItsSubnet)
{
    const CDialogAddress::TKind ip = CDialogAddress::KIND_IP_ADDRESS;
    const CDialogAddress::TKind mask = CDialogAddress::KIND_SUBNET_MASK;
    struct TCase
    {
        std::string text;
        CDialogAddress::TKind kind;
        // A default address means "unread", and then only the text itself is checked.
        CIpAddress counterpart;  // the unit's mask for an address, its address for a mask
        std::string error;
    };
    const CIpAddress unread;
    const TCase cases[] = {
        {"10.77.0.255", ip, CIpAddress(255, 255, 255, 0), "Subnet broadcast address"},
        {"10.77.0.0", ip, CIpAddress(255, 255, 255, 0), "Network address"},
        {"10.77.0.15", ip, CIpAddress(255, 255, 255, 252), "Subnet broadcast address"},
        {"10.77.0.12", ip, CIpAddress(255, 255, 255, 252), "Network address"},
        {"10.255.255.255", ip, CIpAddress(255, 0, 0, 0), "Subnet broadcast address"},
        // Until the unit's mask is read, only the address itself is checked.
        {"10.77.0.255", ip, unread, ""},
        {"10.77.0.0", ip, unread, ""},
        {"255.255.255.252", mask, CIpAddress(10, 77, 0, 15), "IP would be subnet broadcast"},
        {"255.255.255.252", mask, CIpAddress(10, 77, 0, 12), "IP would be network address"},
        {"255.255.255.0", mask, CIpAddress(10, 77, 0, 255), "IP would be subnet broadcast"},
        {"255.255.255.254", mask, CIpAddress(10, 77, 0, 13), "Mask leaves no host address"},
        {"255.255.255.255", mask, CIpAddress(10, 77, 0, 13), "Mask cannot be 255.255.255.255"},
        {"255.255.255.252", mask, unread, ""},
        // Ordinary pairs pass both ways.
        {"10.0.0.5", ip, CIpAddress(255, 0, 0, 0), ""},
        {"255.0.0.0", mask, CIpAddress(10, 0, 0, 5), ""},
        {"192.168.1.20", ip, CIpAddress(255, 255, 255, 0), ""},
        {"255.255.255.0", mask, CIpAddress(192, 168, 1, 20), ""},
        {"172.16.0.1", ip, CIpAddress(255, 255, 0, 0), ""},
        {"255.255.0.0", mask, CIpAddress(172, 16, 0, 1), ""},
        {"10.77.0.13", ip, CIpAddress(255, 255, 255, 252), ""},
        {"255.255.255.252", mask, CIpAddress(10, 77, 0, 13), ""},
        {"10.77.0.12", ip, CIpAddress(255, 255, 255, 0), ""},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.text + (c.kind == ip ? " with mask " : " for address ") + c.counterpart.ToString());
        EXPECT_EQ(c.error, CDialogAddress::CheckAddress(c.text, c.kind, c.counterpart));
        CIpAddress parsed(1, 2, 3, 4);
        EXPECT_EQ(c.error.empty(), CDialogAddress::ParseAddress(c.text, c.kind, parsed, c.counterpart));
        // The dialog takes the same kind and counterpart and must show the same reason as the
        // static check.
        CDialogAddress& dialog = Open<CDialogAddress>(c.text, c.kind, c.counterpart);
        EXPECT_EQ(c.error, ErrorOf(dialog));
        EXPECT_EQ(c.error.empty(), dialog.GetOkButton()->IsEnabled());
        Key(true, kEscape);
        Key(false, kEscape);
        root.DispatchTick(0.1f);
    }
}

TEST_F(DialogMacAddressTest, AddressDialogHoldsOkForAnyBadAddress)
{
    CDialogAddress& dialog = Open<CDialogAddress>("10.0.0.1", CDialogAddress::KIND_IP_ADDRESS);
    dialog.SetCaption("Enter IP");
    // The caption is shown in upper case.
    EXPECT_EQ("ENTER IP", dialog.GetCaptionBar()->GetText());
    EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());
    Type("0");
    EXPECT_EQ("10.0.0.10", dialog.GetText());
    EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());
    Type("0");
    EXPECT_EQ("", ErrorOf(dialog));
    Type("0");
    EXPECT_EQ("10.0.0.1000", dialog.GetText());
    // At 1000 the last number is out of range and OK is held.
    EXPECT_EQ("Numbers must be 0 to 255", ErrorOf(dialog));
    EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
    Key(true, kBackspace);
    Key(false, kBackspace);
    // One Backspace brings it back to 100, which clears the error and enables OK again.
    EXPECT_EQ("", ErrorOf(dialog));
    EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());
    // A preset that is no address opens with the reason shown.
    CDialogAddress& other = Open<CDialogAddress>("hello", CDialogAddress::KIND_SUBNET_MASK);
    // This second dialog is opened over the first; its preset "hello" already shows the reason
    // when it opens.
    EXPECT_EQ("Invalid address", ErrorOf(other));
    EXPECT_FALSE(other.GetOkButton()->IsEnabled());
}
}  // namespace
