// Tests of what a unit tells the front end through a real unit list and engine: one notification
// per changed value and none for an unchanged one, the answers to get requests, and the index
// that notifications carry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Vind.h"
#include "engine/VindManager.h"
#include "tests/engine/EngineProbe.h"
#include "tests/engine/VindTestSupport.h"
#include "tools/fakeunit/FakeAddress.h"
#include "tools/fakeunit/FakeUnitHost.h"

namespace
{
// An engine whose discovery goes to a loopback socket that no unit answers, and a unit list of
// the test's own on that engine, to own the units under test.
class VindNotifyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mSink.IsOpen());
        // The engine and the unit list get the same settings, so unit discovery also goes to the
        // probe socket, which no unit answers.
        const CEngineSettings settings = MakeLoopbackSettings(mSink.GetIp(), mSink.GetPort());
        mEngine = std::make_unique<CEngine>(settings);
        // The receiver is installed before the unit list exists, so every message the engine hands
        // to its proxy in these tests ends up in mReceiver.
        mEngine->SetProxy(&mReceiver);
        mManager = std::make_unique<CVindManager>(mEngine.get(), settings);
    }

    void TearDown() override
    {
        // The unit list was built holding the engine's raw pointer, so it is destroyed first and
        // never outlives the engine it points at.
        mManager.reset();
        mEngine.reset();
    }

    // The unit notifications delivered so far.
    std::vector<CMessage> Notifications()
    {
        // Pushes any messages the engine still holds out to mReceiver; without this, notifications
        // a unit just raised might not be in the receiver's list yet.
        mEngine->DeliverToProxy();
        std::vector<CMessage> found;
        for (const CMessage& message : mReceiver.GetMessages())
        {
            // Keeps only unit notifications: replies to get requests and messages of other modules
            // are dropped.
            if (message.GetModule() == TModuleId::Vind && message.GetId() == TMessageId::Notify)
            {
                found.push_back(message);
            }
        }
        return found;
    }

    // Codes of the unit notifications delivered since the last call.
    std::vector<std::uint32_t> NewCodes()
    {
        const std::vector<CMessage> all = Notifications();
        std::vector<std::uint32_t> codes;
        // The receiver's list only grows, so starting at mSeen returns just the newer
        // notifications; with 3 already seen and 5 present, the codes of the last 2 are returned.
        for (size_t i = mSeen; i < all.size(); ++i)
        {
            // A unit notification carries its notify code as an unsigned first argument.
            codes.push_back(all[i].GetArgument1().GetUnsigned());
        }
        // Calling NewCodes and discarding the result therefore marks everything so far as seen,
        // which the tests do before the step they check.
        mSeen = all.size();
        return codes;
    }

    CProbeLog mLog;
    CProbeSocket mSink{"127.0.0.1"};
    CProbeReceiver mReceiver;
    std::unique_ptr<CEngine> mEngine;
    std::unique_ptr<CVindManager> mManager;
    // Count of notifications already handed out by NewCodes.
    size_t mSeen = 0;
};

std::vector<std::uint32_t> Codes(std::initializer_list<TNotify> codes)
{
    std::vector<std::uint32_t> result;
    for (TNotify code : codes)
    {
        // Stored as plain unsigned numbers so the list compares directly with what NewCodes
        // returns.
        result.push_back(static_cast<std::uint32_t>(code));
    }
    return result;
}

TEST_F(VindNotifyTest, EachChangedValueNotifiesOnceAndAnUnchangedOneNever)
{
    const struct
    {
        const char* reply;
        std::vector<std::uint32_t> codes;  // of the first reply; the repeated reply notifies nothing
    } cases[] = {
        {"glablStage left", Codes({NOTIFY_LABEL})},
        {"gverf1.5.2", Codes({NOTIFY_VERSION})},
        {"gverp2.1.0", Codes({NOTIFY_VERSION})},
        {"gtime10:20:30", Codes({NOTIFY_TIME})},
        {"gdate2024-03-05", Codes({NOTIFY_DATE})},
        {"gsubn255.255.255.0", Codes({NOTIFY_SUBNET_MASK})},
        {"gmaca00:1A:2B:3C:4D:5E", Codes({NOTIFY_MAC_ADDRESS})},
        {"gpser5", Codes({NOTIFY_PCB_SERIAL})},
        {"gtoem1", Codes({NOTIFY_OEM})},
        {"gseme8", Codes({NOTIFY_MEMORIES})},
        {"gsedu1", Codes({NOTIFY_DUPLICATE})},
        {"gseop1", Codes({NOTIFY_SEOP})},
        {"gseup1", Codes({NOTIFY_SEUP})},
        {"gsela1", Codes({NOTIFY_SELA_SELO_SEUT})},
        {"gselo1", Codes({NOTIFY_SELA_SELO_SEUT})},
        {"gseut1", Codes({NOTIFY_SELA_SELO_SEUT})},
        // Values equal to those of a new unit.
        {"glabl", {}},
        {"gverf", {}},
        {"gtime00:00", {}},
        {"gsubn0.0.0.0", {}},
        {"gmaca00:00:00:00:00:00", {}},
        {"gpser0", {}},
        {"gtoem0", {}},
        {"gseme16", {}},
        {"gsedu0", {}},
        {"gsela50", {}},
        {"gselo4.0", {}},
        {"gseut0", {}},
        // Malformed replies and replies that are not read.
        {"gmacaxx", {}},
        {"gsubn255.x.255.0", {}},
        {"gverf1.x", {}},
        {"gselaabc", {}},
        {"gtoem", {}},
        {"GLABLX", {}},
        {"slablX", {}},
    };
    for (const auto& c : cases)
    {
        // A fresh unit per case, so the first reply is always compared with a new unit's values
        // and no earlier case leaks in.
        CVind unit(mManager.get(), kNowhere);
        NewCodes();
        unit.ParseReply(c.reply);
        EXPECT_EQ(NewCodes(), c.codes) << c.reply;
        // The same reply again stores an equal value, so it must notify nothing; malformed replies
        // notify nothing on either pass.
        unit.ParseReply(c.reply);
        EXPECT_EQ(NewCodes(), std::vector<std::uint32_t>()) << c.reply << " again";
    }
}

TEST_F(VindNotifyTest, NotificationsOfAUnitOutsideTheListCarryIndexMinusOne)
{
    // This unit is never added to the unit list, which is why its notifications carry index -1.
    CVind unit(mManager.get(), kNowhere);
    unit.ParseReply("glablX");
    const std::vector<CMessage> notifications = Notifications();
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].GetIndex1(), -1);
    EXPECT_EQ(notifications[0].GetArgument1().GetType(), ARGUMENT_UNSIGNED);
}

TEST_F(VindNotifyTest, ProgressAndUpgradeState)
{
    CVind unit(mManager.get(), kNowhere);
    // 1.5 is stored as 1.0, so setting 1.0 next is no change and notifies nothing.
    unit.SetProgress(1.5f);
    EXPECT_EQ(NewCodes(), Codes({NOTIFY_PROGRESS}));
    unit.SetProgress(1.0f);
    EXPECT_EQ(NewCodes(), std::vector<std::uint32_t>());

    // Leaving the idle state resets progress from 1.0 to 0, so the state notification is followed
    // by a progress one.
    unit.SetUpgradeState(UPGRADE_PREPARING);
    EXPECT_EQ(NewCodes(), Codes({NOTIFY_STATE, NOTIFY_PROGRESS}));
    unit.SetUpgradeState(UPGRADE_PREPARING);
    EXPECT_EQ(NewCodes(), std::vector<std::uint32_t>());
    // Progress is already 0 after the last reset, so only the state change is told.
    unit.SetUpgradeState(UPGRADE_UPLOADING);
    EXPECT_EQ(NewCodes(), Codes({NOTIFY_STATE}));
}

TEST_F(VindNotifyTest, GetRequestsAreAnsweredFromTheStoredValues)
{
    CVind unit(mManager.get(), kNowhere);
    for (const char* reply : {"glablStage left", "gverf1.5.2", "gverp2.1.0", "gtime10:20:30", "gdate2024-03-05",
                              "gsubn255.255.255.0", "gmaca00:1A:2B:3C:4D:5E", "gpser1234", "gtoem3"})
    {
        unit.ParseReply(reply);
    }
    // Gives ccGetProgress a stored value to return.
    unit.SetProgress(0.25f);

    const struct
    {
        TMessageId id;
        TArgumentType type;
        std::string value;  // the argument's stored text
    } cases[] = {
        {TMessageId::GetLabel, ARGUMENT_STRING, CArgument(std::string("Stage left")).ToString()},
        {TMessageId::GetState, ARGUMENT_UNSIGNED, CArgument(std::uint32_t(0)).ToString()},
        {TMessageId::ccGetDate, ARGUMENT_DATE, CArgument(unit.GetDate()).ToString()},
        {TMessageId::ccGetVersionPcb, ARGUMENT_VERSION, CArgument(CVersion(2, 1, 0)).ToString()},
        {TMessageId::ccGetVersion, ARGUMENT_VERSION, CArgument(CVersion(1, 5, 2)).ToString()},
        {TMessageId::ccGetTime, ARGUMENT_TIME, CArgument(unit.GetTime()).ToString()},
        {TMessageId::ccGetProgress, ARGUMENT_FLOAT, CArgument(0.25f).ToString()},
        {TMessageId::ccGetIpAddress, ARGUMENT_IP_ADDRESS, CArgument(kNowhere).ToString()},
        {TMessageId::ccGetSubnetMask, ARGUMENT_IP_ADDRESS, CArgument(CIpAddress(255, 255, 255, 0)).ToString()},
        {TMessageId::ccGetMacAddress, ARGUMENT_MAC_ADDRESS,
         CArgument(CMacAddress(0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E)).ToString()},
        {TMessageId::ccGetPcbSerial, ARGUMENT_UNSIGNED, CArgument(std::uint32_t(1234)).ToString()},
        {TMessageId::ccGetOem, ARGUMENT_UNSIGNED, CArgument(std::uint32_t(3)).ToString()},
    };
    for (const auto& c : cases)
    {
        // Every field is filled with something the reply must either copy or replace: the indices
        // and sender are expected back unchanged, argument 1 is replaced by the stored value and
        // argument 2 is cleared to ARGUMENT_UNKNOWN.
        CMessage request = MakeUnitRequest(c.id, CArgument(std::string("ignored")), 4);
        request.SetIndex2(7);
        request.SetIndex7(-3);
        request.SetArgument2(CArgument(9.0f));
        // The sender is the unit's own address; a request from another address is ignored, as the
        // last check shows.
        request.SetSender(kNowhere);
        // Replies pile up over the loop, so the count taken before the request is used to require
        // exactly one new reply.
        const size_t before = mReceiver.GetReplies(TModuleId::Vind, c.id).size();
        unit.Receive(request);
        mEngine->DeliverToProxy();
        const std::vector<CMessage> replies = mReceiver.GetReplies(TModuleId::Vind, c.id);
        ASSERT_EQ(replies.size(), before + 1) << GetMessageName(c.id);
        const CMessage& reply = replies.back();
        EXPECT_EQ(reply.GetIndex1(), 4);
        EXPECT_EQ(reply.GetIndex2(), 7);
        EXPECT_EQ(reply.GetIndex7(), -3);
        EXPECT_EQ(reply.GetSender(), kNowhere);
        EXPECT_EQ(reply.GetArgument1().GetType(), c.type) << static_cast<unsigned>(c.id);
        EXPECT_EQ(reply.GetArgument1().ToString(), c.value) << static_cast<unsigned>(c.id);
        EXPECT_EQ(reply.GetArgument2().GetType(), ARGUMENT_UNKNOWN) << static_cast<unsigned>(c.id);
    }

    // Set requests and unknown ids get no reply; nor does a request meant for another unit.
    const size_t replies = mReceiver.GetMessagesOf(TModuleId::Vind).size();
    // A set request and an id the unit does not handle; the stray request below differs only in
    // its sender.
    unit.Receive(MakeUnitRequest(TMessageId::ccBlink));
    unit.Receive(MakeUnitRequest(static_cast<TMessageId>(386)));
    CMessage stray = MakeUnitRequest(TMessageId::GetLabel);
    stray.SetSender(CIpAddress(10, 0, 0, 1, 9));
    unit.Receive(stray);
    mEngine->DeliverToProxy();
    // Comparing the count of every unit message, not just replies, also shows that none of the
    // three requests raised a notification.
    EXPECT_EQ(mReceiver.GetMessagesOf(TModuleId::Vind).size(), replies);
}

TEST_F(VindNotifyTest, PollRepliesNotifyEachChangedValueOnceAndUnchangedOnesNever)
{
    CFakeUnitHost host;
    // The fake host holds one unit at kUnitIp, reached below at the port the host reports for unit
    // 0.
    ASSERT_EQ(host.AddUnit(kUnitIp), 0);
    ASSERT_TRUE(host.Start("127.0.0.1", 0)) << host.GetLastError();
    // Differs from a new unit's value and is asked last: once it is stored, every reply of the
    // poll has been read.
    ASSERT_TRUE(host.ChangeUnit(0, [](CFakeUnitState& state) { state.seut = 7; }));
    // A copy of the fake unit's values, taken for comparing the stored label after the poll.
    const CFakeUnitState state = host.GetUnit(0);
    CVind unit(mManager.get(), CIpAddress(CFakeAddress::FromText(kUnitIp), host.GetBoundPort(0)));

    NewCodes();
    unit.PollAt(0.025f, 0);
    // Replies come back over the socket, so the test waits for them instead of checking right
    // away.
    ASSERT_TRUE(WaitUntil([&] { return unit.GetSeut() == 7; }));
    // The fake unit's values that differ from a new unit's, each told once, in poll order.
    EXPECT_EQ(NewCodes(), Codes({NOTIFY_VERSION, NOTIFY_VERSION, NOTIFY_MAC_ADDRESS, NOTIFY_SUBNET_MASK,
                                 NOTIFY_DATE, NOTIFY_TIME, NOTIFY_LABEL, NOTIFY_PCB_SERIAL,
                                 NOTIFY_SELA_SELO_SEUT}));
    // The fake unit's label reached the stored value, not just the notification.
    EXPECT_EQ(unit.GetLabel(), state.label);

    // Only seut changes between the two polls, so the second poll must notify that value alone.
    ASSERT_TRUE(host.ChangeUnit(0, [](CFakeUnitState& changed) { changed.seut = 8; }));
    unit.PollAt(0.025f, CVind::kPollPeriodMs);
    ASSERT_TRUE(WaitUntil([&] { return unit.GetSeut() == 8; }));
    EXPECT_EQ(NewCodes(), Codes({NOTIFY_SELA_SELO_SEUT}));
    // Two requests for gtoem mean the second poll asked for every value again, and the unchanged
    // ones were read without being told.
    EXPECT_EQ(host.CountReceived(0, "gtoem"), 2u);
}

// Through the whole engine: a discovered unit tells its index, and answers at that index.
TEST(VindEngineTest, ADiscoveredUnitNotifiesWithItsIndexAndAnswersThere)
{
    CProbeLog log;
    CFakeUnitHost host;
    ASSERT_EQ(host.AddUnit(kUnitIp), 0);
    ASSERT_TRUE(host.Start("127.0.0.1", 0)) << host.GetLastError();
    CProbeReceiver receiver;
    // Discovery is aimed at the fake host's discovery port, so the engine finds and lists the unit
    // itself.
    CEngine engine(MakeLoopbackSettings(CFakeAddress::FromText("127.0.0.1"), host.GetDiscoveryPort()));
    engine.SetProxy(&receiver);

    const std::string label = host.GetUnit(0).label;
    // The engine is pumped until the label notification arrives, since discovery and polling only
    // run while it is driven.
    ASSERT_TRUE(PumpUntil(engine, [&] { return receiver.CountNotify(TModuleId::Vind, NOTIFY_LABEL) > 0; }));
    for (const CMessage& message : receiver.GetMessages())
    {
        if (message.GetModule() == TModuleId::Vind)
        {
            // As the only unit discovered, it sits at index 0, and each of its messages must carry
            // that index.
            EXPECT_EQ(message.GetIndex1(), 0);
        }
    }
    // Exactly one label notification, even though the engine may have been pumped past several
    // polls.
    EXPECT_EQ(receiver.CountNotify(TModuleId::Vind, NOTIFY_LABEL), 1u);

    // A get request addressed to index 0 reaches the discovered unit, and its reply holds the fake
    // host's label.
    SendRequest(engine, MakeUnitRequest(TMessageId::GetLabel, CArgument(), 0));
    ASSERT_TRUE(PumpUntil(engine, [&] { return !receiver.GetReplies(TModuleId::Vind, TMessageId::GetLabel).empty(); }));
    EXPECT_EQ(receiver.GetReplies(TModuleId::Vind, TMessageId::GetLabel).at(0).GetArgument1().GetString(), label);
}
}
