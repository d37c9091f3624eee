// The proxy and its unit mirrors against the real engine and fake units on loopback addresses.
#include "app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/proxy/Proxy.h"
#include "app/proxy/PrxVind.h"
#include "app/proxy/PrxVindManager.h"
#include "engine/Engine.h"
#include "engine/EngineProbe.h"
#include "engine/EngineSettings.h"
#include "engine/MacroReceiver.h"
#include "engine/Vind.h"
#include "engine/VindManager.h"
#include "shared/foundation/Observer.h"
#include "shared/foundation/names/Notify.h"
#include "shared/values/Macro.h"
#include "shared/values/Message.h"
#include "tools/fakeunit/FakeUnitHost.h"

namespace
{
const int kFramePauseMs = 10;

// Sits between the engine and the proxy: counts the engine's unit notifications per code and lets
// a test act just before a macro reaches the proxy. GUI thread only.
class CTap : public CMacroReceiver
{
public:
    explicit CTap(CProxy& proxy) : mProxy(proxy) {}

    void Receive(const CMacro& macro) override
    {
        for (unsigned i = 0; i < macro.GetCount(); ++i)
        {
            const CMessage message = macro.GetMessageAt(i);
            if (message.GetModule() == TModuleId::Vind && message.GetId() == TMessageId::Notify)
            {
                unitNotifications.push_back(message);
            }
        }
        if (before)
        {
            before(macro);
        }
        mProxy.Receive(macro);
    }

    int CountUnitNotifications(std::int32_t index, std::uint32_t code) const
    {
        int n = 0;
        for (const CMessage& message : unitNotifications)
        {
            n += message.GetIndex1() == index && message.GetArgument1().GetUnsigned() == code ? 1 : 0;
        }
        return n;
    }

    std::function<void(const CMacro&)> before;
    std::vector<CMessage> unitNotifications;

private:
    CProxy& mProxy;
};

class CCodeCounter : public CObserver
{
public:
    void Update(CSubject*, int code) override { codes.push_back(code); }
    int Count(int code) const
    {
        int n = 0;
        for (int c : codes)
        {
            n += c == code ? 1 : 0;
        }
        return n;
    }
    std::vector<int> codes;
};

bool IsListNotification(const CMacro& macro)
{
    for (unsigned i = 0; i < macro.GetCount(); ++i)
    {
        const CMessage message = macro.GetMessageAt(i);
        if (message.GetModule() == TModuleId::VindManager && message.GetId() == TMessageId::Notify &&
            message.GetArgument1().GetUnsigned() == NOTIFY_LIST)
        {
            return true;
        }
    }
    return false;
}

class ProxyEngineTest : public ::testing::Test
{
protected:
    void StartUnits(const std::vector<CFakeUnitState>& units)
    {
        for (const CFakeUnitState& state : units)
        {
            ASSERT_GE(mHost.AddUnit(state), 0) << mHost.GetLastError();
        }
        ASSERT_TRUE(mHost.Start("127.0.0.1", 0)) << mHost.GetLastError();

        CEngineSettings settings;
        settings.discoveryTarget = CIpAddress(kDiscoveryAddress, mHost.GetDiscoveryPort());
        settings.steadyMilliseconds = mClock.Source();
        mEngine.reset(new CEngine(settings));
        mProxy.reset(new CProxy(mEngine.get()));
        mTap.reset(new CTap(*mProxy));
        mEngine->SetProxy(mTap.get());
    }

    void TearDown() override
    {
        // As the application does: the mirrors go first, then the engine with its threads.
        mProxy.reset();
        mEngine.reset();
        mTap.reset();
        mHost.Stop();
    }

    // One GUI frame: the engine's macros to the proxy, then the frame's end.
    void Frame()
    {
        mEngine->DeliverToProxy();
        mProxy->Update(0.05f);
    }

    // Runs frames until the condition holds; false when the deadline passed first.
    bool RunUntil(const std::function<bool()>& condition, int timeoutMs = kDeadlineMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;)
        {
            Frame();
            if (condition())
            {
                return true;
            }
            if (std::chrono::steady_clock::now() > deadline)
            {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(kFramePauseMs));
        }
    }

    CPrxVindManager* Units() { return mProxy->GetPrxVindManager(); }

    // The fake unit's address with the port its socket is bound to.
    CIpAddress AddressOf(size_t unit) const
    {
        return CIpAddress(mHost.GetBoundIp(unit), mHost.GetBoundPort(unit));
    }

    // The fake unit whose address the mirror shows, or -1.
    int FakeShownBy(const CPrxVind* mirror) const
    {
        for (size_t i = 0; i < mHost.GetUnitCount(); ++i)
        {
            if (mirror && mirror->GetIpAddress() == AddressOf(i))
            {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // True when every value of the mirror equals the fake unit's.
    bool Shows(const CPrxVind* mirror, size_t unit) const
    {
        if (!mirror)
        {
            return false;
        }
        const CFakeUnitState s = mHost.GetUnit(unit);
        const CMacAddress mac(s.mac[0], s.mac[1], s.mac[2], s.mac[3], s.mac[4], s.mac[5]);
        const CDate date = mirror->GetDate();
        const CTime time = mirror->GetTime();
        return mirror->GetLabel() == s.label && mirror->GetIpAddress() == AddressOf(unit) &&
               mirror->GetSubnetMask().GetAddress() == s.subnetMask && mirror->GetMacAddress() == mac &&
               mirror->GetVersion() == CVersion(s.firmwareVersion[0], s.firmwareVersion[1], s.firmwareVersion[2]) &&
               mirror->GetVersionPcb() == CVersion(s.pcbVersion[0], s.pcbVersion[1], s.pcbVersion[2]) &&
               mirror->GetPcbSerial() == s.pcbSerial && mirror->GetOem() == s.oem &&
               date.GetYear() == s.year && date.GetMonth() == s.month && date.GetDay() == s.day &&
               time.GetHour() == s.hours && time.GetMinute() == s.minutes && time.GetSecond() == s.seconds &&
               mirror->GetState() == UPGRADE_IDLE && mirror->GetProgress() == 0.0f;
    }

    static std::vector<CFakeUnitState> DefaultUnits(unsigned count)
    {
        std::vector<CFakeUnitState> units;
        for (unsigned i = 0; i < count; ++i)
        {
            units.push_back(CFakeUnitState::MakeDefault(i + 1, kFirstUnit + i));
        }
        return units;
    }

    CFakeUnitHost mHost;
    CProbeClock mClock;  // the engine's clock: polls, identify period and expiry
    std::unique_ptr<CEngine> mEngine;
    std::unique_ptr<CProxy> mProxy;
    std::unique_ptr<CTap> mTap;
};

TEST_F(ProxyEngineTest, AUnitAppearsAsOneMirrorWithItsValuesAndARenameReachesIt)
{
    CFakeUnitState unit = CFakeUnitState::MakeDefault(1, kFirstUnit);
    unit.label = "Balcony rail";
    unit.subnetMask = 0xFFFF0000u;
    unit.firmwareVersion = {{3, 7, 9}};
    unit.pcbVersion = {{4, 2, 1}};
    unit.pcbSerial = 77001;
    unit.oem = 1;
    unit.year = 2031;
    unit.month = 12;
    unit.day = 24;
    unit.hours = 23;
    unit.minutes = 45;
    unit.seconds = 17;
    StartUnits({unit});

    CCodeCounter list;
    list.Observe(Units());
    ASSERT_TRUE(RunUntil([&]() { return Shows(Units()->GetPrxVind(0), 0); }))
        << "label " << (Units()->GetPrxVind(0) ? Units()->GetPrxVind(0)->GetLabel() : "(no mirror)");
    // All of it within the unit's first poll.
    EXPECT_EQ(1u, mHost.CountReceived(0, "glabl"));
    EXPECT_EQ(1u, Units()->GetCount());
    EXPECT_EQ(1, list.Count(NOTIFY_LIST));

    CPrxVind* mirror = Units()->GetPrxVind(0);
    CCodeCounter observer;
    observer.Observe(mirror);
    const int engineLabelNotes = mTap->CountUnitNotifications(0, NOTIFY_LABEL);
    ASSERT_TRUE(mHost.ChangeUnit(0, [](CFakeUnitState& s) { s.label = "Stage left"; }));
    // The next poll falls due on the engine's clock.
    mClock.Set(CVind::kPollPeriodMs);
    ASSERT_TRUE(RunUntil([&]() { return mirror->GetLabel() == "Stage left"; }));
    EXPECT_EQ(1, observer.Count(NOTIFY_LABEL));
    EXPECT_EQ(engineLabelNotes + 1, mTap->CountUnitNotifications(0, NOTIFY_LABEL));

    // The next poll reads the same label again: nothing more is notified.
    const size_t polls = mHost.CountReceived(0, "gseut");
    mClock.Set(2 * CVind::kPollPeriodMs);
    ASSERT_TRUE(RunUntil([&]() { return mHost.CountReceived(0, "gseut") > polls; }));
    for (int i = 0; i < 20; ++i)
    {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(kFramePauseMs));
    }
    EXPECT_EQ(1, observer.Count(NOTIFY_LABEL));
    EXPECT_EQ(engineLabelNotes + 1, mTap->CountUnitNotifications(0, NOTIFY_LABEL));
    EXPECT_EQ(1u, Units()->GetCount());
    EXPECT_TRUE(Shows(mirror, 0));
}

TEST_F(ProxyEngineTest, AUnitLeavingShiftsTheMirrorsAndAStaleRequestReachesNoOtherUnit)
{
    StartUnits(DefaultUnits(3));
    ASSERT_TRUE(RunUntil([&]() {
        if (Units()->GetCount() != 3)
        {
            return false;
        }
        for (std::uint32_t k = 0; k < 3; ++k)
        {
            const int unit = FakeShownBy(Units()->GetPrxVind(k));
            if (unit < 0 || !Shows(Units()->GetPrxVind(k), static_cast<size_t>(unit)) ||
                !Units()->GetPrxVind(k)->HasIdentity())
            {
                return false;
            }
        }
        return true;
    }));
    // The engine's order: the fake unit at each position.
    std::vector<size_t> order;
    for (std::uint32_t k = 0; k < 3; ++k)
    {
        order.push_back(static_cast<size_t>(FakeShownBy(Units()->GetPrxVind(k))));
    }
    const size_t first = order[0];
    const size_t leaving = order[1];
    const size_t last = order[2];
    CPrxVind* staleMirror = Units()->GetPrxVind(1);

    // The unit in the middle falls silent. The others answer the identify datagrams of the
    // engine's clock a little after 3, 6 and 9 seconds; the expiry pass at 11 seconds drops the
    // silent one, last seen at 0.
    ASSERT_TRUE(mHost.ChangeUnit(leaving, [](CFakeUnitState& s) { s.discoverySilent = true; }));
    for (std::int64_t ms : {3100, 6200, 9300})
    {
        const size_t identifies = mHost.GetIdentifyCount();
        mClock.Set(ms);
        ASSERT_TRUE(RunUntil([&]() { return mHost.GetIdentifyCount() > identifies; }));
        for (int i = 0; i < 10; ++i)
        {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(kFramePauseMs));
        }
    }
    ASSERT_EQ(3u, Units()->GetCount());

    // Just before the front end learns that the list changed, the mirror that still shows the
    // leaving unit sends a command: the engine's unit at that index is now another one.
    bool sent = false;
    mTap->before = [&](const CMacro& macro) {
        if (!sent && IsListNotification(macro))
        {
            sent = true;
            EXPECT_EQ(AddressOf(leaving), staleMirror->GetIpAddress());
            staleMirror->Blink();
            staleMirror->SetLabel("Not for you");
        }
    };
    mClock.Set(CVindManager::kUnitExpiryMs + CVindManager::kExpiryPassPeriodMs);
    ASSERT_TRUE(RunUntil([&]() { return sent; }));
    mTap->before = nullptr;

    // The list shrinks; each remaining mirror shows the unit now at its position.
    ASSERT_TRUE(RunUntil([&]() {
        return Units()->GetCount() == 2 && Shows(Units()->GetPrxVind(0), first) &&
               Shows(Units()->GetPrxVind(1), last) && Units()->GetPrxVind(1)->HasIdentity();
    }));

    // A command through the mirror now at position 1 reaches the last unit. The unit's commands
    // go out in the order they were queued, so a stale command carried out there would have
    // arrived before it.
    Units()->GetPrxVind(1)->SetLabel("Control");
    ASSERT_TRUE(RunUntil([&]() { return mHost.GetUnit(last).label == "Control"; }));
    EXPECT_EQ(1u, mHost.CountReceived(last, "slabl"));
    EXPECT_EQ(0u, mHost.CountReceived(last, "blink"));
    for (size_t unit : {first, leaving})
    {
        EXPECT_EQ(0u, mHost.CountReceived(unit, "slabl"));
        EXPECT_EQ(0u, mHost.CountReceived(unit, "blink"));
    }
}
}
