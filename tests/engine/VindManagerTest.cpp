// Unit list: identify datagrams, reading and checking discovery replies, intake, limits, expiry on
// the monotonic clock, and the requests of modules 89 and 90. The manager is driven by the test
// thread, which plays the engine thread; a real engine carries its outbound macros.
#include "engine/VindManager.h"

#include "engine/Vind.h"
#include "tests/engine/EngineProbe.h"
#include "tests/engine/VindTestSupport.h"
#include "support/TempDir.h"

#include <fstream>

#include <gtest/gtest.h>

namespace
{
const std::uint32_t kUnitA = 0x7F000005;  // 127.0.0.5
const std::uint32_t kUnitB = 0x7F000006;  // 127.0.0.6

std::string Reply(const std::string& ip, const std::string& port = "", const std::string& label = "Kalvind")
{
    std::string text = "<kelmar_identify label=\"" + label + "\"><ip>" + ip + "</ip>";
    if (!port.empty())
    {
        text += "<port>" + port + "</port>";
    }
    return text + "</kelmar_identify>";
}

std::string Reply(std::uint32_t ip, std::uint16_t port)
{
    return Reply(CIpAddress(ip).ToString(), std::to_string(port));
}

class VindManagerTest : public ::testing::Test
{
protected:
    VindManagerTest()
        : mEngine(MakeLoopbackSettings(mEngineSink.GetIp(), mEngineSink.GetPort()))
    {
        mEngine.SetProxy(&mReceiver);
    }

    void Make(unsigned maxUnits = CEngineSettings::kMaxUnits,
              const CEngineSettings::TThreadStarter& starter = CEngineSettings::TThreadStarter())
    {
        CEngineSettings settings = MakeLoopbackSettings(mSink.GetIp(), mSink.GetPort());
        settings.maxUnits = maxUnits;
        settings.steadyMilliseconds = mClock.Source();
        settings.startThread = starter;
        mManager.reset(new CVindManager(&mEngine, settings));
    }

    // One engine tick at the clock's current time.
    void Tick() { mManager->Update(0.025f); }

    // Queues a unit's reply as if it came from its own address.
    bool Announce(std::uint32_t ip, std::uint16_t port) { return mManager->ParseIdentifyReply(Reply(ip, port), ip); }

    // A new manager listing A on portA and B on portB at nowMs; true when both are listed.
    bool ListTwoUnits(std::int64_t nowMs, std::uint16_t portA, std::uint16_t portB,
                      const CEngineSettings::TThreadStarter& starter = CEngineSettings::TThreadStarter())
    {
        Make(CEngineSettings::kMaxUnits, starter);
        mClock.Set(nowMs);
        const bool announced = Announce(kUnitA, portA) && Announce(kUnitB, portB);
        Tick();
        return announced && mManager->GetCount() == 2u;
    }

    // Announces unit B again at `nowMs`, so that it stays listed; forgets what was heard so far.
    void KeepUnitB(std::int64_t nowMs)
    {
        mClock.Set(nowMs);
        EXPECT_TRUE(Announce(kUnitB, 8));
        Tick();
        mEngine.DeliverToProxy();
        mReceiver.Clear();
    }

    // Lets the units last heard at `heardMs` expire; the failures heard then.
    std::vector<std::string> ExpireUnitsHeardAt(std::int64_t heardMs)
    {
        mClock.Set(heardMs + CVindManager::kUnitExpiryMs + CVindManager::kExpiryPassPeriodMs);
        Tick();
        mEngine.DeliverToProxy();
        std::vector<std::string> reasons;
        for (const CMessage& failure : mReceiver.GetReplies(TModuleId::Engine, TMessageId::ccBeepFailure))
        {
            reasons.push_back(failure.GetArgument1().GetString());
        }
        mReceiver.Clear();
        return reasons;
    }

    size_t ListNotifications()
    {
        mEngine.DeliverToProxy();
        return mReceiver.CountNotify(TModuleId::VindManager, NOTIFY_LIST);
    }

    CIpAddress AddressAt(std::uint32_t index)
    {
        CVind* unit = mManager->GetVind(index);
        return unit != nullptr ? unit->GetIpAddress() : CIpAddress();
    }

    CProbeLog mLog;
    CProbeSocket mEngineSink;
    CEngine mEngine;
    CProbeReceiver mReceiver;
    CProbeSocket mSink;
    CProbeClock mClock;
    std::unique_ptr<CVindManager> mManager;
};
}

TEST_F(VindManagerTest, IdentifyIsTheFifteenByteKeywordEveryThreeSeconds)
{
    ASSERT_TRUE(mSink.IsOpen());
    Make();
    std::string bytes;
    ASSERT_TRUE(mSink.Receive(bytes, 10000)) << "the first identify goes out at once";
    EXPECT_EQ(std::string("kelmar_identify"), bytes);
    EXPECT_EQ(15u, bytes.size());

    // The period is measured on the manager's clock: more than 3000 ms since the last attempt.
    const struct
    {
        std::int64_t now;
        bool sends;
    } steps[] = {{3000, false}, {3001, true}, {6001, false}, {6002, true}, {9002, false}, {9003, true}};
    for (const auto& step : steps)
    {
        mClock.Set(step.now);
        if (step.sends)
        {
            ASSERT_TRUE(mSink.Receive(bytes, 10000)) << "at " << step.now;
            EXPECT_EQ(std::string("kelmar_identify"), bytes);
        }
        else
        {
            EXPECT_FALSE(mSink.Receive(bytes, 300)) << "at " << step.now;
        }
    }
}

TEST_F(VindManagerTest, RepliesAreReadByTheirElements)
{
    const std::string root = "<kelmar_identify label=\"Kalvind\">";
    const std::string end = "</kelmar_identify>";
    const struct
    {
        std::string text;
        const char* address;  // with port; null: the reply is ignored
    } cases[] = {
        {Reply("192.168.1.20", "777"), "192.168.1.20:777"},
        {Reply("192.168.1.20:778"), "192.168.1.20:778"},
        {root + "<port>777</port><ip>192.168.1.20:5</ip>" + end, "192.168.1.20:5"},
        {Reply("10.0.0", "9"), "10.0.0.0:9"},
        {Reply("10.0.0.5:777:99"), "10.0.0.5:777"},
        {Reply("10.0.0.5:777:"), "10.0.0.5:777"},
        {Reply("300.1.2.3", "9"), "44.1.2.3:9"},
        {Reply("-1.+7.0.1", "7"), "255.7.0.1:7"},
        {Reply("4294967295.0.0.1", "9"), "255.0.0.1:9"},
        {Reply("10.0.0.5", "1"), "10.0.0.5:1"},
        {Reply("10.0.0.5", "65535"), "10.0.0.5:65535"},
        {Reply("10.0.0.5:65535"), "10.0.0.5:65535"},
        // Without a port from 1 to 65535 no unit can be reached: the reply is ignored, never
        // listed as a unit at port 0 or at a port cut to 16 bits.
        {root + "<port>777</port><ip>192.168.1.20</ip>" + end, nullptr},
        {Reply("10.0.0.5"), nullptr},
        {Reply("10.0.0.5", "0"), nullptr},
        {Reply("10.0.0.5", "65536"), nullptr},
        {Reply("10.0.0.5", "70000"), nullptr},
        {Reply("10.0.0.5", "-1"), nullptr},
        {Reply("10.0.0.5:0"), nullptr},
        {Reply("10.0.0.5:65536"), nullptr},
        {Reply("10.0.0.5:9", "0"), nullptr},
        {root + "<ip>10.0.0.5</ip>" + std::string("\0<port>9</port>", 15) + end, nullptr},
        {std::string("<?xml?><kelmar_identify label=\"Kalvind\"><ip>10.0.0.1</ip>\xC9"), nullptr},
        {root + "<ip>10.0.0.5</ip><ip>   </ip><ip/><port>9</port><name>x</name>" + end, "10.0.0.5:9"},
        {root + "<ip>10.0.0.5</ip><port>9</port>", "10.0.0.5:9"},
        {"<?xml version=\"1.0\"?>" + Reply("10.0.0.5", "9"), "10.0.0.5:9"},
        {Reply("10.0.0.5", "9") + std::string("\0<junk", 6), "10.0.0.5:9"},
        {root + end, nullptr},
        {Reply("4294967296.0.0.1"), nullptr},
        {Reply("10.0.x.5"), nullptr},
        {Reply("10..0.5"), nullptr},
        {Reply("10.0.0.5:"), nullptr},
        {Reply(" 10.0.0.5"), nullptr},
        {Reply("10.0.0.5\n"), nullptr},
        {Reply("10.0.0.5", " 9"), nullptr},
        {Reply("10.0.0.5", "x"), nullptr},
        {Reply("10.0.0.5", "9", "kalvind"), nullptr},
        {Reply("10.0.0.5", "9", "Kalvind2"), nullptr},
        {"<kelmar_identify><ip>10.0.0.5</ip></kelmar_identify>", nullptr},
        {"<other label=\"Kalvind\"><ip>10.0.0.5</ip></other>", nullptr},
        {std::string("\0", 1) + Reply("10.0.0.5", "9"), nullptr},
        {"", nullptr},
        {"kelmar_identify", nullptr},
    };
    for (const auto& c : cases)
    {
        CIpAddress address(1, 2, 3, 4, 5);
        const bool read = CVindManager::ReadIdentifyReply(c.text, address);
        if (c.address == nullptr)
        {
            EXPECT_FALSE(read) << c.text;
            EXPECT_EQ("1.2.3.4:5", address.ToStringWithPort()) << "untouched after " << c.text;
        }
        else
        {
            EXPECT_TRUE(read) << c.text;
            EXPECT_EQ(c.address, address.ToStringWithPort()) << c.text;
        }
    }
}

TEST_F(VindManagerTest, AReplyCountsOnlyFromTheAddressItAnnounces)
{
    const struct
    {
        const char* source;
        const char* announced;
        bool accepted;
    } cases[] = {
        {"127.0.0.5", "127.0.0.5", true},
        {"127.0.0.255", "127.0.0.255", true},
        {"127.0.0.6", "127.0.0.5", false},
        {"0.0.0.0", "0.0.0.0", false},
        {"255.255.255.255", "255.255.255.255", false},
        {"224.0.0.1", "224.0.0.1", false},
        {"239.255.255.250", "239.255.255.250", false},
    };
    Make();
    for (const auto& c : cases)
    {
        CIpAddress source, announced;
        source.Parse(c.source);
        announced.Parse(c.announced);
        EXPECT_EQ(c.accepted, CVindManager::IsAcceptablePeer(source.GetAddress(), announced.GetAddress()))
            << c.source << " announcing " << c.announced;
        EXPECT_EQ(c.accepted, mManager->ParseIdentifyReply(Reply(c.announced, "7"), source.GetAddress()));
    }
    // A reply without "ip" announces 0.0.0.0, which is never a unit.
    EXPECT_FALSE(mManager->ParseIdentifyReply("<kelmar_identify label=\"Kalvind\"/>", 0));
    Tick();
    EXPECT_EQ(2u, mManager->GetCount());
    EXPECT_EQ(1u, mLog.CountContaining("not sent from the address they announce"))
        << "the drops are counted in one line, not one line each";
}

TEST_F(VindManagerTest, RepliesArriveThroughTheDiscoverySocketAndWrongPeersAreDropped)
{
    Make();
    std::string bytes;
    std::uint32_t managerIp = 0;
    std::uint16_t managerPort = 0;
    ASSERT_TRUE(mSink.Receive(bytes, managerIp, managerPort, 10000));

    CProbeSocket impostor("127.0.0.6");
    CProbeSocket unitA("127.0.0.5");
    CProbeSocket unitB("127.0.0.8");
    CProbeSocket unitC("127.0.0.9");
    for (int i = 0; i < 5; ++i)
    {
        ASSERT_TRUE(impostor.SendTo(Reply("127.0.0.7", "7"), managerIp, managerPort));
    }
    ASSERT_TRUE(unitA.SendTo(Reply("127.0.0.5", "7"), managerIp, managerPort));
    // A datagram of exactly the buffer's size, and one longer than the buffer, which is cut.
    std::string full = Reply("127.0.0.8", "7");
    full.resize(CVindManager::kReceiveBufferBytes, ' ');
    ASSERT_TRUE(unitB.SendTo(full, managerIp, managerPort));
    std::string longer = Reply("127.0.0.9", "7");
    longer.resize(2 * CVindManager::kReceiveBufferBytes, 'x');
    ASSERT_TRUE(unitC.SendTo(longer, managerIp, managerPort));

    ASSERT_TRUE(PumpUntil(mEngine, [this]() {
        Tick();
        return mManager->GetCount() == 3;
    }));
    EXPECT_EQ("127.0.0.5:7", AddressAt(0).ToStringWithPort());
    EXPECT_EQ("127.0.0.8:7", AddressAt(1).ToStringWithPort());
    EXPECT_EQ("127.0.0.9:7", AddressAt(2).ToStringWithPort());
    EXPECT_FALSE(mManager->FindByAddress(CIpAddress(127, 0, 0, 7, 7)));
    EXPECT_EQ(1u, mLog.CountContaining("not sent from the address they announce"));
}

TEST_F(VindManagerTest, IntakeAddsNewAddressesOnceAndRefreshesKnownOnesSilently)
{
    Make();
    EXPECT_TRUE(Announce(kUnitA, 7));
    EXPECT_TRUE(Announce(kUnitA, 7));
    EXPECT_TRUE(Announce(kUnitA, 8));
    Tick();
    ASSERT_EQ(2u, mManager->GetCount()) << "the same address with another port is another unit";
    EXPECT_EQ(1u, ListNotifications());
    EXPECT_EQ(CIpAddress(kUnitA, 7), AddressAt(0));
    EXPECT_EQ(CIpAddress(kUnitA, 8), AddressAt(1));
    EXPECT_EQ(1, mManager->IndexOf(mManager->GetVind(1)));
    EXPECT_EQ(-1, mManager->IndexOf(nullptr));
    EXPECT_EQ(nullptr, mManager->GetVind(2));
    EXPECT_TRUE(mManager->FindByAddress(CIpAddress(kUnitA, 8)));

    mClock.Advance(500);
    EXPECT_TRUE(Announce(kUnitA, 8));
    Tick();
    EXPECT_EQ(mClock.Get(), mManager->GetVind(1)->GetLastSeen());
    EXPECT_EQ(0, mManager->GetVind(0)->GetLastSeen());
    Tick();
    EXPECT_EQ(2u, mManager->GetCount());
    EXPECT_EQ(1u, ListNotifications()) << "a refresh notifies nothing";
}

TEST_F(VindManagerTest, UnitsBeyondTheLimitAreIgnoredAndLoggedOnce)
{
    Make(2);
    for (std::uint16_t port = 1; port <= 8; ++port)
    {
        EXPECT_TRUE(Announce(kUnitA, port));
    }
    Tick();
    EXPECT_EQ(2u, mManager->GetCount());
    EXPECT_FALSE(mManager->FindByAddress(CIpAddress(kUnitA, 3)));
    EXPECT_EQ(1u, mLog.CountContaining("beyond the limit of 2"));

    // A known unit is still refreshed while the list is full.
    mClock.Advance(100);
    EXPECT_TRUE(Announce(kUnitA, 2));
    Tick();
    EXPECT_EQ(100, mManager->GetVind(1)->GetLastSeen());
}

TEST_F(VindManagerTest, TheAddressQueueIsBounded)
{
    Make(2);
    for (std::uint32_t i = 0; i < CVindManager::kMaxQueuedAddresses; ++i)
    {
        ASSERT_TRUE(Announce(0x7F010000 + i + 1, 7)) << i;
    }
    EXPECT_FALSE(Announce(kUnitB, 7));
    EXPECT_EQ(1u, mLog.CountContaining("too many waiting"));
    Tick();
    EXPECT_EQ(2u, mManager->GetCount());
    EXPECT_TRUE(Announce(kUnitB, 7)) << "the intake emptied the queue";
}

TEST_F(VindManagerTest, ASilentUnitLeavesBetweenTenAndElevenSecondsAfterItsLastReply)
{
    ASSERT_TRUE(ListTwoUnits(0, 7, 7));

    std::int64_t left = -1;
    for (std::int64_t now = 25; now <= 20000 && left < 0; now += 25)
    {
        mClock.Set(now);
        if (now % 1000 == 0)
        {
            EXPECT_TRUE(Announce(kUnitB, 7));
        }
        Tick();
        if (mManager->GetCount() == 1)
        {
            left = now;
        }
    }
    EXPECT_GT(left, CVindManager::kUnitExpiryMs);
    EXPECT_LE(left, CVindManager::kUnitExpiryMs + 1000 + 25);
    EXPECT_EQ(CIpAddress(kUnitB, 7), AddressAt(0)) << "the later unit moved down one index";
    EXPECT_EQ(2u, ListNotifications());

    // It comes back as a new unit at the end of the list.
    EXPECT_TRUE(Announce(kUnitA, 7));
    Tick();
    EXPECT_EQ(CIpAddress(kUnitA, 7), AddressAt(1));
    EXPECT_EQ(3u, ListNotifications());
}

// After a stall of the engine thread longer than the expiry time, the replies that came in
// meanwhile count first: a unit that answered stays (the same unit), only a silent one leaves.
TEST_F(VindManagerTest, AfterAStallTheRepliesThatArrivedCountBeforeExpiry)
{
    ASSERT_TRUE(ListTwoUnits(0, 7, 7));
    EXPECT_EQ(1u, ListNotifications());
    CVind* const answering = mManager->GetVind(0);
    mClock.Set(3 * CVindManager::kUnitExpiryMs);
    EXPECT_TRUE(Announce(kUnitA, 7));
    Tick();
    ASSERT_EQ(1u, mManager->GetCount());
    ASSERT_EQ(answering, mManager->GetVind(0));
    EXPECT_EQ(mClock.Get(), answering->GetLastSeen());
    EXPECT_EQ(2u, ListNotifications()) << "one change: the silent unit left";
}

// A monotonic source that steps back an hour neither expires a unit nor keeps a silent one
// listed for that hour: its ten seconds count from the step.
TEST_F(VindManagerTest, AfterTheSourceSteppedBackASilentUnitStillLeavesAfterTenSeconds)
{
    Make();
    const std::int64_t start = 3600 * 1000 + 5000;
    mClock.Set(start);
    EXPECT_TRUE(Announce(kUnitA, 7));
    Tick();
    ASSERT_EQ(1u, mManager->GetCount());

    std::int64_t left = -1;
    for (std::int64_t now = 0; now <= 20000 && left < 0; now += 25)
    {
        mClock.Set(now);
        Tick();
        if (mManager->GetCount() == 0)
        {
            left = now;
        }
    }
    EXPECT_GT(left, CVindManager::kUnitExpiryMs);
    EXPECT_LE(left, CVindManager::kUnitExpiryMs + 1000 + 25);
}

// The count comes last, after one identity per unit in list order, all in one macro: the front end
// learns which unit stands where without asking each position.
TEST_F(VindManagerTest, GetCountIsAnsweredAfterTheUnitsIdentitiesInListOrderAndOtherRequestsAreNot)
{
    Make();
    EXPECT_TRUE(Announce(kUnitA, 7));
    EXPECT_TRUE(Announce(kUnitB, 8));
    Tick();
    ASSERT_EQ(2u, mManager->GetCount());
    mEngine.DeliverToProxy();
    mReceiver.Clear();
    CMessage request = MakeRequest(TModuleId::VindManager, TMessageId::GetCount, 4);
    request.SetIndex7(9);
    request.SetArgument1(CArgument(std::string("ignored")));
    request.SetArgument2(CArgument(5u));
    mManager->Dispatch(request);
    mManager->Dispatch(MakeRequest(TModuleId::VindManager, TMessageId::GetLabel));
    mEngine.DeliverToProxy();

    const std::vector<CMessage> messages = mReceiver.GetMessagesOf(TModuleId::VindManager);
    ASSERT_EQ(3u, messages.size());
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(TMessageId::ccGetIdentity, messages[i].GetId());
        EXPECT_EQ(static_cast<std::int32_t>(i), messages[i].GetIndex1());
        EXPECT_EQ(9, messages[i].GetIndex7());
        EXPECT_EQ(static_cast<std::uint32_t>(mManager->GetVind(i)->GetIdentity()),
                  messages[i].GetArgument1().GetUnsigned());
        EXPECT_EQ(ARGUMENT_UNKNOWN, messages[i].GetArgument2().GetType());
    }
    const CMessage& reply = messages[2];
    EXPECT_EQ(TModuleId::VindManager, reply.GetModule());
    EXPECT_EQ(TMessageId::GetCount, reply.GetId());
    EXPECT_EQ(4, reply.GetIndex1());
    EXPECT_EQ(9, reply.GetIndex7());
    EXPECT_EQ(ARGUMENT_UNSIGNED, reply.GetArgument1().GetType());
    EXPECT_EQ(2u, reply.GetArgument1().GetUnsigned());
    EXPECT_EQ(ARGUMENT_UNKNOWN, reply.GetArgument2().GetType());
}

TEST_F(VindManagerTest, AUnitRequestIsCarriedOutOnlyByTheUnitItNames)
{
    Make();
    EXPECT_TRUE(Announce(kUnitA, 7));
    EXPECT_TRUE(Announce(kUnitB, 8));
    Tick();
    ASSERT_EQ(2u, mManager->GetCount());
    mEngine.DeliverToProxy();
    mReceiver.Clear();

    const struct
    {
        std::int32_t index;
        CIpAddress sender;
        bool answered;
    } cases[] = {
        {1, CIpAddress(), true},
        {1, CIpAddress(kUnitB, 8), true},
        {0, CIpAddress(kUnitA, 7), true},
        {1, CIpAddress(kUnitA, 7), false},
        {1, CIpAddress(kUnitB, 9), false},
        {1, CIpAddress(kUnitB, 0), false},
        {-1, CIpAddress(), false},
        {2, CIpAddress(), false},
    };
    size_t dropped = 0;
    for (const auto& c : cases)
    {
        mReceiver.Clear();
        CMessage request = MakeRequest(TModuleId::Vind, TMessageId::ccGetIpAddress, c.index);
        request.SetSender(c.sender);
        mManager->Dispatch(request);
        mEngine.DeliverToProxy();
        std::vector<CMessage> replies = mReceiver.GetReplies(TModuleId::Vind, TMessageId::ccGetIpAddress);
        if (c.answered)
        {
            ASSERT_EQ(1u, replies.size()) << c.index << " from " << c.sender.ToStringWithPort();
            EXPECT_EQ(AddressAt(static_cast<std::uint32_t>(c.index)), replies[0].GetArgument1().GetIpAddress());
        }
        else
        {
            EXPECT_TRUE(replies.empty()) << c.index << " from " << c.sender.ToStringWithPort();
        }
        if (!c.answered && c.index >= 0 && c.index < 2)
        {
            ++dropped;
        }
    }
    EXPECT_EQ(dropped, mLog.CountContaining("Dropped request 375 for unit 1"));
}

// A: 7 leaves in the same pass in which C: 9 joins, so the count stays 2 and B moves from index
// 1 to 0. A request naming a unit's identity reaches that unit wherever it stands, and none once
// it has left; the newcomer has a number of its own.
TEST_F(VindManagerTest, ARequestNamingAUnitReachesItWhereverItStandsAndNoneOnceItLeft)
{
    // The units get no transport thread: what is queued for them stays in their queues.
    const CEngineSettings::TThreadStarter noTransport = [](const std::string& name, std::function<void()> body) {
        if (name != "Discovery" && name != "EngineThread")
        {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        return std::thread(std::move(body));
    };
    ASSERT_TRUE(ListTwoUnits(1000, 7, 8, noTransport));
    const std::int32_t a = mManager->GetVind(0)->GetIdentity();
    const std::int32_t b = mManager->GetVind(1)->GetIdentity();
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_NE(a, b);
    mClock.Set(6000);
    EXPECT_TRUE(Announce(kUnitB, 8));
    Tick();

    mClock.Set(1000 + CVindManager::kUnitExpiryMs + CVindManager::kExpiryPassPeriodMs);
    EXPECT_TRUE(Announce(kUnitB, 8));
    EXPECT_TRUE(Announce(kUnitA, 9));
    Tick();
    ASSERT_EQ(2u, mManager->GetCount());
    EXPECT_EQ(CIpAddress(kUnitB, 8), AddressAt(0));
    EXPECT_EQ(CIpAddress(kUnitA, 9), AddressAt(1));
    const std::int32_t c = mManager->GetVind(1)->GetIdentity();
    EXPECT_TRUE(c > 0 && c != a && c != b) << c;
    EXPECT_EQ(b, mManager->GetVind(0)->GetIdentity());

    const struct
    {
        std::int32_t index;
        std::int32_t identity;
        CIpAddress answeredBy;
    } cases[] = {
        {1, b, CIpAddress(kUnitB, 8)},  // queued before the list moved B down
        {0, b, CIpAddress(kUnitB, 8)},
        {1, c, CIpAddress(kUnitA, 9)},
        {1, -1, CIpAddress(kUnitA, 9)},  // no identity: by position
        {0, a, CIpAddress()},           // A has left: nobody
        {1, a, CIpAddress()},
    };
    for (const auto& k : cases)
    {
        mEngine.DeliverToProxy();
        mReceiver.Clear();
        CMessage request = MakeRequest(TModuleId::Vind, TMessageId::ccGetIpAddress, k.index);
        request.SetIndex2(k.identity);
        mManager->Dispatch(request);
        mEngine.DeliverToProxy();
        const std::vector<CMessage> replies = mReceiver.GetReplies(TModuleId::Vind, TMessageId::ccGetIpAddress);
        if (k.answeredBy == CIpAddress())
        {
            EXPECT_TRUE(replies.empty()) << k.index << " naming " << k.identity;
            continue;
        }
        ASSERT_EQ(1u, replies.size()) << k.index << " naming " << k.identity;
        EXPECT_EQ(k.answeredBy, replies[0].GetArgument1().GetIpAddress());
        // The answer goes back to the position and identity that asked.
        EXPECT_EQ(k.index, replies[0].GetIndex1());
        EXPECT_EQ(k.identity, replies[0].GetIndex2());
    }
    EXPECT_EQ(2u, mLog.CountContaining("Dropped request 375 for unit " + std::to_string(a) + ": it has left"));
    // Reads of a unit that left are dropped quietly.
    EXPECT_TRUE(mReceiver.GetReplies(TModuleId::Engine, TMessageId::ccBeepFailure).empty());

    // A command for a unit that left, a restore's first step included, reaches no other unit
    // and shows why nothing was sent.
    for (const TMessageId id : {TMessageId::ccBlink, TMessageId::ccExamineBackup})
    {
        mReceiver.Clear();
        const std::size_t queued0 = mManager->GetVind(0)->GetQueuedCount();
        const std::size_t queued1 = mManager->GetVind(1)->GetQueuedCount();
        CMessage command = MakeRequest(TModuleId::Vind, id, 0);
        command.SetIndex2(a);
        mManager->Dispatch(command);
        mEngine.DeliverToProxy();
        const std::vector<CMessage> failures = mReceiver.GetReplies(TModuleId::Engine, TMessageId::ccBeepFailure);
        ASSERT_EQ(1u, failures.size());
        EXPECT_EQ("Nothing sent: the unit has left the list", failures[0].GetArgument1().GetString());
        EXPECT_EQ(queued0, mManager->GetVind(0)->GetQueuedCount());
        EXPECT_EQ(queued1, mManager->GetVind(1)->GetQueuedCount());
        EXPECT_FALSE(mManager->GetVind(0)->IsBackupFileBeingRead() || mManager->GetVind(1)->IsBackupFileBeingRead());
    }

    // A unit answers for its identity.
    mReceiver.Clear();
    mManager->Dispatch(MakeRequest(TModuleId::Vind, TMessageId::ccGetIdentity, 0));
    mEngine.DeliverToProxy();
    const std::vector<CMessage> identity = mReceiver.GetReplies(TModuleId::Vind, TMessageId::ccGetIdentity);
    ASSERT_EQ(1u, identity.size());
    EXPECT_EQ(static_cast<std::uint32_t>(b), identity[0].GetArgument1().GetUnsigned());
}

TEST_F(VindManagerTest, AUnitThatLeavesDuringARestoreShowsThatTheRestoreFailed)
{
    ASSERT_TRUE(ListTwoUnits(1000, 7, 8));
    // Nothing answers at the unit's address, so the restore stays behind the queue's window.
    std::string busy;
    ASSERT_TRUE(mManager->GetVind(0)->StartRestore(
        std::vector<std::string>(CRestoreWork::kWindow * 2, std::string("slablRestored")), busy));
    ASSERT_NE(mManager->GetVind(0)->GetServiceWork(), SERVICE_IDLE);
    KeepUnitB(6000);

    // A leaves with its restore half sent; B, idle, leaves quietly later.
    EXPECT_EQ(ExpireUnitsHeardAt(1000),
              std::vector<std::string>{"Restore failed: the unit left the list before all was sent. Its lists were not "
                                       "cleared\n127.0.0.5"});
    ASSERT_EQ(1u, mManager->GetCount());
    EXPECT_TRUE(ExpireUnitsHeardAt(6000).empty());
    EXPECT_EQ(0u, mManager->GetCount());
}

// A restore short enough to go into the queue at once runs until its outcome: a second one is
// refused, and a unit that leaves with it shows that it failed. When the program ends during a
// restore, that is what the log says, and nothing is reported.
TEST_F(VindManagerTest, AShortRestoreRunsUntilItsOutcomeAndAQuitCutsItShortQuietly)
{
    ASSERT_TRUE(ListTwoUnits(1000, 7, 8));
    // Nothing answers: the clearing is never confirmed and the rest waits behind it.
    const std::vector<std::string> commands = {"samcl", "slablShort", "sseme4"};
    std::string busy;
    ASSERT_TRUE(mManager->GetVind(0)->StartRestore(std::vector<std::string>{"slablShort"}, busy));
    EXPECT_NE(mManager->GetVind(0)->GetServiceWork(), SERVICE_IDLE);
    EXPECT_FALSE(mManager->GetVind(0)->StartRestore(commands, busy));
    EXPECT_EQ("the previous restore is still being sent", busy);
    ASSERT_TRUE(mManager->GetVind(1)->StartRestore(commands, busy));
    KeepUnitB(1000 + CVindManager::kUnitExpiryMs / 2);

    const std::vector<std::string> failures = ExpireUnitsHeardAt(1000);
    ASSERT_EQ(1u, mManager->GetCount());
    ASSERT_EQ(1u, failures.size());
    EXPECT_EQ(0u, failures[0].find("Restore failed: the unit left the list before ")) << failures[0];

    mManager.reset();
    mEngine.DeliverToProxy();
    EXPECT_TRUE(mReceiver.GetReplies(TModuleId::Engine, TMessageId::ccBeepFailure).empty());
    EXPECT_EQ(1u, mLog.CountContaining("commands were not sent, the program ended"));
    EXPECT_EQ(1u, mLog.CountContaining("the unit left the list"));
}

// A unit that leaves the list before its upgrade told it to reboot shows that the upgrade failed,
// with its name; the failure is told once, and a unit without an upgrade leaves quietly.
TEST_F(VindManagerTest, AUnitThatLeavesDuringItsUpgradeShowsThatTheUpgradeFailed)
{
    CTempDir folder;
    const std::string firmware = folder / "fw.bin";
    std::ofstream(firmware, std::ios::binary) << std::string(2500, 'x');
    // The units were last seen at 1000 and leave at the pass after 1000 + kUnitExpiryMs; an
    // upgrade asked for at 10000 has not given up its question by then, one asked at 1000 has.
    const std::int64_t leaveMs = 1000 + CVindManager::kUnitExpiryMs + CVindManager::kExpiryPassPeriodMs;
    ASSERT_LT(leaveMs - 10000, CVind::kStepGiveUpMs);
    struct TCase
    {
        const char* name;
        std::int64_t requestMs;  // 0: no upgrade
        std::vector<std::string> replies;  // the unit's answers before it falls silent
        std::vector<std::string> reasons;
    };
    const std::string left = "Upgrade failed: the unit left the list before it rebooted into the new version\n127.0.0.5";
    const TCase cases[] = {
        {"preparing", 10000, {"fprep0.3"}, {left}},
        {"asked to prepare", 10000, {}, {left}},
        // The question's time-out passes first: that is what is told, not the leaving too.
        {"timed out before it left", 1000, {}, {"Upgrade failed: the unit did not answer\n127.0.0.5"}},
        {"no upgrade", 0, {}, {}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ListTwoUnits(1000, 7, 8));
        CVind* unit = mManager->GetVind(0);
        if (c.requestMs > 0)
        {
            mClock.Set(c.requestMs);
            unit->Receive(MakeUnitRequest(TMessageId::ccUpgradeFirmware, CArgument(firmware)));
        }
        for (const std::string& reply : c.replies)
        {
            ASSERT_TRUE(unit->ParseReply(reply));
        }
        mEngine.DeliverToProxy();
        mReceiver.Clear();

        // Both units fall silent; the engine's clock moves on past their expiry.
        mClock.Set(leaveMs);
        Tick();
        mEngine.DeliverToProxy();
        ASSERT_EQ(0u, mManager->GetCount());
        std::vector<std::string> reasons;
        for (const CMessage& failure : mReceiver.GetReplies(TModuleId::Engine, TMessageId::ccBeepFailure))
        {
            reasons.push_back(failure.GetArgument1().GetString());
        }
        EXPECT_EQ(c.reasons, reasons);
    }
}

TEST_F(VindManagerTest, DeletingTheManagerWithUnitsNotifiesNothing)
{
    Make();
    EXPECT_TRUE(Announce(kUnitA, 7));
    EXPECT_TRUE(Announce(kUnitB, 7));
    EXPECT_TRUE(Announce(kUnitB, 8));
    Tick();
    EXPECT_EQ(1u, ListNotifications());
    EXPECT_TRUE(Announce(kUnitA, 9));
    mManager.reset();
    EXPECT_EQ(1u, ListNotifications());
}

TEST_F(VindManagerTest, ADiscoveryThreadThatCannotStartIsReported)
{
    testing::internal::CaptureStderr();
    Make(CEngineSettings::kMaxUnits, RefuseThread("Discovery"));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(mManager->IsDiscoveryRunning());
    EXPECT_NE(errors.find("running without units"), std::string::npos) << errors;
    EXPECT_EQ(1u, mLog.CountContaining("discovery thread could not be started"));
    std::string bytes;
    EXPECT_FALSE(mSink.Receive(bytes, 300));
    Tick();
    EXPECT_EQ(0u, mManager->GetCount());
}
