// The main screen's actions end to end: synthetic clicks and keys on the screen of an in-process application whose real engine talks to fake units on loopback.
#include "app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/filesystem.hpp>

#include "app/Application.h"
#include "app/proxy/Proxy.h"
#include "app/proxy/PrxFirmware.h"
#include "app/proxy/PrxFirmwareManager.h"
#include "app/proxy/PrxVind.h"
#include "app/proxy/PrxVindManager.h"
#include "app/screen/AreaTarvo.h"
#include "app/screen/DialogFirmware.h"
#include "engine/EngineSettings.h"
#include "gui/AudioManager.h"
#include "gui/DialogMessage.h"
#include "gui/Grid.h"
#include "gui/Label.h"
#include "gui/ViewButton.h"
#include "shared/foundation/Globals.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "tools/fakeunit/FakeUnitHost.h"

namespace
{
constexpr std::uint32_t kNoRow = 99;

class AreaTarvoActionsThreadedTest : public ::testing::Test
{
protected:
    // mHomeDir is declared before mHome and members are built in declaration order, so the
    // temporary directory exists before HOME is pointed at it. The current gAudioManager is kept
    // here so TearDown can restore it.
    AreaTarvoActionsThreadedTest() : mHome("HOME", mHomeDir.Path()), mSavedAudio(gAudioManager), mAudio(false) {}

    void SetUp() override
    {
        // Two fake units, indices 0 and 1, each reporting version 1.12.0 and labelled Left and
        // Right. The tests rely on these labels, for example "slablLeft" after a restore and
        // "Right" in the Restore confirmation.
        for (unsigned i = 0; i < 2; ++i)
        {
            CFakeUnitState state = CFakeUnitState::MakeDefault(i + 1, kFirstUnit + i);
            state.firmwareVersion = {{1, 12, 0}};
            state.label = i == 0 ? "Left" : "Right";
            // AddUnit reports failure with a negative result, and the host's last error is printed
            // with it.
            ASSERT_GE(mHost.AddUnit(state), 0) << mHost.GetLastError();
        }
        // Port 0 lets the system choose a free port. The discovery target is then built from the
        // port the host actually bound.
        ASSERT_TRUE(mHost.Start("127.0.0.1", 0)) << mHost.GetLastError();
        mSettings.discoveryTarget = CIpAddress(kDiscoveryAddress, mHost.GetDiscoveryPort());
        gAudioManager = &mAudio;
        // Every sound the screen plays is recorded by name in mPlayed, which is how the tests
        // check for the "failure" sound.
        mAudio.SetPlayListener([this](const std::string& name) { mPlayed.push_back(name); });

        // gSuperuser is process-wide state. It is saved here and restored in TearDown, and it is
        // set before the application is built.
        mSuperuser = gSuperuser;
        gSuperuser = 1;
        mApplication.reset(new CApplication(mArguments.Count(), mArguments.Vector(), mSettings));
        mScreen = dynamic_cast<CAreaTarvo*>(mApplication->GetScreen());
        ASSERT_NE(nullptr, mScreen);
        // A fixed 800 by 600 rectangle gives buttons and grid cells the screen positions that
        // Click computes from.
        mScreen->SetRect(CRect(0, 0, 800, 600));
        // The fixture is ready only when both mirrors exist and have read version 1.12.0 and a
        // non-empty label. Until then Mirror can return null and the tests would dereference it.
        ASSERT_TRUE(Pump([this]() {
            for (unsigned i = 0; i < 2; ++i)
            {
                const CPrxVind* mirror = Mirror(i);
                if (mirror == nullptr || mirror->GetVersion() != CVersion(1, 12, 0) || mirror->GetLabel().empty())
                    return false;
            }
            return true;
        }));
    }

    void TearDown() override
    {
        // The application is destroyed while the fake units still run, and only then is the host
        // stopped. Globals are restored last.
        mApplication.reset();
        mHost.Stop();
        gAudioManager = mSavedAudio;
        gSuperuser = mSuperuser;
    }

    // Runs the application's per-frame update and the screen's tick until the condition holds.
    bool Pump(const std::function<bool()>& condition)
    {
        // The deadline covers the whole wait. A condition that already holds returns true at once,
        // without a single update.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            mApplication->Update(kUiPeriod);
            mScreen->DispatchTick(kUiPeriod);
            // The short sleep gives the engine's threads and the fake units time to answer between
            // frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // The mirror standing for the fake unit, by the unit's address; null before it is read.
    CPrxVind* Mirror(unsigned unit)
    {
        // Linear scan over all mirrors. Only mirrors that already have an identity are compared,
        // and a match needs both the bound IP and the bound port.
        CPrxVindManager* units = mApplication->GetProxy()->GetPrxVindManager();
        for (std::uint32_t i = 0; i < units->GetCount(); ++i)
        {
            CPrxVind* mirror = units->GetPrxVind(i);
            if (mirror->HasIdentity() && mirror->GetIpAddress().GetAddress() == mHost.GetBoundIp(unit) &&
                mirror->GetIpAddress().GetPort() == mHost.GetBoundPort(unit))
                return mirror;
        }
        return nullptr;
    }

    // Selects the given units and one cell of the properties grid. kNoRow clears the grid
    // selection with an empty rectangle; any other value selects column 1 of that row.
    void Select(const std::vector<unsigned>& units, std::uint32_t row)
    {
        std::vector<CPrxVind*> mirrors;
        for (unsigned unit : units)
            mirrors.push_back(Mirror(unit));
        mScreen->GetSelection()->SelectList(mirrors);
        mScreen->GetPropertiesGrid()->SetSelection(
            row == kNoRow ? CRect(0, 0, 0, 0) : CRect(1, std::int32_t(row), 1, 1));
    }

    // The default offset of (10, 10) lands inside the area's top-left corner. Down and up at the
    // same point make one click, and whether the screen handled it is ignored.
    void Click(CArea* area, const CPoint& offset = CPoint(10, 10))
    {
        const CPoint point = area->GetScreenPosition() + offset;
        bool handled = false;
        mScreen->MouseDown(point, MOUSE_LEFT, handled);
        mScreen->MouseUp(point);
    }

    // Keys as typed: "\b" Backspace, "\r" Enter, "\x1b" Escape.
    void Type(const std::string& keys)
    {
        for (const char c : keys)
        {
            // Carriage return, Escape and Backspace map to key codes 13, 27 and 8. Every other
            // character is sent as its own code.
            const std::uint32_t key = c == '\r' ? 13u : c == '\x1b' ? 27u : c == '\b' ? 8u : std::uint32_t(c);
            // The flag is cleared before each call, so what KeyDown reported does not carry over
            // into KeyUp.
            bool handled = false;
            mScreen->KeyDown(key, handled);
            handled = false;
            mScreen->KeyUp(key, handled);
        }
    }

    // In the open firmware dialog: waits until the file is listed, then presses its row.
    void ChooseFirmware(CDialogFirmware* dialog, const std::string& fileName)
    {
        // The wait needs two things: the file among the manager's firmware, and the dialog's grid
        // holding as many rows as the manager. That second check keeps the click from landing on a
        // grid that has not caught up. If the name is listed twice, the last index wins.
        CPrxFirmwareManager* list = mApplication->GetProxy()->GetPrxFirmwareManager();
        std::int32_t row = -1;
        ASSERT_TRUE(Pump([&]() {
            for (std::uint32_t i = 0; i < list->GetCount(); ++i)
            {
                if (list->GetPrxFirmware(i)->GetFileName() == fileName)
                    row = std::int32_t(i);
            }
            return row >= 0 && dialog->GetGrid()->GetRowCount() == list->GetCount();
        }));
        // The grid is scrolled first so the row's cell rectangle is on screen when it is clicked.
        // The click lands 20 pixels right and 10 pixels down inside column 0.
        dialog->GetGrid()->ScrollToRow(std::uint32_t(row));
        const CRect cell = dialog->GetGrid()->CellRect(0, std::uint32_t(row));
        Click(dialog->GetGrid(), CPoint(cell.GetX() + 20, cell.GetY() + 10));
        // Pressing the row must make that firmware's label the dialog's selected name.
        ASSERT_EQ(list->GetPrxFirmware(std::uint32_t(row))->GetLabel(), dialog->GetSelectedName());
    }

    // What the unit was told since the last clear: every datagram but the queries, without the final byte 0.
    std::vector<std::string> Told(unsigned unit) const
    {
        std::vector<std::string> told;
        for (const CFakeDatagram& datagram : mHost.GetReceived(unit))
        {
            std::string bytes = datagram.bytes;
            // Datagrams end with a zero byte. Removing it lets the expected strings be compared as
            // plain text.
            if (!bytes.empty() && bytes.back() == '\0')
                bytes.pop_back();
            // Datagrams whose first byte is 'g' are dropped, as are empty ones. Only commands
            // remain.
            if (!bytes.empty() && bytes[0] != 'g')
                told.push_back(bytes);
        }
        return told;
    }

    // Sends a blink to both units straight from their mirrors and waits until each has received
    // one more blink than the given count since the last clear, so that everything the screen sent
    // before has arrived (the engine keeps each unit's commands in order).
    bool Fence(const std::size_t blinksBefore[2])
    {
        Mirror(0)->Blink();
        Mirror(1)->Blink();
        return Pump([&]() {
            return mHost.CountReceived(0, "blink") > blinksBefore[0] && mHost.CountReceived(1, "blink") > blinksBefore[1];
        });
    }
    bool Fence()
    {
        // Without counts given, the fence waits for one blink more per unit than each has received
        // so far.
        const std::size_t before[2] = {mHost.CountReceived(0, "blink"), mHost.CountReceived(1, "blink")};
        return Fence(before);
    }

    CTempDir mHomeDir;
    CScopedEnv mHome;
    CFakeUnitHost mHost;
    CEngineSettings mSettings;
    // A single program path serves as the application's command line.
    CArguments mArguments{{"/opt/tools/tarvo"}};
    CAudioManager* mSavedAudio;
    CAudioManager mAudio;
    std::vector<std::string> mPlayed;
    // The earlier gSuperuser value, restored in TearDown.
    unsigned char mSuperuser = 0;
    std::unique_ptr<CApplication> mApplication;
    // The application's own screen, not owned here. It is valid only while mApplication lives.
    CAreaTarvo* mScreen = nullptr;
};

TEST_F(AreaTarvoActionsThreadedTest, EachActionReachesExactlyItsUnits)
{
    // One action: which units are selected in what order, which property row (or kNoRow), which
    // button, which keys are typed afterwards, and the commands each of the two units must have
    // received.
    struct TCase
    {
        const char* name;
        std::vector<unsigned> selected;
        std::uint32_t row;
        TScreenButton button;
        std::string keys;
        std::vector<std::string> told[2];
    };
    // Keys are typed after the click. Runs of Backspace first erase the shown value: five erase
    // "Right", and one before "128" turns the mask into 255.255.255.128. A trailing Escape closes
    // the editor when Enter left it open on rejected input; those cases expect nothing sent. Typed
    // "004711" reaches the unit as 4711, and "1f" is sent as 1F.
    const TCase cases[] = {
        {"blink both", {1, 0}, kNoRow, BUTTON_BLINK, "", {{"blink"}, {"blink"}}},
        {"label", {1}, PROPERTY_LABEL, BUTTON_CHANGE, "\b\b\b\b\bStage\r", {{}, {"slablStage"}}},
        {"label cancelled", {1}, PROPERTY_LABEL, BUTTON_CHANGE, "X\x1b", {{}, {}}},
        {"IP hello", {0}, PROPERTY_IP_ADDRESS, BUTTON_CHANGE, "\b\b\b\b\b\b\b\b\bhello\r\x1b", {{}, {}}},
        {"IP 1..2.3", {0}, PROPERTY_IP_ADDRESS, BUTTON_CHANGE, "\b\b\b\b\b\b\b\b\b1..2.3\r\x1b", {{}, {}}},
        {"IP 300.1.1.1", {0}, PROPERTY_IP_ADDRESS, BUTTON_CHANGE, "\b\b\b\b\b\b\b\b\b300.1.1.1\r\x1b", {{}, {}}},
        {"IP 192.168.1", {0}, PROPERTY_IP_ADDRESS, BUTTON_CHANGE, "\b\b\b\b\b\b\b\b\b192.168.1\r\x1b", {{}, {}}},
        {"subnet mask", {0}, PROPERTY_SUBNET_MASK, BUTTON_CHANGE, "\b128\r", {{"ssubn255.255.255.128"}, {}}},
        {"MAC five fields", {1}, PROPERTY_MAC_ADDRESS, BUTTON_CHANGE, "\b\b\b\r\x1b", {{}, {}}},
        {"MAC 123 field", {1}, PROPERTY_MAC_ADDRESS, BUTTON_CHANGE, "\b\b\b\b\b123:1\r\x1b", {{}, {}}},
        {"MAC", {1}, PROPERTY_MAC_ADDRESS, BUTTON_CHANGE, "\b\b1f\r", {{}, {"smaca02:00:00:00:00:1F"}}},
        {"serial", {0}, PROPERTY_PCB_SERIAL, BUTTON_CHANGE, "004711\r", {{"spser4711"}, {}}},
        {"toggle OEM both", {0, 1}, kNoRow, BUTTON_TOGGLE_OEM, "", {{"stoem1"}, {"stoem1"}}},
        {"factory defaults two selected", {1, 0}, kNoRow, BUTTON_FACTORY_DEFAULTS, "\r", {{}, {"fadef"}}},
        {"factory defaults escaped", {0, 1}, kNoRow, BUTTON_FACTORY_DEFAULTS, "\x1b", {{}, {}}},
    };
    // Cases share the fixture, so each one fences and clears first. That keeps datagrams from the
    // previous case out of this case's record.
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Fence());
        mHost.ClearReceived();
        Select(c.selected, c.row);
        // A disabled button would ignore the click, so the case fails here rather than at the
        // comparison.
        ASSERT_TRUE(mScreen->GetButton(c.button)->IsEnabled());
        Click(mScreen->GetButton(c.button));
        Type(c.keys);
        ASSERT_TRUE(Pump([this]() { return mScreen->GetDialog() == nullptr; }));
        // Blinks the action itself sends count toward the fence. For "blink both", blinks is {1,
        // 1}, so the fence waits until each unit has two blinks since the clear.
        std::size_t blinks[2] = {};
        for (unsigned unit = 0; unit < 2; ++unit)
            blinks[unit] = std::size_t(std::count(c.told[unit].begin(), c.told[unit].end(), "blink"));
        ASSERT_TRUE(Fence(blinks));
        for (unsigned unit = 0; unit < 2; ++unit)
        {
            std::vector<std::string> told = Told(unit);
            ASSERT_FALSE(told.empty());
            // The fence's blink arrives last, because each unit receives its commands in order.
            // Removing it leaves exactly what the action sent.
            EXPECT_EQ("blink", told.back());
            told.pop_back();
            EXPECT_EQ(c.told[unit], told) << "unit " << unit;
        }
    }
}

// Opens the firmware dialog, waits until the file is listed, chooses it and confirms.
TEST_F(AreaTarvoActionsThreadedTest, AnUpgradeOfAFileAddedWhileRunningEndsShowingTheNewVersion)
{
    // Unit 0 will report 1.13.0 after an upgrade and stay silent for 1500 ms while rebooting. That
    // silence is what makes the REBOOTING state observable.
    ASSERT_TRUE(mHost.ChangeUnit(0, [](CFakeUnitState& state) {
        state.firmwareAfterUpgrade = std::array<std::uint32_t, 3>{{1, 13, 0}};
        state.rebootSilenceMs = 1500;
    }));
    // The store exists once the engine has started; the file comes later.
    const boost::filesystem::path user = gDataDirectory / "Firmware" / "User";
    // The wait is for the store directory, not the file. The file is created later, while the
    // application runs, and must still be found.
    ASSERT_TRUE(Pump([&]() { return boost::filesystem::is_directory(user); }));
    const boost::filesystem::path file = user / "kalvind-1.13.bin";
    {
        std::ofstream out(file.string(), std::ios::binary);
        // 2500 copies of one byte; the unit must receive exactly these bytes back.
        out << std::string(2500, '\x5a');
    }

    Select({0}, kNoRow);
    Click(mScreen->GetButton(BUTTON_UPGRADE_FIRMWARE));
    auto* dialog = dynamic_cast<CDialogFirmware*>(mScreen->GetDialog());
    ASSERT_NE(nullptr, dialog);
    ChooseFirmware(dialog, "kalvind-1.13.bin");
    // The dialog's selected name is the full path of the file in the store.
    EXPECT_EQ(boost::filesystem::path(dialog->GetSelectedName()), file);
    EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());
    // Enter confirms the dialog and starts the upgrade of the selected unit 0.
    Type("\r");

    std::vector<TUpgradeState> states;
    CPrxVind* mirror = Mirror(0);
    ASSERT_NE(nullptr, mirror);
    // Each state is recorded only when it differs from the last one recorded, which gives the
    // sequence of transitions. The wait ends when the unit is idle again and reports 1.13.0.
    ASSERT_TRUE(Pump([&]() {
        CPrxVind* now = Mirror(0);
        if (now == nullptr)
            return false;
        if (states.empty() || states.back() != now->GetState())
            states.push_back(now->GetState());
        return now->GetState() == UPGRADE_IDLE && now->GetVersion() == CVersion(1, 13, 0);
    }));
    // The unit received the file's bytes and was told to upgrade.
    std::string image;
    EXPECT_TRUE(mHost.GetUnit(0).GetImage(image));
    EXPECT_EQ(std::string(2500, '\x5a'), image);
    EXPECT_NE(states.end(), std::find(states.begin(), states.end(), UPGRADE_REBOOTING));
    // Only the selected unit was upgraded, and exactly once.
    EXPECT_EQ(1u, mHost.GetUnit(0).upgradeCount);
    EXPECT_EQ(0u, mHost.GetUnit(1).upgradeCount);
    std::string text;
    CColour8 colour;
    CPropertiesModel::Row(PROPERTY_FIRMWARE_VERSION)->value(*Mirror(0), text, colour);
    // The version row shows version 1.13.0 as "1.13".
    EXPECT_EQ("1.13", text);
}

TEST_F(AreaTarvoActionsThreadedTest, AnUpgradeOfAUnitThatStopsAnsweringEndsInTimeOutWithTheFailureSound)
{
    const boost::filesystem::path user = gDataDirectory / "Firmware" / "User";
    ASSERT_TRUE(Pump([&]() { return boost::filesystem::is_directory(user); }));
    const std::string file = (user / "kalvind-1.13.bin").string();
    {
        std::ofstream out(file, std::ios::binary);
        out << std::string(1500, '\x11');
    }
    // A muted unit stops answering, so the upgrade must end in UPGRADE_TIMEOUT instead of waiting
    // forever.
    ASSERT_TRUE(mHost.ChangeUnit(1, [](CFakeUnitState& state) { state.mute = true; }));
    mPlayed.clear();
    Select({1}, kNoRow);
    Click(mScreen->GetButton(BUTTON_UPGRADE_FIRMWARE));
    auto* dialog = dynamic_cast<CDialogFirmware*>(mScreen->GetDialog());
    ASSERT_NE(nullptr, dialog);
    ChooseFirmware(dialog, "kalvind-1.13.bin");
    EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());
    Type("\r");
    ASSERT_TRUE(Pump([&]() {
        CPrxVind* now = Mirror(1);
        // On failure the assertion prints the state reached and how many "fprep" datagrams the
        // unit received.
        return now != nullptr && now->GetState() == UPGRADE_TIMEOUT;
    })) << "state " << (Mirror(1) != nullptr ? int(Mirror(1)->GetState()) : -1) << ", fprep received "
         << mHost.CountReceived(1, "fprep");
    std::string text;
    CColour8 colour;
    CPropertiesModel::Row(PROPERTY_FIRMWARE_VERSION)->value(*Mirror(1), text, colour);
    EXPECT_EQ("Error: time-out", text);
    // The failure sound is played through the recording audio manager, possibly some frames after
    // the state changed, hence the wait.
    EXPECT_TRUE(Pump([&]() { return std::count(mPlayed.begin(), mPlayed.end(), "failure") >= 1; }));
}

TEST_F(AreaTarvoActionsThreadedTest, BackupWritesTheFileAndRestoreSendsItBackOnceConfirmed)
{
    const boost::filesystem::path file = gDataDirectory / "Backups" / "backup.xml";
    // Removed first, so the first Restore finds no backup file.
    boost::filesystem::remove(file);
    // Text of the open message dialog. Empty when no dialog is open or the open dialog is of
    // another kind, which lets Pump wait for a given text.
    const auto message = [this]() {
        auto* dialog = dynamic_cast<CDialogMessage*>(mScreen->GetDialog());
        return dialog != nullptr ? dialog->GetMessageLabel()->GetText() : std::string();
    };

    // Restore without a backup file sends nothing; the screen says so.
    ASSERT_TRUE(Fence());
    mHost.ClearReceived();
    mPlayed.clear();
    Select({0}, kNoRow);
    Click(mScreen->GetButton(BUTTON_RESTORE));
    ASSERT_TRUE(Pump([&]() { return message() == "Restore refused: there is no backup file"; })) << message();
    EXPECT_EQ(1, std::count(mPlayed.begin(), mPlayed.end(), "failure"));
    Type("\r");
    ASSERT_TRUE(Pump([this]() { return mScreen->GetDialog() == nullptr; }));
    ASSERT_TRUE(Fence());
    // Only the fence's blink: the refused restore sent nothing to unit 0.
    EXPECT_EQ((std::vector<std::string>{"blink"}), Told(0));

    // A backup writes the file once the unit was read whole, and says so.
    Click(mScreen->GetButton(BUTTON_BACKUP));
    ASSERT_TRUE(Pump([&]() { return message() == "Backup written: 0 lists, 0 actions, 0 tasks"; })) << message();
    ASSERT_TRUE(boost::filesystem::is_regular_file(file));
    std::ifstream in(file.string());
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The backup of unit 0 holds its label, "Left".
    EXPECT_NE(std::string::npos, written.find("Left"));
    Type("\r");
    ASSERT_TRUE(Pump([this]() { return mScreen->GetDialog() == nullptr; }));

    // Restore asks first, naming the unit; once confirmed it sends the settings back.
    ASSERT_TRUE(Fence());
    mHost.ClearReceived();
    Select({1}, kNoRow);
    Click(mScreen->GetButton(BUTTON_RESTORE));
    const std::string overwrite = "Overwrite Right (" + Mirror(1)->GetIpAddress().ToString() + ") with the backup of Left ("
                                  + Mirror(0)->GetIpAddress().ToString() + "), written ";
    ASSERT_TRUE(Pump([&]() { return message().find(overwrite) == 0; })) << message();
    EXPECT_NE(std::string::npos, message().find("? The backup holds 0 lists, 0 actions and 0 tasks.")) << message();
    // Enter confirms the overwrite, and the restore starts sending.
    Type("\r");
    // It ends once the unit was read back and holds what the file holds.
    ASSERT_TRUE(Pump([&]() { return message().find("Restore complete: checked all") == 0; }))
        << message();
    // A second Enter dismisses the completion message.
    Type("\r");
    ASSERT_TRUE(Pump([this]() { return mScreen->GetDialog() == nullptr; }));
    ASSERT_TRUE(Fence());
    // The fence's blink comes last; the other unit was told nothing else.
    std::vector<std::string> told = Told(1);
    ASSERT_GT(told.size(), 2u);
    EXPECT_EQ("blink", told.back());
    // The restore first sends "samcl", then the backup's label "slablLeft" to unit 1, whose own
    // label was "Right".
    EXPECT_EQ("samcl", told.front());
    EXPECT_EQ("slablLeft", told[1]);
    EXPECT_EQ((std::vector<std::string>{"blink"}), Told(0));

    // A backup that cannot be written is heard and shown with its reason.
    boost::filesystem::remove(file);
    // A directory now stands where the file should be written, so writing fails and the directory
    // must survive.
    boost::filesystem::create_directory(file);
    mPlayed.clear();
    Click(mScreen->GetButton(BUTTON_BACKUP));
    // The sound and the message may arrive in different frames, so each one is waited for
    // separately.
    ASSERT_TRUE(Pump([&]() { return std::count(mPlayed.begin(), mPlayed.end(), "failure") >= 1; }));
    ASSERT_TRUE(Pump([&]() { return !message().empty(); }));
    EXPECT_EQ(0u, message().find("Backup failed: "));
    EXPECT_TRUE(boost::filesystem::is_directory(file));
}
// The confirmed file is the file restored, or nothing is: a backup of another unit that replaces
// the file while the Restore confirmation is open makes the engine refuse, naming what the file
// holds now, and the unit is told nothing.
TEST_F(AreaTarvoActionsThreadedTest, ARestoreSendsNothingWhenTheFileWasReplacedAfterItWasConfirmed)
{
    const boost::filesystem::path file = gDataDirectory / "Backups" / "backup.xml";
    const auto message = [this]() {
        auto* dialog = dynamic_cast<CDialogMessage*>(mScreen->GetDialog());
        return dialog != nullptr ? dialog->GetMessageLabel()->GetText() : std::string();
    };
    // Checks the file's current label element, which tells which unit the backup came from.
    const auto fileHolds = [&file](const std::string& label) {
        std::ifstream in(file.string());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.find("<label>" + label + "</label>") != std::string::npos;
    };
    Select({0}, kNoRow);
    Click(mScreen->GetButton(BUTTON_BACKUP));
    ASSERT_TRUE(Pump([&]() { return message().find("Backup written: ") == 0; })) << message();
    Type("\r");
    ASSERT_TRUE(Pump([this]() { return mScreen->GetDialog() == nullptr; }));
    ASSERT_TRUE(fileHolds("Left"));

    Select({1}, kNoRow);
    Click(mScreen->GetButton(BUTTON_RESTORE));
    const std::string overwrite = "Overwrite Right (" + Mirror(1)->GetIpAddress().ToString() + ") with the backup of Left ("
                                  + Mirror(0)->GetIpAddress().ToString() + "), written ";
    ASSERT_TRUE(Pump([&]() { return message().find(overwrite) == 0; })) << message();

    // While it is open, a backup of the other unit replaces the file.
    Mirror(1)->Backup();
    ASSERT_TRUE(Pump([&]() { return fileHolds("Right"); }));
    // Fence and clear come after the replacing backup, so the record holds only what follows the
    // confirmation.
    ASSERT_TRUE(Fence());
    mHost.ClearReceived();
    // Enter confirms the Restore dialog. The replacing backup's report is shown next and is
    // dismissed by the following Enter.
    Type("\r");
    ASSERT_TRUE(Pump([&]() { return message().find("Backup written: ") == 0; })) << message();
    Type("\r");
    const std::string refused = "Restore refused: the backup file was replaced after it was confirmed; it now holds Right ("
                                + Mirror(1)->GetIpAddress().ToString() + "), written ";
    ASSERT_TRUE(Pump([&]() { return message().find(refused) == 0; })) << message();
    auto* dialog = dynamic_cast<CDialogMessage*>(mScreen->GetDialog());
    ASSERT_NE(nullptr, dialog);
    // The detail line names the unit the file now holds: Right with its address.
    EXPECT_EQ(0u, dialog->GetLinkLabel()->GetText().find("Right (" + Mirror(1)->GetIpAddress().ToString() + ")"));
    Type("\r");
    ASSERT_TRUE(Pump([this]() { return mScreen->GetDialog() == nullptr; }));
    ASSERT_TRUE(Fence());
    // Only the fence's blink: the refused restore told unit 1 nothing.
    EXPECT_EQ((std::vector<std::string>{"blink"}), Told(1));
}
}  // namespace
