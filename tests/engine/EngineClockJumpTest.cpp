// The engine against fake units while clocks jump: the wall clock (gClock) an hour forward and
// back, and the engine's monotonic source stepping back. No unit may leave the list, and neither
// discovery, polling nor an upgrade's steps may stall or burst.
#include "engine/Engine.h"
#include "engine/VindManager.h"

#include "shared/foundation/Clock.h"
#include "shared/foundation/SteadyClock.h"
#include "support/TempDir.h"
#include "tests/engine/EngineProbe.h"
#include "tools/fakeunit/FakeUnitHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <map>

namespace
{
const std::uint32_t kClockJumpFirstUnit = 0x7F00003C;  // 127.0.0.60
const std::size_t kClockJumpUnits = 3;
const std::size_t kImageBytes = 100 * 1000;
// Long enough for about four identify periods and two poll periods.
const int kWindowMs = 12000;

class EngineClockJumpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (std::size_t i = 0; i < kClockJumpUnits; ++i)
        {
            ASSERT_EQ(static_cast<int>(i), mHost.AddUnit(CIpAddress(static_cast<std::uint32_t>(kClockJumpFirstUnit + i)).ToString()));
        }
        ASSERT_TRUE(mHost.Start("127.0.0.1", 0)) << mHost.GetLastError();
        mSavedClock = gClock;
        gClock = &mClock;

        CEngineSettings settings = MakeLoopbackSettings(INADDR_LOOPBACK, mHost.GetDiscoveryPort());
        std::shared_ptr<std::atomic<std::int64_t>> offset = mOffset;
        settings.steadyMilliseconds = [offset]() { return GetSteadyMilliseconds() + offset->load(); };
        mEngine.reset(new CEngine(settings));
        mEngine->SetProxy(&mReceiver);

        mImage.resize(kImageBytes);
        for (std::size_t i = 0; i < mImage.size(); ++i)
        {
            mImage[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
        }
        std::ofstream(mFolder / "firmware.bin", std::ios::binary) << mImage;
    }

    void TearDown() override
    {
        mEngine.reset();
        gClock = mSavedClock;
        mHost.Stop();
    }

    int AskCount()
    {
        return AskUnitCount(*mEngine, mReceiver);
    }

    CIpAddress AskAddress(std::int32_t index)
    {
        return AskUnitAddress(*mEngine, mReceiver, index);
    }

    // Waits for every unit in the list and its first poll.
    void ListUnits()
    {
        ASSERT_TRUE(PumpUntil(*mEngine, [&]() { return AskCount() == static_cast<int>(kClockJumpUnits); }));
        for (std::size_t i = 0; i < kClockJumpUnits; ++i)
        {
            ASSERT_TRUE(mHost.WaitForReceived(i, "gtoem", 1, 20000));
        }
        mListChanges = mReceiver.CountNotify(TModuleId::VindManager, NOTIFY_LIST);
    }

    // Asks the engine to upgrade unit 0 with the test's image.
    void RequestUpgrade()
    {
        const CIpAddress first(mHost.GetBoundIp(0), mHost.GetBoundPort(0));
        std::int32_t index = -1;
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(kClockJumpUnits) && index < 0; ++i)
        {
            if (AskAddress(i) == first)
            {
                index = i;
            }
        }
        ASSERT_GE(index, 0);
        CMessage request = MakeRequest(TModuleId::Vind, TMessageId::ccUpgradeFirmware, index);
        request.SetArgument1(CArgument(mFolder / "firmware.bin"));
        request.SetSender(first);
        SendRequest(*mEngine, request);
    }

    // Runs the window while `jump` is called every 50 ms, and checks what happened in it: no list
    // change, identify (unless told not to) and poll at their pace, an upgrade without extra steps.
    void RunWindow(const std::function<void(int step)>& jump, bool checkDiscovery = true)
    {
        const std::size_t identifies = mHost.GetIdentifyCount();
        std::vector<std::size_t> polls;
        for (std::size_t i = 0; i < kClockJumpUnits; ++i)
        {
            polls.push_back(mHost.CountReceived(i, "gtoem"));
        }
        int minimum = static_cast<int>(kClockJumpUnits);
        for (int step = 0; step * 50 < kWindowMs; ++step)
        {
            jump(step);
            if (step == 10)
            {
                RequestUpgrade();
            }
            if (step % 20 == 0)
            {
                minimum = std::min(minimum, AskCount());
            }
            PumpFor(*mEngine, 50);
        }
        minimum = std::min(minimum, AskCount());

        EXPECT_EQ(minimum, static_cast<int>(kClockJumpUnits)) << "a unit left the list";
        EXPECT_EQ(mReceiver.CountNotify(TModuleId::VindManager, NOTIFY_LIST), mListChanges) << "the list changed";
        // Identify every 3 s and a poll list every 5 s: in 12 s about 4 and 2; none means a stall,
        // many more a burst.
        const std::size_t identified = mHost.GetIdentifyCount() - identifies;
        if (checkDiscovery)
        {
            EXPECT_GE(identified, 2u) << "discovery stalled";
        }
        EXPECT_LE(identified, 8u) << "discovery burst";
        for (std::size_t i = 0; i < kClockJumpUnits; ++i)
        {
            const std::size_t polled = mHost.CountReceived(i, "gtoem") - polls[i];
            EXPECT_GE(polled, 1u) << "the polling of unit " << i << " stalled";
            EXPECT_LE(polled, 5u) << "the polling of unit " << i << " burst";
        }
        // Nothing is lost on loopback: each step goes once, none is resent.
        ASSERT_TRUE(mHost.WaitForReceived(0, "fupgr", 1, 30000)) << "the upgrade did not finish";
        std::string stored;
        EXPECT_TRUE(mHost.GetUnit(0).GetImage(stored));
        EXPECT_EQ(stored, mImage);
        EXPECT_EQ(mHost.CountReceived(0, "fupld"), (kImageBytes + 999) / 1000) << "chunks were resent";
        // The unit sums the whole image before it answers "fveri"; in a slow (sanitizer) build that
        // can outlast the resend time learnt from the chunks, so a repeat is allowed, a burst is not.
        const std::size_t verifies = mHost.CountReceived(0, "fveri");
        EXPECT_GE(verifies, 1u);
        EXPECT_LE(verifies, 4u) << "the verify step burst";
    }

    CProbeLog mLog;
    CTempDir mFolder;
    CFakeUnitHost mHost;
    CClock mClock;
    CClock* mSavedClock = nullptr;
    std::shared_ptr<std::atomic<std::int64_t>> mOffset = std::make_shared<std::atomic<std::int64_t>>(0);
    CProbeReceiver mReceiver;
    std::unique_ptr<CEngine> mEngine;
    std::string mImage;
    std::size_t mListChanges = 0;
};

// An hour (and a day) forward and back, again and again; the engine reads the computer's clock
// every tick, so each jump lasts until the next tick.
TEST_F(EngineClockJumpTest, WallClockJumpsChangeNothing)
{
    ASSERT_NO_FATAL_FAILURE(ListUnits());
    RunWindow([this](int step) {
        mClock.Update();
        CTime time = mClock.GetTime();
        CDate date = mClock.GetDate();
        const int hour = time.GetHour();
        if (step % 2 == 0)
        {
            time.SetHour(static_cast<unsigned>((hour + 1) % 24));
            date.SetDay(static_cast<unsigned>(date.GetDay() == 28 ? 1 : date.GetDay() + 1));
        }
        else
        {
            time.SetHour(static_cast<unsigned>((hour + 23) % 24));
        }
        mClock.SetTime(time);
        mClock.SetDate(date);
    });
}

// The engine's monotonic source steps an hour back once the units are listed, and again a few
// seconds later: no unit leaves, polling and the upgrade go on at their pace.
TEST_F(EngineClockJumpTest, MonotonicSourceSteppingBackKeepsUnitsPollsAndUpgrade)
{
    ASSERT_NO_FATAL_FAILURE(ListUnits());
    RunWindow([this](int step) {
        if (step == 0 || step == 100)
        {
            mOffset->fetch_sub(3600 * 1000);
        }
    }, false);
}

// The same, for discovery: the identify datagram and the expiry pass restart from the earlier
// reading instead of waiting an hour for the source to pass their last one.
TEST_F(EngineClockJumpTest, MonotonicSourceSteppingBackKeepsDiscovery)
{
    ASSERT_NO_FATAL_FAILURE(ListUnits());
    RunWindow([this](int step) {
        if (step == 0 || step == 100)
        {
            mOffset->fetch_sub(3600 * 1000);
        }
    });
}
}  // namespace
