// Tests of the main screen with the real engine and fake units on loopback: the Devices grid, clicks, units leaving and joining.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "app/AppTestSupport.h"
#include "gui/GuiTestSupport.h"
#include "app/Application.h"
#include "app/proxy/Proxy.h"
#include "app/proxy/PrxVind.h"
#include "app/proxy/PrxVindManager.h"
#include "app/screen/AreaTarvo.h"
#include "engine/EngineSettings.h"
#include "engine/VindManager.h"
#include "gui/Screen.h"
#include "gui/ViewButton.h"
#include "shared/foundation/Globals.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "tools/fakeunit/FakeUnitHost.h"

namespace
{
const auto kDeadline = std::chrono::seconds(30);
// Three units announce themselves from the start; the fourth stays silent until a test lets it.
constexpr std::size_t kUnits = 4;
constexpr std::size_t kSpare = 3;

class AreaTarvoEngineTest : public ::testing::Test
{
protected:
    AreaTarvoEngineTest() : mHome("HOME", mHomeDir.Path()) {}

    void SetUp() override
    {
        for (unsigned i = 0; i < kUnits; ++i)
        {
            CFakeUnitState state = CFakeUnitState::MakeDefault(i + 1, kFirstUnit + i);
            state.firmwareVersion = {{1, 12, 0}};
            state.discoverySilent = i == kSpare;
            ASSERT_GE(mHost.AddUnit(state), 0) << mHost.GetLastError();
        }
        ASSERT_TRUE(mHost.Start("127.0.0.1", 0)) << mHost.GetLastError();
        mSettings.discoveryTarget = CIpAddress(kDiscoveryAddress, mHost.GetDiscoveryPort());
        // A clock the test can move on, so that a silent unit expires without waiting.
        mSettings.steadyMilliseconds = [this]() {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch()).count() + mSkipMs.load();
        };
        char* argv[] = {const_cast<char*>("/opt/tools/tarvo"), nullptr};
        mApplication.reset(new CApplication(1, argv, mSettings));
        mScreen = static_cast<CAreaTarvo*>(mApplication->GetScreen());
        mScreen->SetRect(CRect(0, 0, 800, 600));
        SetRootArea(mScreen);
    }

    void TearDown() override
    {
        SetRootArea(nullptr);
        mApplication.reset();
        mHost.Stop();
    }

    // Runs the GUI's per-frame work until the condition holds or the deadline passes.
    bool RunUntil(const std::function<bool()>& condition, const std::function<void()>& each = nullptr)
    {
        const auto end = std::chrono::steady_clock::now() + kDeadline;
        while (std::chrono::steady_clock::now() < end)
        {
            mApplication->Update(kUiPeriod);
            mScreen->DispatchTick(kUiPeriod);
            if (condition())
                return true;
            if (each)
                each();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    CPrxVindManager* Units() const { return mApplication->GetProxy()->GetPrxVindManager(); }

    std::string DeviceText(std::uint32_t row, bool* highlighted = nullptr)
    {
        std::string text;
        CColour8 colour;
        bool lit = false;
        std::vector<CImage> images;
        mScreen->GetDevicesModel().Cell(0, row, text, colour, lit, images);
        if (highlighted != nullptr)
            *highlighted = lit;
        return text;
    }

    // Every mirror knows its unit's address and label.
    bool Filled(std::uint32_t count)
    {
        if (Units()->GetCount() != count)
            return false;
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const CPrxVind* unit = Units()->GetPrxVind(i);
            if (!unit->HasIdentity() || unit->GetLabel().empty())
                return false;
        }
        return true;
    }

    // Waits for one of the units to blink, then expects that only the unit at the address
    // blinked, and once.
    void ExpectOnlyBlinked(const CIpAddress& address)
    {
        ASSERT_TRUE(RunUntil([&]() {
            for (std::size_t i = 0; i < kUnits; ++i)
            {
                if (mHost.GetUnit(i).blinkCount > 0)
                    return true;
            }
            return false;
        }));
        for (std::size_t i = 0; i < kUnits; ++i)
            EXPECT_EQ(mHost.GetUnit(i).ip == address.GetAddress() ? 1u : 0u, mHost.GetUnit(i).blinkCount) << i;
    }

    // The fake unit at the address.
    std::size_t HostIndexOf(const CIpAddress& address) const
    {
        for (std::size_t i = 0; i < kUnits; ++i)
        {
            if (mHost.GetUnit(i).ip == address.GetAddress())
                return i;
        }
        return kUnits;
    }

    void ClearBlinks()
    {
        for (std::size_t i = 0; i < kUnits; ++i)
            mHost.ChangeUnit(i, [](CFakeUnitState& state) { state.blinkCount = 0; });
    }

    // The window point of a button's centre.
    CPoint ButtonPoint(TScreenButton button) const
    {
        const CViewButton* area = mScreen->GetButton(button);
        return area->GetScreenPosition() + CPoint(std::int32_t(area->GetWidth() / 2), std::int32_t(area->GetHeight() / 2));
    }

    void Click(const CPoint& point)
    {
        HandleEvent(guitest::ButtonEvent(true, SDL_BUTTON_LEFT, point.x, point.y));
        HandleEvent(guitest::ButtonEvent(false, SDL_BUTTON_LEFT, point.x, point.y));
    }

    // A click on a Devices row, with Ctrl held when asked.
    void ClickRow(std::uint32_t row, bool ctrl)
    {
        if (ctrl)
            HandleEvent(guitest::KeyEvent(true, SDLK_LCTRL));
        Click(RowPoint(row));
        if (ctrl)
            HandleEvent(guitest::KeyEvent(false, SDLK_LCTRL));
    }

    // A key press as SDL sends it with its character.
    void PressKey(int key)
    {
        SDL_Event down = guitest::KeyEvent(true, key);
        down.key.keysym.unicode = std::uint16_t(key);
        HandleEvent(down);
        HandleEvent(guitest::KeyEvent(false, key));
    }

    // The unit listed in the row falls silent; the engine's clock runs fast until it has left
    // the list and the screen shows the units that stayed, read again.
    void LetLeave(std::uint32_t row)
    {
        const std::size_t unit = HostIndexOf(Units()->GetPrxVind(row)->GetIpAddress());
        ASSERT_LT(unit, kUnits);
        const std::uint32_t staying = Units()->GetCount() - 1;
        mHost.ChangeUnit(unit, [](CFakeUnitState& state) {
            state.discoverySilent = true;
            state.mute = true;
        });
        ASSERT_TRUE(RunUntil([&]() { return Filled(staying); }, [this]() { mSkipMs += 200; }));
    }

    // The addresses of the selected units, in the selection's order.
    std::vector<CIpAddress> SelectedAddresses() const
    {
        std::vector<CIpAddress> addresses;
        for (const CPrxVind* unit : mScreen->GetSelection()->GetItems())
            addresses.push_back(unit->GetIpAddress());
        return addresses;
    }

    // The window point of a Devices row.
    CPoint RowPoint(std::uint32_t row) const
    {
        CGrid* grid = mScreen->GetDevicesGrid();
        return grid->CellRect(0, row).GetCentre() + grid->GetPosition();
    }

    CTempDir mHomeDir;
    CScopedEnv mHome;
    CFakeUnitHost mHost;
    CEngineSettings mSettings;
    std::atomic<std::int64_t> mSkipMs{0};
    std::unique_ptr<CApplication> mApplication;
    CAreaTarvo* mScreen = nullptr;
};

TEST_F(AreaTarvoEngineTest, DevicesListTheUnitsAndAClickShowsOnesProperties)
{
    ASSERT_TRUE(RunUntil([this]() { return Filled(3); }));
    EXPECT_EQ(3u, mScreen->GetDevicesGrid()->GetRowCount());
    std::vector<std::string> rows{DeviceText(0), DeviceText(1), DeviceText(2)};
    std::vector<std::string> expected;
    for (std::uint32_t i = 0; i < 3; ++i)
        expected.push_back(Units()->GetPrxVind(i)->GetIpAddress().ToString());
    EXPECT_EQ(expected, rows);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ((std::vector<std::string>{"127.0.0.2", "127.0.0.3", "127.0.0.4"}), rows);
    EXPECT_FALSE(mScreen->GetButton(BUTTON_BLINK)->IsEnabled());

    Click(RowPoint(1));
    ASSERT_EQ(1u, mScreen->GetSelection()->GetItems().size());
    CPrxVind* clicked = Units()->GetPrxVind(1);
    EXPECT_EQ(clicked, mScreen->GetSelection()->GetItems()[0]);
    bool lit = false;
    DeviceText(1, &lit);
    EXPECT_TRUE(lit);
    DeviceText(0, &lit);
    EXPECT_FALSE(lit);

    // The fake unit numbered n has MAC 02:00:00:00:00:0n and serial 1000 + n.
    const std::string address = clicked->GetIpAddress().ToString();
    const unsigned number = unsigned(address.back() - '0') - 1;
    std::string text;
    CColour8 colour(1, 2, 3, 255);
    CPropertiesModel::Row(PROPERTY_MAC_ADDRESS)->value(*clicked, text, colour);
    EXPECT_EQ("02:00:00:00:00:0" + std::to_string(number), text);
    EXPECT_TRUE(colour == CColour8(1, 2, 3, 255));
    CPropertiesModel::Row(PROPERTY_PCB_SERIAL)->value(*clicked, text, colour);
    EXPECT_EQ(std::to_string(1000 + number), text);
    EXPECT_TRUE(colour == CColour8(1, 2, 3, 255));
    CPropertiesModel::Row(PROPERTY_LABEL)->value(*clicked, text, colour);
    EXPECT_EQ("Fake unit " + std::to_string(number), text);
    CPropertiesModel::Row(PROPERTY_FIRMWARE_VERSION)->value(*clicked, text, colour);
    EXPECT_EQ("1.12", text);
    // The fake units' clocks say 2024-01-01: far from the PC's date.
    CPropertiesModel::Row(PROPERTY_DATE)->value(*clicked, text, colour);
    EXPECT_EQ("2024-01-01", text);
    EXPECT_TRUE(colour == CPropertiesModel::kRed);

    for (TScreenButton button : {BUTTON_UPGRADE_FIRMWARE, BUTTON_SET_DATE_TIME,
                                       BUTTON_BLINK, BUTTON_BACKUP})
        EXPECT_TRUE(mScreen->GetButton(button)->IsEnabled()) << button;
    EXPECT_FALSE(mScreen->GetButton(BUTTON_CHANGE)->IsEnabled());

    // A double click blinks that unit: two clicks on its row within the double-click time.
    const CIpAddress blinked = clicked->GetIpAddress();
    std::uint32_t now = 100000;
    SetClickClock([&now]() { return now; });
    Click(RowPoint(1));
    now += 100;
    Click(RowPoint(1));
    SetClickClock(nullptr);
    ExpectOnlyBlinked(blinked);
}

// A unit in the middle of the list leaves while it and the one after it are selected:
// the selection shrinks to the unit that stayed, no row highlights another unit, and a
// blink reaches only that unit.
TEST_F(AreaTarvoEngineTest, AUnitLeavingShrinksTheSelection)
{
    ASSERT_TRUE(RunUntil([this]() { return Filled(3); }));
    CPrxVind* middle = Units()->GetPrxVind(1);
    CPrxVind* last = Units()->GetPrxVind(2);
    const CIpAddress leaving = middle->GetIpAddress();
    const CIpAddress staying = last->GetIpAddress();
    mScreen->GetSelection()->SelectList({middle, last});

    std::size_t silent = 3;
    for (std::size_t i = 0; i < kUnits; ++i)
    {
        if (mHost.GetUnit(i).ip == leaving.GetAddress())
            silent = i;
    }
    ASSERT_LT(silent, kUnits);
    mHost.ChangeUnit(silent, [](CFakeUnitState& state) {
        state.discoverySilent = true;
        state.mute = true;
    });
    // The engine's clock runs fast until the silent unit has expired and the others were read again.
    ASSERT_TRUE(RunUntil([this]() { return Filled(2) && mScreen->GetSelection()->GetItems().size() == 1; },
                         [this]() { mSkipMs += 200; }));
    ASSERT_TRUE(RunUntil([this]() { return Filled(2); }));
    ASSERT_EQ(1u, mScreen->GetSelection()->GetItems().size());
    CPrxVind* selected = mScreen->GetSelection()->GetItems()[0];
    EXPECT_EQ(staying, selected->GetIpAddress());
    for (std::uint32_t row = 0; row < 2; ++row)
    {
        bool lit = false;
        const std::string text = DeviceText(row, &lit);
        EXPECT_EQ(text == staying.ToString(), lit) << text;
    }

    ClearBlinks();
    for (CPrxVind* unit : mScreen->GetSelection()->GetItems())
        unit->Blink();
    ExpectOnlyBlinked(staying);
}

// Another unit than the selected ones leaves, listed after them or before them: the selection
// keeps exactly the units the operator chose, in their new rows, and Blink reaches each of them
// once and no other unit.
struct TLeaveCase
{
    const char* name;
    std::vector<std::uint32_t> selectedRows;
    std::uint32_t leavingRow;
};

class AreaTarvoEngineLeaveTest : public AreaTarvoEngineTest, public ::testing::WithParamInterface<TLeaveCase>
{
};

TEST_P(AreaTarvoEngineLeaveTest, AnotherUnitLeavingKeepsTheSelectionAndACommandReachesExactlyIt)
{
    std::uint32_t now = 0;
    SetClickClock([&now]() { return now += 10000; });
    ASSERT_TRUE(RunUntil([this]() { return Filled(3); }));
    const TLeaveCase& c = GetParam();
    for (std::size_t i = 0; i < c.selectedRows.size(); ++i)
        ClickRow(c.selectedRows[i], i > 0);
    const std::vector<CIpAddress> chosen = SelectedAddresses();
    ASSERT_EQ(c.selectedRows.size(), chosen.size());

    LetLeave(c.leavingRow);
    EXPECT_EQ(chosen, SelectedAddresses());
    for (std::uint32_t row = 0; row < 2; ++row)
    {
        bool lit = false;
        const std::string text = DeviceText(row, &lit);
        EXPECT_EQ(std::any_of(chosen.begin(), chosen.end(), [&](const CIpAddress& a) { return a.ToString() == text; }), lit)
            << text;
    }

    ASSERT_TRUE(mScreen->GetButton(BUTTON_BLINK)->IsEnabled());
    Click(ButtonPoint(BUTTON_BLINK));
    ASSERT_TRUE(RunUntil([&]() {
        return std::all_of(chosen.begin(), chosen.end(),
                           [&](const CIpAddress& a) { return mHost.GetUnit(HostIndexOf(a)).blinkCount > 0; });
    }));
    for (std::size_t i = 0; i < kUnits; ++i)
    {
        const bool isChosen = std::any_of(chosen.begin(), chosen.end(),
                                          [&](const CIpAddress& a) { return HostIndexOf(a) == i; });
        EXPECT_EQ(isChosen ? 1u : 0u, mHost.GetUnit(i).blinkCount) << i;
    }
    SetClickClock(nullptr);
}

INSTANTIATE_TEST_SUITE_P(AfterOrBefore, AreaTarvoEngineLeaveTest,
                         ::testing::Values(TLeaveCase{"AfterTheSelection", {0, 1}, 2},
                                           TLeaveCase{"BeforeTheSelection", {1, 2}, 0}),
                         [](const ::testing::TestParamInfo<TLeaveCase>& info) { return std::string(info.param.name); });

// Factory Defaults is asked for the unit in row 0; while the confirmation is open the unit in
// row 2 leaves. Return sends the reset to exactly the confirmed unit, and no message says that
// a unit left.
TEST_F(AreaTarvoEngineTest, AConfirmationStaysOpenWhileAnotherUnitLeavesAndOkReachesItsUnit)
{
    std::uint32_t now = 0;
    SetClickClock([&now]() { return now += 10000; });
    ASSERT_TRUE(RunUntil([this]() { return Filled(3); }));
    ClickRow(0, false);
    const std::size_t confirmed = HostIndexOf(Units()->GetPrxVind(0)->GetIpAddress());
    ASSERT_LT(confirmed, kUnits);
    Click(ButtonPoint(BUTTON_FACTORY_DEFAULTS));
    CArea* confirmation = mScreen->GetDialog();
    ASSERT_NE(nullptr, confirmation);

    LetLeave(2);
    ASSERT_EQ(confirmation, mScreen->GetDialog());
    PressKey(SDLK_RETURN);
    ASSERT_TRUE(RunUntil([&]() { return mHost.GetUnit(confirmed).factoryDefaultsCount > 0; }));
    // A few frames for a failure to show, were there one.
    for (int i = 0; i < 5; ++i)
        RunUntil([]() { return true; });
    EXPECT_EQ(nullptr, mScreen->GetDialog());
    for (std::size_t i = 0; i < kUnits; ++i)
        EXPECT_EQ(i == confirmed ? 1u : 0u, mHost.GetUnit(i).factoryDefaultsCount) << i;
    SetClickClock(nullptr);
}

// The unit in row 0 falls silent while a fourth unit starts to announce itself, and both
// changes reach the engine before the screen reads the list again: the count stays 3, and the
// newcomer is listed last. A Blink pressed before the screen caught up reaches the selected unit;
// afterwards the selected unit stays selected in its new row, and a Blink reaches it and no other.
TEST_F(AreaTarvoEngineTest, ACommandReachesTheSelectedUnitEvenWhenAnotherTakesItsRow)
{
    std::uint32_t now = 0;
    SetClickClock([&now]() { return now += 10000; });
    ASSERT_TRUE(RunUntil([this]() { return Filled(3); }));
    Click(RowPoint(2));
    ASSERT_EQ(std::vector<CPrxVind*>{Units()->GetPrxVind(2)}, mScreen->GetSelection()->GetItems());
    const CIpAddress chosen = Units()->GetPrxVind(2)->GetIpAddress();
    const std::size_t chosenUnit = HostIndexOf(chosen);
    const std::size_t leavingUnit = HostIndexOf(Units()->GetPrxVind(0)->GetIpAddress());
    ASSERT_LT(chosenUnit, kUnits);
    ASSERT_LT(leavingUnit, kUnits);
    mHost.ChangeUnit(leavingUnit, [](CFakeUnitState& state) {
        state.discoverySilent = true;
        state.mute = true;
    });
    mHost.ChangeUnit(kSpare, [](CFakeUnitState& state) { state.discoverySilent = false; });

    // The screen rests while the engine's clock runs fast: the silent unit expires (after ten
    // seconds) and the newcomer is listed and polled.
    std::int64_t skippedMs = 0;
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    while (!(skippedMs > 2 * CVindManager::kUnitExpiryMs && mHost.WaitForReceived(kSpare, "gtoem", 1, 0)))
    {
        ASSERT_LT(std::chrono::steady_clock::now(), end);
        mSkipMs += 200;
        skippedMs += 200;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    Click(ButtonPoint(BUTTON_BLINK));
    ASSERT_TRUE(mHost.WaitForUnit(chosenUnit, [](const CFakeUnitState& state) { return state.blinkCount > 0; }, 30000));

    // The screen catches up: the rows show the engine's list, the newcomer last.
    const CIpAddress newcomer(mHost.GetUnit(kSpare).ip, 0);
    ASSERT_TRUE(RunUntil([&]() {
        return Filled(3) && DeviceText(2) == newcomer.ToString() && DeviceText(1) == chosen.ToString();
    }));
    ASSERT_EQ(std::vector<CPrxVind*>{Units()->GetPrxVind(1)}, mScreen->GetSelection()->GetItems());
    for (std::uint32_t row = 0; row < 3; ++row)
    {
        bool lit = false;
        const std::string text = DeviceText(row, &lit);
        EXPECT_EQ(text == chosen.ToString(), lit) << text;
    }

    Click(ButtonPoint(BUTTON_BLINK));
    ASSERT_TRUE(RunUntil([&]() { return mHost.GetUnit(chosenUnit).blinkCount >= 2; }));
    for (std::size_t i = 0; i < kUnits; ++i)
    {
        if (i != chosenUnit)
        {
            EXPECT_EQ(0u, mHost.GetUnit(i).blinkCount) << i;
        }
    }
    EXPECT_EQ(2u, mHost.GetUnit(chosenUnit).blinkCount);
    SetClickClock(nullptr);
}
}  // namespace
