// The engine against fake units on loopback addresses: discovery, the first poll, a set request,
// the peer check of discovery replies and the leaving of a silent unit.
#include "engine/Engine.h"
#include "engine/VindManager.h"

#include "tests/engine/EngineProbe.h"
#include "tools/fakeunit/FakeUnitHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{
const std::uint32_t kDiscoveryFirstUnit = 0x7F000002;   // 127.0.0.2
const std::uint32_t kImpostor = 0x7F000032;    // 127.0.0.50
const size_t kDiscoveryUnits = 3;

class EngineDiscoveryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (size_t i = 0; i < kDiscoveryUnits; ++i)
        {
            ASSERT_EQ(static_cast<int>(i), mHost.AddUnit(CIpAddress(kDiscoveryFirstUnit + i).ToString()));
            ASSERT_TRUE(mHost.ChangeUnit(i, [this](CFakeUnitState& state) { state.mute = mMuteCommands; }));
        }
        // A unit whose replies leave from another address, and a device of another type.
        CFakeUnitState wrongPeer = CFakeUnitState::MakeDefault(10, kDiscoveryFirstUnit + 10);
        wrongPeer.replyFromIp = kImpostor;
        mHost.AddUnit(wrongPeer);
        CFakeUnitState otherType = CFakeUnitState::MakeDefault(11, kDiscoveryFirstUnit + 11);
        otherType.deviceType = "Kalvind2";
        mHost.AddUnit(otherType);
        ASSERT_TRUE(mHost.Start("127.0.0.1", 0)) << mHost.GetLastError();

        CEngineSettings settings = MakeLoopbackSettings(0x7F000001, mHost.GetDiscoveryPort());
        settings.steadyMilliseconds = mClock.Source();
        mEngine.reset(new CEngine(settings));
        mEngine->SetProxy(&mReceiver);
    }

    void TearDown() override
    {
        mEngine.reset();
        mHost.Stop();
    }

    // Asks for the count and waits for the answer; -1 when none came.
    int AskCount()
    {
        return AskUnitCount(*mEngine, mReceiver);
    }

    // The address of the unit at the index, asked through the engine.
    CIpAddress AskAddress(std::int32_t index)
    {
        return AskUnitAddress(*mEngine, mReceiver, index);
    }

    bool WaitForUnits(int count)
    {
        return PumpUntil(*mEngine, [&]() {
            return mReceiver.CountNotify(TModuleId::VindManager, NOTIFY_LIST) > 0 && AskCount() == count;
        });
    }

    // The units answer discovery only, from before the engine starts.
    bool mMuteCommands = false;
    CProbeLog mLog;
    CFakeUnitHost mHost;
    CProbeClock mClock;
    CProbeReceiver mReceiver;
    std::unique_ptr<CEngine> mEngine;
};
}

TEST_F(EngineDiscoveryTest, UnitsAreFoundPolledAndTold)
{
    ASSERT_TRUE(WaitForUnits(static_cast<int>(kDiscoveryUnits)));
    std::set<std::string> found;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(kDiscoveryUnits); ++i)
    {
        found.insert(AskAddress(i).ToStringWithPort());
    }
    std::set<std::string> expected;
    for (size_t i = 0; i < kDiscoveryUnits; ++i)
    {
        expected.insert(CIpAddress(mHost.GetBoundIp(i), mHost.GetBoundPort(i)).ToStringWithPort());
        EXPECT_TRUE(mHost.WaitForReceived(i, "gtoem", 1, 20000)) << "unit " << i << " is polled";
    }
    EXPECT_EQ(expected, found);

    // A set request that names its unit reaches that unit as its command.
    const CIpAddress second = AskAddress(1);
    const size_t unit = second.GetAddress() - kDiscoveryFirstUnit;
    CMessage request = MakeRequest(TModuleId::Vind, TMessageId::SetLabel, 1);
    request.SetArgument1(CArgument(std::string("Stage left")));
    request.SetSender(second);
    SendRequest(*mEngine, request);
    ASSERT_TRUE(mHost.WaitForUnit(unit, [](const CFakeUnitState& state) { return state.label == "Stage left"; },
                                  20000));
    EXPECT_EQ(std::string("slablStage left\0", 16), mHost.GetReceived(unit, "slabl").at(0).bytes);

    // The replies from the wrong address were dropped and counted in one line.
    EXPECT_EQ(0u, mHost.CountReceived(3));
    EXPECT_EQ(0u, mHost.CountReceived(4)) << "a device of another type is not a unit";
    EXPECT_EQ(1u, mLog.CountContaining("not sent from the address they announce"));
}

// Units that answer only discovery: no poll reply can be on its way when they fall silent, to be
// taken in after the engine's clock moved (it would count as a sign of life then).
class EngineDiscoveryLeaveTest : public EngineDiscoveryTest
{
protected:
    EngineDiscoveryLeaveTest() { mMuteCommands = true; }
};

TEST_F(EngineDiscoveryLeaveTest, UnitsLeaveWhenTheirRepliesStopForMoreThanTenSeconds)
{
    // Listed means their discovery replies are in; on the standing clock no identify follows.
    ASSERT_TRUE(WaitForUnits(static_cast<int>(kDiscoveryUnits)));
    for (size_t i = 0; i < kDiscoveryUnits; ++i)
    {
        ASSERT_TRUE(mHost.ChangeUnit(i, [](CFakeUnitState& state) { state.discoverySilent = true; }));
    }
    const size_t identifies = mHost.GetIdentifyCount();
    const size_t notifications = mReceiver.CountNotify(TModuleId::VindManager, NOTIFY_LIST);

    // Every unit was last seen at 0 on the engine's clock: at 10000 none has expired yet (the
    // expiry pass runs then, a second after the engine started).
    mClock.Set(CVindManager::kUnitExpiryMs);
    ASSERT_TRUE(mHost.WaitFor([&]() { return mHost.GetIdentifyCount() > identifies; }, 20000));
    PumpFor(*mEngine, 300);
    EXPECT_EQ(static_cast<int>(kDiscoveryUnits), AskCount());
    EXPECT_EQ(notifications, mReceiver.CountNotify(TModuleId::VindManager, NOTIFY_LIST));

    // The next expiry pass, a second later, takes them out.
    mClock.Set(CVindManager::kUnitExpiryMs + CVindManager::kExpiryPassPeriodMs);
    ASSERT_TRUE(PumpUntil(*mEngine, [&]() {
        return mReceiver.CountNotify(TModuleId::VindManager, NOTIFY_LIST) > notifications;
    }));
    EXPECT_EQ(0, AskCount());
}
