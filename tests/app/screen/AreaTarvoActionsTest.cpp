// Tests of the main screen's operator actions against mirrors fed by hand: every button and property row, its dialog, keys and the exact commands posted.
#include "app/AppTestSupport.h"
#include "gui/GuiTestSupport.h"
#include "app/ProxyFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/screen/AreaTarvo.h"
#include "app/screen/DialogAddress.h"
#include "app/screen/DialogFirmware.h"
#include "app/screen/DialogMacAddress.h"
#include "app/screen/MakerIdentity.h"
#include "engine/BackupSummary.h"
#include "gui/AudioManager.h"
#include "gui/CaptionBar.h"
#include "gui/DialogMessage.h"
#include "gui/DialogUnsigned.h"
#include "gui/Grid.h"
#include "gui/Label.h"
#include "gui/Screen.h"
#include "gui/ViewButton.h"
#include "shared/foundation/Clock.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Util.h"
#include "support/KeyCodes.h"
#include "support/TempDir.h"

#include <boost/filesystem.hpp>
#include <ctime>
#include <fstream>

namespace
{
constexpr std::uint32_t kNoRow = 99;

// One command as posted: the unit's position, the message id and argument 1 as text.
struct TCommand
{
    std::int32_t index;
    TMessageId id;
    std::string value;
    bool operator==(const TCommand& other) const
    {
        return index == other.index && id == other.id && value == other.value;
    }
};

std::ostream& operator<<(std::ostream& out, const TCommand& command)
{
    return out << "{" << command.index << ", " << unsigned(command.id) << ", \"" << command.value << "\"}";
}

TCommand Command(std::int32_t index, TMessageId id, const CArgument& value = CArgument())
{
    return TCommand{index, id, value.ToString()};
}

class AreaTarvoActionsTest : public ProxyFixture
{
protected:
    void SetUp() override
    {
        gSuperuser = 1;
        GiveUnits(3);
        for (std::int32_t i = 0; i < 3; ++i)
        {
            const std::uint8_t n = std::uint8_t(i + 1);
            GiveAddress(i, CIpAddress(10, 0, 0, n, std::uint16_t(4000 + n)));
            Give(i, TMessageId::ccGetVersion, CArgument(CVersion(1, 12, 0)));
            Give(i, TMessageId::GetLabel, CArgument(std::string("Unit ") + char('A' + i)));
            Give(i, TMessageId::ccGetSubnetMask, CArgument(CIpAddress(255, 255, 255, 0)));
            Give(i, TMessageId::ccGetMacAddress, CArgument(CMacAddress(2, 0, 0, 0, 0, n)));
            Give(i, TMessageId::ccGetPcbSerial, CArgument(std::uint32_t(1000 + n)));
        }
        screen.reset(new CAreaTarvo(nullptr, &proxy));
        screen->SetRect(CRect(0, 0, 800, 600));
        sent.clear();
        // A backup file to restore.
        savedData = gDataDirectory;
        gDataDirectory = boost::filesystem::path(data.Path());
        boost::filesystem::create_directories(BackupFile().parent_path());
        std::ofstream(BackupFile().string()) << "<backup />";
        SetRootArea(screen.get());
    }
    void TearDown() override
    {
        SetRootArea(nullptr);
        screen.reset();
        gDataDirectory = savedData;
    }
    static boost::filesystem::path BackupFile() { return gDataDirectory / "Backups" / "backup.xml"; }

    void Give(std::int32_t index, TMessageId id, const CArgument& value)
    {
        Feed(Reply(TModuleId::Vind, id, index, value));
    }

    void Select(const std::vector<std::int32_t>& indexes, std::uint32_t row)
    {
        std::vector<CPrxVind*> units;
        for (std::int32_t index : indexes)
            units.push_back(Units()->GetPrxVind(std::uint32_t(index)));
        screen->GetSelection()->SelectList(units);
        if (row == kNoRow)
            screen->GetPropertiesGrid()->SetSelection(CRect(0, 0, 0, 0));
        else
            screen->GetPropertiesGrid()->SetSelection(CRect(1, std::int32_t(row), 1, 1));
    }

    void Click(CArea* area) { guitest::ClickInto(*screen, *area); }
    void Press(TScreenButton button)
    {
        ASSERT_TRUE(screen->GetButton(button)->IsEnabled()) << button;
        Click(screen->GetButton(button));
    }
    void Key(std::uint32_t key)
    {
        guitest::SendKey(*screen, true, key);
        guitest::SendKey(*screen, false, key);
    }
    // Keys as typed: "\b" Backspace, "\r" Enter, "\x1b" Escape.
    void Type(const std::string& keys)
    {
        for (const char c : keys)
            Key(c == '\r' ? kEnter : c == '\x1b' ? kEscape : c == '\b' ? kBackspace : std::uint32_t(c));
    }
    // Lets the screen close a dialog whose result is set.
    void Tick() { screen->DispatchTick(0.1f); }

    // Every module-90 command posted since the last clear, in order.
    std::vector<TCommand> Commands() const
    {
        std::vector<TCommand> commands;
        for (const CMacro& macro : sent)
        {
            for (unsigned i = 0; i < macro.GetCount(); ++i)
            {
                const CMessage message = macro.GetMessageAt(i);
                if (message.GetModule() == TModuleId::Vind)
                    commands.push_back(TCommand{message.GetIndex1(), message.GetId(), message.GetArgument1().ToString()});
            }
        }
        return commands;
    }

    // A key as SDL sends it, pressed and released, through the loop's one-event function.
    void KeyEvent(SDLKey key)
    {
        HandleEvent(guitest::TypedKeyEvent(true, key));
        HandleEvent(guitest::TypedKeyEvent(false, key));
    }
    // A left click 10 pixels into the area, through the loop's one-event function.
    void ClickEvent(const CArea* area)
    {
        const CPoint point = area->GetScreenPosition() + CPoint(10, 10);
        HandleEvent(guitest::ButtonEvent(true, SDL_BUTTON_LEFT, point.x, point.y));
        HandleEvent(guitest::ButtonEvent(false, SDL_BUTTON_LEFT, point.x, point.y));
    }
    // Opens the selected row's address dialog with Change and types `typed` over its text; the
    // dialog, or null when none opened.
    CDialogAddress* TypeAddress(const std::string& typed)
    {
        ClickEvent(screen->GetButton(BUTTON_CHANGE));
        auto* dialog = dynamic_cast<CDialogAddress*>(screen->GetDialog());
        if (dialog == nullptr)
            return nullptr;
        for (std::size_t i = dialog->GetText().size(); i > 0; --i)
            KeyEvent(SDLK_BACKSPACE);
        for (const char key : typed)
            KeyEvent(SDLKey(key));
        return dialog;
    }
    // The open message dialog, or null.
    CDialogMessage* Message() const { return dynamic_cast<CDialogMessage*>(screen->GetDialog()); }
    // A failure the engine reports with its reason.
    // The engine's report of a failure or a success, as a beep with its text (none when empty).
    void Report(TMessageId beep, const std::string& text)
    {
        CMessage message(TModuleId::Engine, beep);
        if (!text.empty())
            message.SetArgument1(CArgument(text));
        CMacro macro;
        macro.Add(message);
        proxy.Receive(macro);
    }
    void Fail(const std::string& reason) { Report(TMessageId::ccBeepFailure, reason); }
    // The engine's answer about its backup file for the unit at the position, as the unit of that
    // identity posts it.
    void AnswerBackup(std::int32_t index, std::int32_t identity, const std::string& summary)
    {
        CMessage answer(TModuleId::Vind, TMessageId::ccExamineBackup);
        answer.SetIndex1(index);
        answer.SetIndex2(identity);
        answer.SetArgument1(CArgument(summary));
        Feed(answer);
    }
    // Answers every question about the backup file posted since the last clear with the summary,
    // as the engine does, and lets the screen take the answers in.
    void EngineAnswers(const CBackupSummary& summary)
    {
        for (const CMacro& macro : std::vector<CMacro>(sent))
        {
            for (unsigned i = 0; i < macro.GetCount(); ++i)
            {
                const CMessage asked = macro.GetMessageAt(i);
                if (asked.GetId() == TMessageId::ccExamineBackup)
                    AnswerBackup(asked.GetIndex1(), asked.GetIndex2(), summary.ToText());
            }
        }
        Tick();
    }
    static CBackupSummary Backup(const std::string& fingerprint, bool settings)
    {
        CBackupSummary backup;
        backup.fingerprint = fingerprint;
        backup.writtenAt = "2026-12-15 15:57:52";
        backup.hasSettings = settings;
        backup.label = settings ? "Stage 2" : "";
        backup.ip = settings ? "10.77.0.11" : "";
        backup.lists = 3;
        backup.actions = 12;
        backup.tasks = 1290;
        return backup;
    }

    CScopedGlobals globals{MakeDate(2026, 12, 14), MakeTime(23, 45, 10)};
    widgettest::CRecordingSounds sounds;
    CTempDir data;
    boost::filesystem::path savedData;
    std::unique_ptr<CAreaTarvo> screen;
};

// Each action: who is selected, which row, which button, what is typed, and what is posted.
TEST_F(AreaTarvoActionsTest, EveryActionPostsExactlyItsCommands)
{
    const std::string kFingerprint = "2321 1765814272000000000 4f1d";
    const CArgument none;
    const CTime pcTime = MakeTime(23, 45, 10);
    const CDate pcDate = MakeDate(2026, 12, 14);
    struct TCase
    {
        const char* name;
        std::vector<std::int32_t> selected;
        std::uint32_t row;
        TScreenButton button;
        std::string keys;
        std::vector<TCommand> expected;
    };
    const TCase cases[] = {
        {"label", {1}, PROPERTY_LABEL, BUTTON_CHANGE, "\b\bStage left\r",
            {Command(1, TMessageId::SetLabel, CArgument(std::string("UnitStage left")))}},
        {"IP address", {0}, PROPERTY_IP_ADDRESS, BUTTON_CHANGE, "\b\b\b\b\b\b\b\b192.168.1.20\r",
            {Command(0, TMessageId::ccSetIpAddress, CArgument(CIpAddress(192, 168, 1, 20)))}},
        {"IP hello", {0}, PROPERTY_IP_ADDRESS, BUTTON_CHANGE, "\b\b\b\b\b\b\b\bhello\r\x1b", {}},
        {"IP 1..2.3", {0}, PROPERTY_IP_ADDRESS, BUTTON_CHANGE, "\b\b\b\b\b\b\b\b1..2.3\r\x1b", {}},
        {"IP 300.1.1.1", {0}, PROPERTY_IP_ADDRESS, BUTTON_CHANGE, "\b\b\b\b\b\b\b\b300.1.1.1\r\x1b", {}},
        {"IP 192.168.1", {0}, PROPERTY_IP_ADDRESS, BUTTON_CHANGE, "\b\b\b\b\b\b\b\b192.168.1\r\x1b", {}},
        {"IP cancelled", {0}, PROPERTY_IP_ADDRESS, BUTTON_CHANGE, "\b1\x1b", {}},
        {"subnet mask", {2}, PROPERTY_SUBNET_MASK, BUTTON_CHANGE, "\b128\r",
            {Command(2, TMessageId::ccSetSubnetMask, CArgument(CIpAddress(255, 255, 255, 128)))}},
        {"MAC address", {0}, PROPERTY_MAC_ADDRESS, BUTTON_CHANGE, "\b\b1f\r",
            {Command(0, TMessageId::ccSetMacAddress, CArgument(CMacAddress(2, 0, 0, 0, 0, 0x1F)))}},
        {"MAC five fields", {0}, PROPERTY_MAC_ADDRESS, BUTTON_CHANGE, "\b\b\b\r\x1b", {}},
        {"MAC 123 field", {0}, PROPERTY_MAC_ADDRESS, BUTTON_CHANGE, "\b\b\b\b\b123:1\r\x1b", {}},
        {"serial", {1}, PROPERTY_PCB_SERIAL, BUTTON_CHANGE, "\x1b", {}},
        {"serial typed", {1}, PROPERTY_PCB_SERIAL, BUTTON_CHANGE, "004711\r",
            {Command(1, TMessageId::ccSetPcbSerial, CArgument(std::uint32_t(4711)))}},
        {"date row", {1}, PROPERTY_DATE, BUTTON_CHANGE, "", {Command(1, TMessageId::ccSetDate, CArgument(pcDate))}},
        {"time row", {2}, PROPERTY_TIME, BUTTON_CHANGE, "", {Command(2, TMessageId::ccSetTime, CArgument(pcTime))}},
        {"date and time two", {0, 2}, PROPERTY_DATE, BUTTON_SET_DATE_TIME, "",
            {Command(0, TMessageId::ccSetTime, CArgument(pcTime)), Command(0, TMessageId::ccSetDate, CArgument(pcDate)),
                Command(2, TMessageId::ccSetTime, CArgument(pcTime)), Command(2, TMessageId::ccSetDate, CArgument(pcDate))}},
        {"blink two", {2, 0}, kNoRow, BUTTON_BLINK, "",
            {Command(2, TMessageId::ccBlink, none), Command(0, TMessageId::ccBlink, none)}},
        {"backup", {1}, kNoRow, BUTTON_BACKUP, "", {Command(1, TMessageId::ccBackup, none)}},
        {"restore", {1}, kNoRow, BUTTON_RESTORE, "\r",
            {Command(1, TMessageId::ccExamineBackup, none), Command(1, TMessageId::ccRestore, CArgument(kFingerprint))}},
        {"restore cancelled", {1}, kNoRow, BUTTON_RESTORE, "\x1b", {Command(1, TMessageId::ccExamineBackup, none)}},
        {"toggle OEM two", {0, 1}, kNoRow, BUTTON_TOGGLE_OEM, "",
            {Command(0, TMessageId::ccToggleOem, none), Command(1, TMessageId::ccToggleOem, none)}},
        {"factory defaults two", {1, 2}, kNoRow, BUTTON_FACTORY_DEFAULTS, "\r",
            {Command(1, TMessageId::ccFactoryDefaults, none)}},
        {"factory defaults cancelled", {1, 2}, kNoRow, BUTTON_FACTORY_DEFAULTS, "\x1b", {}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Select(c.selected, c.row);
        sent.clear();
        Press(c.button);
        EngineAnswers(Backup(kFingerprint, true));
        Type(c.keys);
        Tick();
        EXPECT_EQ(nullptr, screen->GetDialog());
        EXPECT_EQ(c.expected, Commands());
    }
}

// An address that would take the unit off the network: Enter is refused, the dialog
// stays open with the reason, and nothing reaches the unit.
TEST_F(AreaTarvoActionsTest, AddressesThatWouldLoseTheUnitAreNeitherConfirmedNorSent)
{
    struct TCase
    {
        std::uint32_t row;
        std::string text;
    };
    const TCase cases[] = {
        {PROPERTY_IP_ADDRESS, "0.0.0.0"},
        {PROPERTY_IP_ADDRESS, "255.255.255.255"},
        {PROPERTY_IP_ADDRESS, "224.0.0.1"},
        {PROPERTY_IP_ADDRESS, "127.0.0.1"},
        {PROPERTY_IP_ADDRESS, "0001.2.3.4"},
        {PROPERTY_SUBNET_MASK, "255.0.255.0"},
        {PROPERTY_SUBNET_MASK, "255.255.255.255"},
        {PROPERTY_SUBNET_MASK, "0.0.0.0"},
        {PROPERTY_MAC_ADDRESS, "FF:FF:FF:FF:FF:FF"},
        {PROPERTY_MAC_ADDRESS, "01:00:5e:00:00:01"},
        {PROPERTY_MAC_ADDRESS, "00:00:00:00:00:00"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        Select({0}, c.row);
        Press(BUTTON_CHANGE);
        auto* dialog = dynamic_cast<CDialogString*>(screen->GetDialog());
        ASSERT_NE(nullptr, dialog);
        sent.clear();
        Type(std::string(dialog->GetText().size(), '\b') + c.text + "\r");
        Tick();
        ASSERT_EQ(dialog, screen->GetDialog());
        EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
        EXPECT_TRUE(dialog->GetErrorLabel()->IsVisible());
        Type("\x1b");
        Tick();
        EXPECT_EQ(nullptr, screen->GetDialog());
        EXPECT_TRUE(Commands().empty());
    }
}

// Unit 10.77.0.12 with mask 255.255.255.0, changed with the keys SDL sends: its subnet's
// broadcast and network addresses are refused in the IP dialog, and so is a mask that would make
// its address one of them; ordinary values are sent.
TEST_F(AreaTarvoActionsTest, TheUnitsOwnSubnetBroadcastAndNetworkAddressAreNeverSent)
{
    GiveAddress(0, CIpAddress(10, 77, 0, 12, 4001));
    struct TCase
    {
        std::uint32_t row;
        std::string typed;
        std::string error;  // empty: sent
    };
    const TCase cases[] = {
        {PROPERTY_IP_ADDRESS, "10.77.0.255", "Subnet broadcast address"},
        {PROPERTY_IP_ADDRESS, "10.77.0.0", "Network address"},
        {PROPERTY_SUBNET_MASK, "255.255.255.252", "IP would be network address"},
        {PROPERTY_SUBNET_MASK, "255.255.255.254", "Mask leaves no host address"},
        {PROPERTY_IP_ADDRESS, "10.77.0.13", ""},
        {PROPERTY_SUBNET_MASK, "255.255.255.248", ""},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.typed);
        Select({0}, c.row);
        sent.clear();
        auto* dialog = TypeAddress(c.typed);
        ASSERT_NE(nullptr, dialog);
        KeyEvent(SDLK_RETURN);
        Tick();
        if (c.error.empty())
        {
            EXPECT_EQ(nullptr, screen->GetDialog());
            const TMessageId id = c.row == PROPERTY_IP_ADDRESS ? TMessageId::ccSetIpAddress : TMessageId::ccSetSubnetMask;
            CIpAddress value;
            ASSERT_TRUE(CDialogAddress::ParseAddress(c.typed, CDialogAddress::KIND_IP_ADDRESS, value)
                || CDialogAddress::ParseAddress(c.typed, CDialogAddress::KIND_SUBNET_MASK, value));
            EXPECT_EQ((std::vector<TCommand>{Command(0, id, CArgument(value))}), Commands());
            continue;
        }
        ASSERT_EQ(dialog, screen->GetDialog());
        EXPECT_EQ(c.error, dialog->GetErrorLabel()->GetText());
        EXPECT_TRUE(dialog->GetErrorLabel()->IsVisible());
        EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
        KeyEvent(SDLK_ESCAPE);
        Tick();
        EXPECT_EQ(nullptr, screen->GetDialog());
        EXPECT_TRUE(Commands().empty());
    }
}

// Unit 10.77.0.11: one mask read from it, another sent and not read back. The IP dialog refuses
// an address that either makes its subnet's broadcast address, from the moment the mask is sent
// until the unit's own value reads back while the dialog is open; then it follows that value.
TEST_F(AreaTarvoActionsTest, TheIpDialogChecksTheMaskReadAndTheMaskSent)
{
    struct TCase
    {
        CIpAddress read;
        CIpAddress sent;
        std::string whileSent;  // the error while the sent mask is on its way
        std::string readBack;   // the error once it has read back
    };
    const TCase cases[] = {
        {CIpAddress(255, 255, 254, 0), CIpAddress(255, 255, 255, 0), "Subnet broadcast address", "Subnet broadcast address"},
        {CIpAddress(255, 255, 255, 0), CIpAddress(255, 255, 254, 0), "Subnet broadcast address", ""},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.read.ToString() + " then " + c.sent.ToString());
        GiveAddress(0, CIpAddress(10, 77, 0, 11, 4001));
        Give(0, TMessageId::ccGetSubnetMask, CArgument(c.read));
        Select({0}, PROPERTY_SUBNET_MASK);
        ASSERT_NE(nullptr, TypeAddress(c.sent.ToString()));
        KeyEvent(SDLK_RETURN);
        Tick();
        ASSERT_EQ((std::vector<TCommand>{Command(0, TMessageId::ccSetSubnetMask, CArgument(c.sent))}), Commands());
        sent.clear();

        Select({0}, PROPERTY_IP_ADDRESS);
        auto* dialog = TypeAddress("10.77.0.255");
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(c.whileSent, dialog->GetErrorLabel()->GetText());
        EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
        KeyEvent(SDLK_RETURN);
        Tick();
        ASSERT_EQ(dialog, screen->GetDialog());

        Give(0, TMessageId::ccGetSubnetMask, CArgument(c.sent));
        EXPECT_EQ(c.readBack.empty(), dialog->GetOkButton()->IsEnabled());
        EXPECT_EQ(!c.readBack.empty(), dialog->GetErrorLabel()->IsVisible());
        KeyEvent(SDLK_RETURN);
        Tick();
        if (c.readBack.empty())
        {
            EXPECT_EQ(nullptr, screen->GetDialog());
            EXPECT_EQ((std::vector<TCommand>{Command(0, TMessageId::ccSetIpAddress, CArgument(CIpAddress(10, 77, 0, 255)))}),
                Commands());
            continue;
        }
        EXPECT_EQ(c.readBack, dialog->GetErrorLabel()->GetText());
        KeyEvent(SDLK_ESCAPE);
        Tick();
        EXPECT_TRUE(Commands().empty());
    }
}

// The address of another listed unit, held or sent to it, is refused with its name, also when
// the other unit takes it while the dialog is open; the unit's own address is not.
TEST_F(AreaTarvoActionsTest, TheIpDialogRefusesAnotherListedUnitsAddress)
{
    Give(1, TMessageId::GetLabel, CArgument(std::string()));
    screen->GetPrxVindManager()->GetPrxVind(2)->SetIpAddress(CIpAddress(10, 0, 0, 9));
    struct TCase
    {
        std::string typed;
        std::string error;  // empty: sent
    };
    const TCase cases[] = {
        {"10.0.0.2", "10.0.0.2 is another unit's address"},
        {"10.0.0.3", "10.0.0.3 is Unit C's address"},
        {"10.0.0.9", "10.0.0.9 is Unit C's address"},
        {"10.0.0.1", ""},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.typed);
        Select({0}, PROPERTY_IP_ADDRESS);
        sent.clear();
        auto* dialog = TypeAddress(c.typed);
        ASSERT_NE(nullptr, dialog);
        KeyEvent(SDLK_RETURN);
        Tick();
        if (c.error.empty())
        {
            EXPECT_EQ(nullptr, screen->GetDialog());
            EXPECT_EQ((std::vector<TCommand>{Command(0, TMessageId::ccSetIpAddress, CArgument(CIpAddress(10, 0, 0, 1)))}),
                Commands());
            continue;
        }
        ASSERT_EQ(dialog, screen->GetDialog());
        EXPECT_EQ(c.error, dialog->GetErrorLabel()->GetText());
        EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
        KeyEvent(SDLK_ESCAPE);
        Tick();
        EXPECT_TRUE(Commands().empty());
    }

    // Unit B answers from the address typed while the dialog is open.
    Select({0}, PROPERTY_IP_ADDRESS);
    auto* dialog = TypeAddress("10.0.0.7");
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());
    GiveAddress(1, CIpAddress(10, 0, 0, 7, 4002));
    EXPECT_EQ("10.0.0.7 is another unit's address", dialog->GetErrorLabel()->GetText());
    EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
}

TEST_F(AreaTarvoActionsTest, ChangeOpensTheRowsDialogWithCaptionAndPreset)
{
    Give(1, TMessageId::ccGetPcbSerial, CArgument(std::uint32_t(1)));
    struct TCase
    {
        std::int32_t unit;
        std::uint32_t row;
        std::string caption;
        std::string preset;
    };
    const TCase cases[] = {
        {0, PROPERTY_MAC_ADDRESS, "EDIT MAC ADDRESS", "02:00:00:00:00:01"},
        {0, PROPERTY_PCB_SERIAL, "ENTER PCB SERIAL NUMBER", "1001"},
        {1, PROPERTY_PCB_SERIAL, "ENTER PCB SERIAL NUMBER", std::to_string(MakerIdentity::kSerialDefault)},
        {2, PROPERTY_IP_ADDRESS, "ENTER IP", "10.0.0.3"},
        {2, PROPERTY_SUBNET_MASK, "ENTER SUBNET MASK", "255.255.255.0"},
        {2, PROPERTY_LABEL, "ENTER LABEL", "Unit C"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.caption);
        Select({c.unit}, c.row);
        Press(BUTTON_CHANGE);
        CArea* dialog = screen->GetDialog();
        ASSERT_NE(nullptr, dialog);
        if (auto* serial = dynamic_cast<CDialogUnsigned*>(dialog))
        {
            EXPECT_EQ(c.preset, std::to_string(serial->GetValue()));
            EXPECT_EQ(MakerIdentity::kSerialFirst, serial->GetMin());
            EXPECT_EQ(MakerIdentity::kSerialLast, serial->GetMax());
        }
        else
        {
            auto* text = dynamic_cast<CDialogString*>(dialog);
            ASSERT_NE(nullptr, text);
            EXPECT_EQ(c.preset, text->GetText());
            EXPECT_EQ(c.row == PROPERTY_LABEL, dynamic_cast<CDialogAddress*>(dialog) == nullptr &&
                dynamic_cast<CDialogMacAddress*>(dialog) == nullptr);
        }
        // The screen's buttons cannot be used meanwhile; Escape leaves.
        Key(kEscape);
        Tick();
        EXPECT_EQ(nullptr, screen->GetDialog());
    }
    EXPECT_TRUE(Commands().empty());
}

TEST_F(AreaTarvoActionsTest, FactoryDefaultsNamesAndResetsExactlyTheConfirmedUnit)
{
    Select({2, 0}, kNoRow);
    Press(BUTTON_FACTORY_DEFAULTS);
    auto* dialog = dynamic_cast<CDialogMessage*>(screen->GetDialog());
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("All user data will be lost.", dialog->GetMessageLabel()->GetText());
    EXPECT_EQ("Reset Unit C (10.0.0.3)? Are you sure?", dialog->GetLinkLabel()->GetText());
    EXPECT_EQ(CColour8(255, 255, 0, 255), dialog->GetForeground());
    EXPECT_TRUE(dialog->GetCancelButton()->IsVisible());

    // While it is open the selection changes order: the confirmed unit C is
    // reset, not the unit now first in the selection.
    screen->GetSelection()->SelectList({Units()->GetPrxVind(0), Units()->GetPrxVind(2)});
    sent.clear();
    Type("\r");
    Tick();
    EXPECT_EQ((std::vector<TCommand>{Command(2, TMessageId::ccFactoryDefaults)}), Commands());

    // A named unit that left the selection is not reset; the refusal is heard.
    Select({1, 2}, kNoRow);
    Press(BUTTON_FACTORY_DEFAULTS);
    screen->GetSelection()->SelectList({Units()->GetPrxVind(2)});
    sent.clear();
    sounds.played.clear();
    Type("\r");
    Tick();
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(1, std::count(sounds.played.begin(), sounds.played.end(), "negative"));
}

// Restore asks the engine what its backup file holds and opens the confirmation with that; OK
// names the confirmed file by its fingerprint. An answer no question of this unit waits for opens
// nothing; one that comes while a dialog is open waits for it to close.
TEST_F(AreaTarvoActionsTest, RestoreConfirmsWhatTheEngineFoundAndNamesExactlyThatFile)
{
    const std::string first = "2321 1765812646000000000 9a0c";
    const std::string second = "4410 1765812672000000000 77e1";
    Select({2}, kNoRow);
    ClickEvent(screen->GetButton(BUTTON_RESTORE));
    Tick();
    EXPECT_EQ(nullptr, screen->GetDialog());
    EXPECT_EQ((std::vector<TCommand>{Command(2, TMessageId::ccExamineBackup)}), Commands());

    // An answer for another unit opens nothing.
    AnswerBackup(1, 2, Backup(second, true).ToText());
    Tick();
    EXPECT_EQ(nullptr, screen->GetDialog());
    // The answer comes once the file was read: the unit may stand elsewhere by then (position 0
    // here), and its identity finds it.
    AnswerBackup(0, 3, Backup(first, true).ToText());
    Tick();
    CDialogMessage* dialog = Message();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("RESTORE", dialog->GetCaptionBar()->GetText());
    EXPECT_EQ("Overwrite Unit C (10.0.0.3) with the backup of Stage 2 (10.77.0.11), written 2026-12-15 15:57:52? "
              "The backup holds 3 lists, 12 actions and 1,290 tasks.",
        dialog->GetMessageLabel()->GetText());
    EXPECT_EQ("Its label, memories, duplicate flag and all its action lists will be overwritten.",
        dialog->GetLinkLabel()->GetText());
    EXPECT_TRUE(dialog->GetCancelButton()->IsVisible());

    // The file is replaced while the confirmation is open and the engine answers again: the
    // confirmation stays, and OK names the file it showed.
    AnswerBackup(2, 3, Backup(second, true).ToText());
    Tick();
    EXPECT_EQ(dialog, Message());
    sent.clear();
    ClickEvent(dialog->GetOkButton());
    Tick();
    EXPECT_EQ(nullptr, screen->GetDialog());
    EXPECT_EQ((std::vector<TCommand>{Command(2, TMessageId::ccRestore, CArgument(first))}), Commands());

    // A file without settings: its lists alone are overwritten. A label in it that no command
    // carries whole is named before OK, not once the lists are cleared. An answer that comes while
    // another dialog is open waits for it; Escape sends nothing.
    sent.clear();
    Select({1}, kNoRow);
    ClickEvent(screen->GetButton(BUTTON_RESTORE));
    Fail("Upgrade failed: the unit did not answer\nUnit A (10.0.0.1)");
    Tick();
    ASSERT_NE(nullptr, Message());
    EXPECT_EQ("Upgrade failed: the unit did not answer", Message()->GetMessageLabel()->GetText());
    CBackupSummary uncarried = Backup(second, false);
    uncarried.uncarried = "1 action label is longer than a command can carry (list 1, action 1)";
    AnswerBackup(1, 2, uncarried.ToText());
    Tick();
    KeyEvent(SDLK_RETURN);
    Tick();
    ASSERT_NE(nullptr, Message());
    EXPECT_EQ("Overwrite Unit B (10.0.0.2) with a backup without settings, written 2026-12-15 15:57:52? "
              "The backup holds 3 lists, 12 actions and 1,290 tasks. The restore will be incomplete: 1 action "
              "label is longer than a command can carry (list 1, action 1); the unit will hold these values cut "
              "short.",
        Message()->GetMessageLabel()->GetText());
    EXPECT_EQ("All its action lists will be overwritten; its label, memories and duplicate flag stay as they are.",
        Message()->GetLinkLabel()->GetText());
    KeyEvent(SDLK_ESCAPE);
    Tick();
    EXPECT_EQ(nullptr, screen->GetDialog());
    EXPECT_EQ((std::vector<TCommand>{Command(1, TMessageId::ccExamineBackup)}), Commands());

    // An answer that does not read is refused with the unit's name; nothing is sent.
    sent.clear();
    sounds.played.clear();
    ClickEvent(screen->GetButton(BUTTON_RESTORE));
    AnswerBackup(1, 2, "8:not this");
    Tick();
    ASSERT_NE(nullptr, Message());
    EXPECT_EQ("Restore refused: the engine's account of the backup file does not read",
        Message()->GetMessageLabel()->GetText());
    EXPECT_EQ("Unit B (10.0.0.2)", Message()->GetLinkLabel()->GetText());
    EXPECT_EQ(1, std::count(sounds.played.begin(), sounds.played.end(), "negative"));
    KeyEvent(SDLK_RETURN);
    Tick();

    // Unit C comes into the list, is selected and its Restore pressed.
    const auto pressRestoreOfUnitC = [&]() {
        proxy.Receive(ListOf({1, 2, 3}));
        GiveAddress(2, CIpAddress(10, 0, 0, 3, 4003));
        Give(2, TMessageId::ccGetVersion, CArgument(CVersion(1, 12, 0)));
        Give(2, TMessageId::GetLabel, CArgument(std::string("Unit C")));
        Select({2}, kNoRow);
        ClickEvent(screen->GetButton(BUTTON_RESTORE));
    };
    // The engine refuses the question (it names the unit), or gives no answer in time (the screen
    // says so): nothing waits any more, so neither a late answer nor the unit leaving the list
    // shows anything.
    for (bool refused : {true, false})
    {
        SCOPED_TRACE(refused);
        pressRestoreOfUnitC();
        if (refused)
        {
            Fail("Restore refused: there is no backup file\nUnit C (10.0.0.3)");
            Tick();
            ASSERT_NE(nullptr, Message());
            EXPECT_EQ("Restore refused: there is no backup file", Message()->GetMessageLabel()->GetText());
            KeyEvent(SDLK_RETURN);
            Tick();
        }
        else
        {
            screen->DispatchTick(CAreaTarvo::kAnswerWaitSeconds / 2);
            screen->DispatchTick(CAreaTarvo::kAnswerWaitSeconds / 2 + 1.0f);
            Tick();
            ASSERT_NE(nullptr, Message());
            EXPECT_EQ("Nothing sent: the engine did not say in time what the backup file holds",
                Message()->GetMessageLabel()->GetText());
            EXPECT_EQ("Unit C (10.0.0.3)", Message()->GetLinkLabel()->GetText());
            KeyEvent(SDLK_RETURN);
            Tick();
        }
        AnswerBackup(2, 3, Backup(first, true).ToText());
        proxy.Receive(ListOf({1, 2}));
        Tick();
        EXPECT_EQ(nullptr, screen->GetDialog());
    }

    // The unit leaves before its answer came, or after it came but before the confirmation could
    // open: the screen says so, and nothing opens when an answer comes later.
    for (bool answered : {false, true})
    {
        SCOPED_TRACE(answered);
        pressRestoreOfUnitC();
        if (answered)
            AnswerBackup(2, 3, Backup(first, true).ToText());
        proxy.Receive(ListOf({1, 2}));
        Tick();
        ASSERT_NE(nullptr, Message());
        EXPECT_EQ("Nothing sent: Unit C (10.0.0.3) has left the list", Message()->GetMessageLabel()->GetText());
        KeyEvent(SDLK_RETURN);
        Tick();
        EXPECT_EQ(nullptr, screen->GetDialog());
    }

    // The named unit leaves while the confirmation is open: nothing is sent, and the screen says so.
    Select({1}, kNoRow);
    ClickEvent(screen->GetButton(BUTTON_RESTORE));
    AnswerBackup(1, 2, Backup(first, true).ToText());
    Tick();
    ASSERT_NE(nullptr, Message());
    sent.clear();
    screen->GetSelection()->Clear();
    KeyEvent(SDLK_RETURN);
    Tick();
    EXPECT_TRUE(Commands().empty());
    ASSERT_NE(nullptr, Message());
    EXPECT_EQ("Nothing sent: Unit B (10.0.0.2) has left the list", Message()->GetMessageLabel()->GetText());
}

// A failure or a success the engine reports with a text opens the message dialog with it; all wait
// in one queue and show one at a time, a repeat of a waiting one only once; an open dialog is never
// replaced. A success without a text is the sound alone.
TEST_F(AreaTarvoActionsTest, EngineReportsShowOneAtATimeWithTheirText)
{
    Select({1}, PROPERTY_LABEL);
    Press(BUTTON_CHANGE);
    CArea* labelDialog = screen->GetDialog();
    ASSERT_NE(nullptr, labelDialog);
    std::vector<std::string> beeps;
    proxy.SetSoundPlayer([&beeps](const std::string& name) { beeps.push_back(name); });
    Fail("Backup failed: the disk is full\n/home/op/Backups/backup.xml");
    Report(TMessageId::ccBeepSuccess, "");
    Report(TMessageId::ccBeepSuccess, "Restore complete: checked all 6 lists, 36 actions and "
                                      "216 tasks\nStage 2 (10.77.0.11)");
    Fail("Upgrade refused: the file is empty\n/data/Firmware/User/empty.bin");
    Fail("Backup failed: the disk is full\n/home/op/Backups/backup.xml");
    EXPECT_EQ((std::vector<std::string>{"failure", "success", "success", "failure", "failure"}), beeps);
    proxy.SetSoundPlayer(nullptr);
    Tick();
    EXPECT_EQ(labelDialog, screen->GetDialog());
    KeyEvent(SDLK_ESCAPE);
    Tick();

    struct TShown
    {
        std::string caption;
        std::string message;
        std::string detail;
        bool warning;
    };
    const TShown shown[] = {
        {"FAILED", "Backup failed: the disk is full", "/home/op/Backups/backup.xml", true},
        {"DONE", "Restore complete: checked all 6 lists, 36 actions and 216 tasks", "Stage 2 (10.77.0.11)", false},
        {"REFUSED", "Upgrade refused: the file is empty", "/data/Firmware/User/empty.bin", true},
    };
    for (const TShown& expected : shown)
    {
        CDialogMessage* dialog = Message();
        ASSERT_NE(nullptr, dialog) << expected.message;
        EXPECT_EQ(expected.caption, dialog->GetCaptionBar()->GetText());
        EXPECT_EQ(expected.message, dialog->GetMessageLabel()->GetText());
        EXPECT_EQ(expected.detail, dialog->GetLinkLabel()->GetText());
        EXPECT_EQ(expected.warning, dialog->GetForeground() == CPropertiesModel::kOrange);
        EXPECT_FALSE(dialog->GetCancelButton()->IsVisible());
        ClickEvent(dialog->GetOkButton());
        Tick();
    }
    EXPECT_EQ(nullptr, screen->GetDialog());
    EXPECT_TRUE(Commands().empty());

}

// A path under a long home folder loses the middle of its folders, never its file name.
TEST_F(AreaTarvoActionsTest, AFailuresLongPathKeepsItsFileName)
{
    const std::string home = "/home/" + std::string(140, 'o') + "/Documents/Tarvo";
    struct TCase
    {
        std::string detail;
        std::string start;
        std::string end;
    };
    const TCase cases[] = {
        {home + "/Backups/backup.xml", "/home/oooo", "/Backups/backup.xml"},
        {home + "/Firmware/User/kalvind-1.12-release-candidate.bin", "/home/o", "/kalvind-1.12-release-candidate.bin"},
        {"/data/Firmware/User/empty.bin", "/data/Firmware/User/empty.bin", ""},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.detail);
        Fail("Backup failed: the disk is full\n" + c.detail);
        Tick();
        ASSERT_NE(nullptr, Message());
        const std::string shown = Message()->GetLinkLabel()->GetText();
        EXPECT_LE(shown.size(), CAreaTarvo::kShownDetailBytes);
        EXPECT_EQ(0u, shown.find(c.start)) << shown;
        EXPECT_EQ(shown.size() - c.end.size(), shown.rfind(c.end)) << shown;
        ClickEvent(Message()->GetOkButton());
        Tick();
    }
}

TEST_F(AreaTarvoActionsTest, AMirrorWithoutItsUnitsIdentitySendsNothingAndRefuses)
{
    // A fourth unit joined without an identity listed for it.
    proxy.Receive(ListOf({1, 2, 3, 0}));
    ASSERT_FALSE(Units()->GetPrxVind(3)->HasIdentity());
    Select({3, 1}, kNoRow);
    sent.clear();
    sounds.played.clear();
    Press(BUTTON_SET_DATE_TIME);
    EXPECT_EQ((std::vector<TCommand>{Command(1, TMessageId::ccSetTime, CArgument(MakeTime(23, 45, 10))),
                  Command(1, TMessageId::ccSetDate, CArgument(MakeDate(2026, 12, 14)))}),
        Commands());
    EXPECT_EQ(1, std::count(sounds.played.begin(), sounds.played.end(), "negative"));
}

// Blink and Toggle OEM are enabled by the first selected unit's firmware and reach only the
// selected units above 1.09; leaving one out is refused, as is a press on the disabled button.
// Units 0 and 3 have 1.12, units 1 and 2 1.05.
TEST_F(AreaTarvoActionsTest, FirmwareCommandsReachOnlyTheSelectedUnitsThatCanTakeThem)
{
    GiveUnits(4);
    GiveAddress(3, CIpAddress(10, 0, 0, 4, 4004));
    Give(3, TMessageId::ccGetVersion, CArgument(CVersion(1, 12, 0)));
    Give(1, TMessageId::ccGetVersion, CArgument(CVersion(1, 5, 0)));
    Give(2, TMessageId::ccGetVersion, CArgument(CVersion(1, 5, 0)));
    struct TCase
    {
        const char* name;
        std::vector<std::int32_t> selected;
        bool enabled;
        std::vector<std::int32_t> reached;
        int refusals;
    };
    const TCase cases[] = {
        {"old first", {1, 0}, false, {}, 1},
        {"old second", {0, 1}, true, {0}, 1},
        {"all new", {3, 0}, true, {3, 0}, 0},
        {"all old", {1, 2}, false, {}, 1},
    };
    for (const TCase& c : cases)
    {
        for (const auto& button : {std::make_pair(BUTTON_BLINK, TMessageId::ccBlink),
                 std::make_pair(BUTTON_TOGGLE_OEM, TMessageId::ccToggleOem)})
        {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(unsigned(button.second)));
            Select(c.selected, kNoRow);
            EXPECT_EQ(c.enabled, screen->GetButton(button.first)->IsEnabled());
            sent.clear();
            sounds.played.clear();
            Click(screen->GetButton(button.first));
            std::vector<TCommand> expected;
            for (std::int32_t index : c.reached)
                expected.push_back(Command(index, button.second));
            EXPECT_EQ(expected, Commands());
            EXPECT_EQ(c.refusals, std::count(sounds.played.begin(), sounds.played.end(), "negative"));
        }
    }
}

TEST_F(AreaTarvoActionsTest, ReceiversAreReadWhenTheDialogCloses)
{
    Select({1}, PROPERTY_LABEL);
    Press(BUTTON_CHANGE);
    // The selection empties while the dialog is open: nothing is sent, and the screen says so.
    screen->GetSelection()->Clear();
    sent.clear();
    sounds.played.clear();
    Type("x\r");
    Tick();
    EXPECT_TRUE(Commands().empty());
    ASSERT_NE(nullptr, Message());
    EXPECT_EQ("Nothing sent: Unit B (10.0.0.2) has left the list", Message()->GetMessageLabel()->GetText());
    KeyEvent(SDLK_RETURN);
    Tick();
    EXPECT_EQ(nullptr, screen->GetDialog());
    // The buttons follow the selection again.
    EXPECT_FALSE(screen->GetButton(BUTTON_CHANGE)->IsEnabled());
}

TEST_F(AreaTarvoActionsTest, UpgradeSendsTheChosenFirmwarePath)
{
    Feed(Reply(TModuleId::FirmwareManager, TMessageId::GetCount, -1, CArgument(std::uint32_t(1))));
    Feed(Reply(TModuleId::Firmware, TMessageId::GetLabel, 0, CArgument(std::string("/data/Firmware/User/k-1.13.bin"))));
    Select({0}, kNoRow);
    sent.clear();
    Press(BUTTON_UPGRADE_FIRMWARE);
    auto* dialog = dynamic_cast<CDialogFirmware*>(screen->GetDialog());
    ASSERT_NE(nullptr, dialog);
    CGrid* grid = dialog->GetGrid();
    const CRect cell = grid->CellRect(0, 0);
    const CPoint point = grid->GetScreenPosition() + CPoint(cell.GetX() + 20, cell.GetY() + 10);
    bool handled = false;
    screen->MouseDown(point, MOUSE_LEFT, handled);
    screen->MouseUp(point);
    Type("\r");
    Tick();
    EXPECT_EQ((std::vector<TCommand>{Command(0, TMessageId::ccUpgradeFirmware,
                  CArgument(std::string("/data/Firmware/User/k-1.13.bin")))}),
        Commands());
}
}  // namespace
