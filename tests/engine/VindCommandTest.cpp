// Tests of a unit's commands on the wire against a fake unit on loopback: set requests, the poll
// list and its cadence, the checks on requests and on the replies' sender, datagram sizes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/Vind.h"
#include "engine/VindTestSupport.h"
#include "shared/foundation/Globals.h"

namespace
{
const char* const kStrangerIp = "127.0.0.3";

class VindCommandTest : public VindFixture
{
};

TEST_F(VindCommandTest, EachSetRequestSendsItsExactCommand)
{
    const struct
    {
        TMessageId id;
        CArgument argument;
        std::string command;
    } cases[] = {
        {TMessageId::SetLabel, CArgument(std::string("Stage left")), "slablStage left"},
        {TMessageId::SetLabel, CArgument(std::string()), "slabl"},
        {TMessageId::ccSetDate, CArgument(CDate(boost::gregorian::date(2024, 3, 5))), "sdate2024-03-05"},
        {TMessageId::ccSetTime, CArgument(CTime(37230.25f)), "stime10:20:30"},
        {TMessageId::ccSetTime, CArgument(CTime(-3723.0f)), "stime-01:02:03"},
        {TMessageId::ccSetIpAddress, CArgument(CIpAddress(192, 168, 1, 20, 777)), "sipad192.168.1.20"},
        {TMessageId::ccSetSubnetMask, CArgument(CIpAddress(255, 255, 255, 0)), "ssubn255.255.255.0"},
        {TMessageId::ccSetMacAddress, CArgument(CMacAddress(0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E)),
         "smaca00:1A:2B:3C:4D:5E"},
        {TMessageId::ccSetPcbSerial, CArgument(std::uint32_t(4294967295u)), "spser4294967295"},
        {TMessageId::ccBlink, CArgument(), "blink"},
        {TMessageId::ccFactoryDefaults, CArgument(), "fadef"},
        // The stored OEM flag of a new unit of this identity is 0: ask for 1.
        {TMessageId::ccToggleOem, CArgument(), "stoem1"},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases)
    {
        mUnit->Receive(MakeUnitRequest(c.id, c.argument));
        expected.push_back(Datagram(c.command));
    }
    Drain();
    EXPECT_EQ(Received(), expected);
    // Toggling does not change the stored flag: the next poll reads it back.
    EXPECT_EQ(mUnit->GetOem(), 0u);

    ClearReceived();
    mUnit->ParseReply("gtoem3");
    mUnit->Receive(MakeUnitRequest(TMessageId::ccToggleOem));
    Drain();
    EXPECT_EQ(Received(), std::vector<std::string>{Datagram("stoem0")});
}

TEST_F(VindCommandTest, WrongArgumentTypesAreDroppedAndLogged)
{
    const struct
    {
        TMessageId id;
        CArgument argument;
    } cases[] = {
        {TMessageId::SetLabel, CArgument(1.5f)},
        {TMessageId::SetLabel, CArgument()},
        {TMessageId::ccSetDate, CArgument(CTime(10.0f))},
        {TMessageId::ccSetTime, CArgument(CDate())},
        {TMessageId::ccSetIpAddress, CArgument(std::string("10.0.0.5"))},
        {TMessageId::ccSetSubnetMask, CArgument(std::uint32_t(0xFFFFFF00u))},
        {TMessageId::ccSetMacAddress, CArgument(std::string("00:1A:2B:3C:4D:5E"))},
        {TMessageId::ccSetPcbSerial, CArgument(true)},
    };
    for (const auto& c : cases)
    {
        mUnit->Receive(MakeUnitRequest(c.id, c.argument));
    }
    Drain();
    EXPECT_TRUE(Received().empty()) << "no default value may be sent, e.g. " << Received().front();
    EXPECT_EQ(mLog.Find("Vind", "argument is of type").size(), std::size(cases));
    EXPECT_EQ(mLog.Find("Vind", "type 7 \"Time\" instead of \"Date\"").size(), 1u);
}

TEST_F(VindCommandTest, RequestsForAnotherSenderAddressAreDropped)
{
    const CIpAddress otherPort(mAddress.GetAddress(), static_cast<uint16_t>(mAddress.GetPort() + 1));
    const CIpAddress otherIp(CFakeAddress::FromText(kStrangerIp), mAddress.GetPort());
    const struct
    {
        CIpAddress sender;
        bool carriedOut;
    } cases[] = {
        {CIpAddress(), true},
        {mAddress, true},
        {otherPort, false},
        {otherIp, false},
        {CIpAddress(mAddress.GetAddress(), 0), false},
    };
    std::vector<std::string> expected;
    int dropped = 0;
    for (const auto& c : cases)
    {
        CMessage request = MakeUnitRequest(TMessageId::SetLabel, CArgument(std::string("L")));
        request.SetSender(c.sender);
        mUnit->Receive(request);
        CMessage blink = MakeUnitRequest(TMessageId::ccBlink);
        blink.SetSender(c.sender);
        mUnit->Receive(blink);
        if (c.carriedOut)
        {
            expected.push_back(Datagram("slablL"));
            expected.push_back(Datagram("blink"));
        }
        else
        {
            dropped += 2;
        }
    }
    Drain();
    EXPECT_EQ(Received(), expected);
    EXPECT_EQ(mLog.Find("Vind", "it was meant for").size(), static_cast<size_t>(dropped));
}

TEST_F(VindCommandTest, TheTransportThreadCarriesTheUnitsAddress)
{
    EXPECT_TRUE(WaitUntil([this]() { return HasThreadNamed(mAddress.ToStringWithPort()); }));
    // An address that does not fit the 15 characters of a thread name goes without its port.
    const CIpAddress wide(127, 100, 200, 201, 16945);  // loopback: nothing may leave the machine
    CVind unit(nullptr, wide, mClock.Settings());
    EXPECT_TRUE(WaitUntil([]() { return HasThreadNamed("127.100.200.201"); }));
}

TEST_F(VindCommandTest, RequestsOutsideTheTableQueueNothing)
{
    for (TMessageId id : {static_cast<TMessageId>(386), TMessageId::Notify, TMessageId::GetCount,
                          TMessageId::ccGetVersion, TMessageId::Unknown})
    {
        mUnit->Receive(MakeUnitRequest(id, CArgument(std::string("x"))));
    }
    Drain();
    EXPECT_TRUE(Received().empty());
}

TEST_F(VindCommandTest, PollListGoesOutInOrderWithActionListsOnlyInServiceMode)
{
    const std::vector<std::string> properties = {
        "gtoem", "gverf", "gverp", "gmaca", "gsubn", "gdate", "gtime", "glabl",
        "gpser", "gseme", "gsedu", "gseup", "gseop", "gsela", "gselo", "gseut",
    };
    for (unsigned char superuser : {0, 1})
    {
        const unsigned char saved = gSuperuser;
        gSuperuser = superuser;
        MakeUnit();
        ClearReceived();
        mClock.Set(1000);
        mUnit->Poll(0.025f);
        Drain();
        // The flag is set before any unit thread runs and read by them: restored after this one.
        mUnit.reset();
        gSuperuser = saved;

        std::vector<std::string> expected;
        for (const std::string& word : properties)
        {
            expected.push_back(Datagram(word));
        }
        if (superuser)
        {
            expected.push_back(Datagram("gamco"));
        }
        EXPECT_EQ(Received(), expected) << "service mode " << int(superuser);
    }
}

TEST_F(VindCommandTest, PollRepeatsEveryFiveSecondsOfTheEnginesClock)
{
    // One engine step after another on the unit's clock: the first call polls, the next one 5 s later.
    const std::int64_t start = 1000000;
    mClock.Set(start);
    mUnit->Poll(0.025f);
    Drain();
    while (mClock.Get() < start + CVind::kPollPeriodMs - 25)
    {
        mClock.Advance(25);
        mUnit->Poll(0.025f);
    }
    Drain();
    EXPECT_EQ(mHost.CountReceived(0, "gtoem"), 1u);
    mClock.Advance(25);
    mUnit->Poll(0.025f);
    Drain();
    EXPECT_EQ(mHost.CountReceived(0, "gtoem"), 2u);
    EXPECT_EQ(mHost.CountReceived(0, "gseut"), 2u);

    // A stall of a minute gives one poll, not twelve, and the rhythm starts afresh.
    const std::int64_t late = start + 60000;
    for (std::int64_t now : {late, late + 1, late + CVind::kPollPeriodMs - 1})
    {
        mClock.Set(now);
        mUnit->Poll(0.025f);
        Drain();
    }
    EXPECT_EQ(mHost.CountReceived(0, "gtoem"), 3u);
    mClock.Set(late + CVind::kPollPeriodMs);
    mUnit->Poll(0.025f);
    Drain();
    EXPECT_EQ(mHost.CountReceived(0, "gtoem"), 4u);
}

TEST_F(VindCommandTest, PollRepliesFillTheUnitsValues)
{
    // Differs from a new unit's value and is asked last: once it is stored, every reply has been read.
    ASSERT_TRUE(mHost.ChangeUnit(0, [](CFakeUnitState& state) { state.seut = -7; }));
    const CFakeUnitState state = mHost.GetUnit(0);
    mUnit->PollAt(0.025f, 0);
    ASSERT_TRUE(WaitUntil([&] { return mUnit->GetSeut() == -7; }));
    EXPECT_EQ(mUnit->GetLabel(), state.label);
    EXPECT_EQ(mUnit->GetPcbSerial(), state.pcbSerial);
    EXPECT_EQ(mUnit->GetMacAddress(), CMacAddress(state.mac.data()));
    EXPECT_EQ(mUnit->GetSubnetMask(), CIpAddress(state.subnetMask));
    EXPECT_EQ(mUnit->GetVersion(), CVersion(1, 5, 2));
    EXPECT_EQ(mUnit->GetVersionPcb(), CVersion(2, 1, 0));
    EXPECT_EQ(mUnit->GetDate().ToString(), "2024-01-01");
    EXPECT_EQ(mUnit->GetMemories(), state.memories);
}

TEST_F(VindCommandTest, RepliesFromAnotherAddressAreIgnoredAndCountedInTheLog)
{
    ASSERT_TRUE(mHost.ChangeUnit(0, [](CFakeUnitState& state) {
        state.replyFromIp = CFakeAddress::FromText(kStrangerIp);
    })) << mHost.GetLastError();
    mUnit->PollAt(0.025f, 0);
    Drain();

    // A datagram from the unit's own address, sent after every stray reply, is read; so by the
    // time it has been read every stray one has been seen.
    ASSERT_TRUE(mHost.ChangeUnit(0, [](CFakeUnitState& state) { state.replyFromIp.reset(); }));
    ASSERT_TRUE(mHost.SendToLastSender(0, "glablFrom the unit"));
    ASSERT_TRUE(WaitUntil([&] { return mUnit->GetLabel() == "From the unit"; }));
    EXPECT_EQ(mUnit->GetVersion(), CVersion());
    EXPECT_EQ(mUnit->GetPcbSerial(), 0u);
    EXPECT_EQ(mUnit->GetMacAddress(), CMacAddress());

    // One line at the first stray datagram, the rest counted and logged together at the end.
    EXPECT_EQ(mLog.Find("Vind", "other addresses").size(), 1u);
    mUnit.reset();
    const std::vector<std::string> lines = mLog.Find("Vind", "other addresses");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(": 1 datagrams ignored"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(": 15 datagrams ignored"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(kStrangerIp), std::string::npos) << lines[1];
}

TEST_F(VindCommandTest, LongDatagramsAreReadUpToTheBufferAndNoFurther)
{
    Drain();  // gives the fake unit a sender to answer to
    const std::string fill(CVind::kReceiveBufferBytes - CVind::kWordLength, 'x');
    ASSERT_TRUE(mHost.SendToLastSender(0, "glabl" + fill));
    ASSERT_TRUE(WaitUntil([&] { return mUnit->GetLabel() == fill; }));

    ASSERT_TRUE(mHost.SendToLastSender(0, "glabl" + std::string(3000, 'y')));
    const std::string cut(CVind::kReceiveBufferBytes - CVind::kWordLength, 'y');
    ASSERT_TRUE(WaitUntil([&] { return mUnit->GetLabel() == cut; }));

    // The text ends at the first byte 0.
    ASSERT_TRUE(mHost.SendToLastSender(0, std::string("glablab\0cd", 10)));
    ASSERT_TRUE(WaitUntil([&] { return mUnit->GetLabel() == "ab"; }));
}

TEST_F(VindCommandTest, CommandsWithAByteZeroGoOutWhole)
{
    mUnit->QueueCommand(std::string("ab\0cd", 5));
    mUnit->QueueCommand("second");
    Drain();
    EXPECT_EQ(Received(), (std::vector<std::string>{std::string("ab\0cd\0", 6), Datagram("second")}));
}

// A unit whose transport thread waits at a gate before it starts, and which notes, when the
// thread's body has returned (the unit itself not yet destroyed), how many commands it left queued.
class VindTransportEndTest : public VindFixture
{
protected:
    struct CThreadEnd
    {
        std::promise<void> gate;
        std::atomic<CVind*> unit{nullptr};
        std::atomic<bool> ended{false};
        std::atomic<size_t> leftQueued{0};
    };

    void SetUp() override
    {
        VindFixture::SetUp();
        std::shared_ptr<CThreadEnd> end = mEnd;
        std::shared_future<void> opened = end->gate.get_future().share();
        CEngineSettings settings = mClock.Settings();
        settings.startThread = [end, opened](const std::string& name, std::function<void()> body) {
            return CEngineSettings().StartThread(name, [end, opened, body]() {
                opened.wait();
                body();
                end->leftQueued.store(end->unit.load()->GetQueuedCount());
                end->ended.store(true);
            });
        };
        mUnit = std::make_unique<CVind>(nullptr, mAddress, settings);
        mEnd->unit.store(mUnit.get());
    }

    void TearDown() override
    {
        if (!mOpened)
        {
            mEnd->gate.set_value();
        }
        VindFixture::TearDown();
    }

    void OpenGate()
    {
        mOpened = true;
        mEnd->gate.set_value();
    }

    std::shared_ptr<CThreadEnd> mEnd = std::make_shared<CThreadEnd>();
    bool mOpened = false;
};

TEST_F(VindTransportEndTest, DeletingTheUnitEndsItsThreadWithCommandsStillQueued)
{
    ASSERT_TRUE(mHost.ChangeUnit(0, [](CFakeUnitState& state) { state.mute = true; }));
    for (int i = 0; i < 100; ++i)
    {
        mUnit->QueueCommand("blink");
    }
    for (int i = 0; i < 100; ++i)
    {
        mUnit->PollAt(0.025f, i * CVind::kPollPeriodMs);
    }
    // One poll list at most waits behind the blinks, however many polls fell due.
    const size_t queued = mUnit->GetQueuedCount();
    ASSERT_EQ(queued, 100u + 16u);
    OpenGate();
    ASSERT_TRUE(WaitUntil([this]() { return mUnit->IsTransportRunning(); }));
    mUnit.reset();
    // The thread has ended with commands still queued; the fake unit gets exactly those the
    // thread sent before it ended, whenever its own receiver reads them, and nothing after.
    ASSERT_TRUE(mEnd->ended.load());
    const size_t left = mEnd->leftQueued.load();
    ASSERT_GT(left, 0u);
    const size_t sent = queued - left;
    EXPECT_TRUE(WaitUntil([&]() { return mHost.GetReceived(0).size() >= sent; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * CVind::kReceiveWaitMs));
    EXPECT_EQ(mHost.GetReceived(0).size(), sent);
}

// A unit whose transport thread cannot be made, then can.
class VindCommandQueueTest : public VindFixture
{
protected:
    void SetUp() override
    {
        std::shared_ptr<std::atomic<bool>> refuse = mRefuse;
        mSettings = mClock.Settings();
        mSettings.startThread = [refuse](const std::string& name, std::function<void()> body) {
            if (refuse->load())
            {
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            }
            return CEngineSettings().StartThread(name, std::move(body));
        };
        mRefuse->store(true);
        VindFixture::SetUp();
        mUnit = std::make_unique<CVind>(nullptr, mAddress, mSettings);
    }

    CEngineSettings mSettings;
    std::shared_ptr<std::atomic<bool>> mRefuse = std::make_shared<std::atomic<bool>>(false);
};

TEST_F(VindCommandQueueTest, AUnitWithoutTransportKeepsOnePollListAndTriesAgain)
{
    ASSERT_FALSE(mUnit->IsTransportRunning());
    const std::vector<std::string> startFailures = mLog.Find("Vind", "transport thread could not be started");
    ASSERT_EQ(startFailures.size(), 1u);
    // Ten poll periods and ten tries later: still one poll list queued, still one log line.
    for (int period = 0; period < 10; ++period)
    {
        mUnit->Poll(0.025f);
        EXPECT_EQ(mUnit->GetQueuedCount(), 16u) << "period " << period;
        mClock.Advance(CVind::kTransportRetryMs);
    }
    EXPECT_EQ(mLog.Find("Vind", "transport thread could not be started").size(), 1u);

    // Operator commands queued behind the poll list go out ahead of it, in their own order.
    mUnit->Receive(MakeUnitRequest(TMessageId::ccBlink));
    mUnit->Receive(MakeUnitRequest(TMessageId::SetLabel, CArgument(std::string("Front"))));
    mUnit->Receive(MakeUnitRequest(TMessageId::ccFactoryDefaults));
    mRefuse->store(false);
    // The next try starts the thread; the poll's rhythm is not due yet.
    mUnit->PollAt(0.025f, 0);
    ASSERT_TRUE(mUnit->IsTransportRunning() || WaitUntil([this]() { return mUnit->IsTransportRunning(); }));
    Drain();
    std::vector<std::string> expected = {Datagram("blink"), Datagram("slablFront"), Datagram("fadef")};
    for (const char* query : {"gtoem", "gverf", "gverp", "gmaca", "gsubn", "gdate", "gtime", "glabl", "gpser",
                              "gseme", "gsedu", "gseup", "gseop", "gsela", "gselo", "gseut"})
    {
        expected.push_back(Datagram(query));
    }
    EXPECT_EQ(Received(), expected);
    // The failed tries are counted in the unit's last line.
    mUnit.reset();
    const std::vector<std::string> lines = mLog.Find("Vind", "failures to make the unit's transport");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(": 1 failures"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(": 9 failures"), std::string::npos) << lines[1];
}

TEST_F(VindCommandQueueTest, TheQueueHoldsAFixedNumberOfCommands)
{
    const size_t extra = 100;
    size_t accepted = 0;
    for (size_t i = 0; i < CVind::kMaxQueuedCommands + extra; ++i)
    {
        accepted += mUnit->QueueCommand("blink") ? 1 : 0;
    }
    EXPECT_EQ(accepted, CVind::kMaxQueuedCommands);
    EXPECT_EQ(mUnit->GetQueuedCount(), CVind::kMaxQueuedCommands);
    // A poll list finds no room either.
    mUnit->Poll(0.025f);
    EXPECT_EQ(mUnit->GetQueuedCount(), CVind::kMaxQueuedCommands);
    EXPECT_EQ(mLog.Find("Vind", "because the unit's queue was full").size(), 1u);
    mUnit.reset();
    const std::vector<std::string> lines = mLog.Find("Vind", "because the unit's queue was full");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find(": " + std::to_string(extra + 16 - 1) + " commands refused"), std::string::npos)
        << lines[1];
}
}
