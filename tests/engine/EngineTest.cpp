// Engine: the two queues, the engine thread's dispatch by module, and its start-up failures.
#include "engine/Engine.h"

#include "tests/engine/EngineProbe.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace
{
// Builds one macro holding the given messages in the given order, so several requests can be
// queued or sent as one unit; an empty list gives an empty macro.
CMacro MacroOf(std::initializer_list<CMessage> messages)
{
    CMacro macro;
    for (const CMessage& message : messages)
    {
        macro.Add(message);
    }
    return macro;
}

// A message told apart from the others by its second index.
CMessage TaggedMessage(std::int32_t tag)
{
    // The module and id are those of the unit list's count request, which the running engine
    // answers with the second index kept. The tag therefore comes back in the reply and shows the
    // order of handling.
    CMessage message(TModuleId::VindManager, TMessageId::GetCount);
    message.SetIndex2(tag);
    return message;
}

// The queues alone: the engine thread is refused, so nothing but the test touches them.
class EngineQueueTest : public ::testing::Test
{
protected:
    // The thread starter throws for the name "EngineThread", so the constructor takes its failure
    // path and no thread ever reads the queues.
    static CEngineSettings Settings()
    {
        CEngineSettings settings;
        settings.startThread = RefuseThread("EngineThread");
        return settings;
    }

    EngineQueueTest()
    {
        // Stderr is captured only around construction, so the constructor's report is kept for the
        // start-up test and stays out of the test output.
        testing::internal::CaptureStderr();
        mEngine.reset(new CEngine(Settings()));
        mStderr = testing::internal::GetCapturedStderr();
    }

    // mLog is declared before mEngine, so it is built first and destroyed last, as CProbeLog
    // requires of every engine object.
    CProbeLog mLog;
    std::unique_ptr<CEngine> mEngine;
    std::string mStderr;
    CProbeReceiver mReceiver;
};
}

TEST_F(EngineQueueTest, AThreadThatCannotStartIsReportedAndTheEngineRunsWithoutUnits)
{
    EXPECT_FALSE(mEngine->IsThreadRunning());
    EXPECT_NE(mStderr.find("running without units"), std::string::npos) << mStderr;
    EXPECT_EQ(1u, mLog.CountContaining("engine thread could not be started"));
    // Requests wait unanswered; the destructor does not wait for a thread that never ran.
    SendRequest(*mEngine, TaggedMessage(1));
    // No thread takes from the inbound queue, so the request is still waiting when the engine is
    // destroyed.
    EXPECT_FALSE(mEngine->IsInboundEmpty());
    mEngine.reset();
}

TEST_F(EngineQueueTest, InboundQueueIsFirstInFirstOut)
{
    // out is primed with tag 99 so that a failed pop can be seen to leave it untouched.
    CMacro out = MacroOf({TaggedMessage(99)});
    EXPECT_FALSE(mEngine->PopFromProxy(out));
    EXPECT_EQ(99, out.GetMessageAt(0).GetIndex2()) << "a failed pop leaves its argument as it was";
    EXPECT_TRUE(mEngine->IsInboundEmpty());
    EXPECT_EQ(0u, mEngine->GetFromProxy().GetCount()) << "taking from an empty queue gives an empty macro";

    // Tags 1, 2 and 3 go in. PopFromProxy and GetFromProxy are then mixed, which shows both take
    // from the same front of one queue.
    for (std::int32_t tag = 1; tag <= 3; ++tag)
    {
        mEngine->SendToEngine(MacroOf({TaggedMessage(tag)}));
    }
    EXPECT_FALSE(mEngine->IsInboundEmpty());
    ASSERT_TRUE(mEngine->PopFromProxy(out));
    EXPECT_EQ(1, out.GetMessageAt(0).GetIndex2());
    EXPECT_EQ(2, mEngine->GetFromProxy().GetMessageAt(0).GetIndex2());
    ASSERT_TRUE(mEngine->PopFromProxy(out));
    EXPECT_EQ(3, out.GetMessageAt(0).GetIndex2());
    EXPECT_TRUE(mEngine->IsInboundEmpty());
}

TEST_F(EngineQueueTest, DeliveryBeforeAProxyIsSetDropsTheMacros)
{
    // With no proxy set, this delivery drops the macro rather than keeping it. The later delivery,
    // with a proxy set, therefore has nothing to hand over.
    mEngine->SendToProxy(MacroOf({TaggedMessage(1)}));
    mEngine->DeliverToProxy();
    mEngine->SetProxy(&mReceiver);
    mEngine->DeliverToProxy();
    EXPECT_EQ(0u, mReceiver.GetMacroCount());
}

TEST_F(EngineQueueTest, DeliveryHandsEveryMacroWholeInQueueOrder)
{
    mEngine->SetProxy(&mReceiver);
    // One macro of two messages, one NotifyProxy message and one Notify code make three macros and
    // four messages, delivered in the order they were queued.
    mEngine->SendToProxy(MacroOf({TaggedMessage(1), TaggedMessage(2)}));
    mEngine->NotifyProxy(TaggedMessage(3));
    mEngine->Notify(NOTIFY_LIST);
    mEngine->DeliverToProxy();

    EXPECT_EQ(3u, mReceiver.GetMacroCount()) << "a notification travels as a macro of its own";
    std::vector<CMessage> messages = mReceiver.GetMessages();
    ASSERT_EQ(4u, messages.size());
    EXPECT_EQ(1, messages[0].GetIndex2());
    EXPECT_EQ(2, messages[1].GetIndex2());
    EXPECT_EQ(3, messages[2].GetIndex2());
    EXPECT_EQ(1u, mReceiver.CountNotify(TModuleId::Engine, NOTIFY_LIST));
    // The message made by Notify is of the Engine module and carries index1 -1.
    EXPECT_EQ(-1, messages[3].GetIndex1());

    // Nothing is queued now, so a second delivery adds no macro.
    mEngine->DeliverToProxy();
    EXPECT_EQ(3u, mReceiver.GetMacroCount()) << "the queue was emptied";
}

TEST_F(EngineQueueTest, ConcurrentAppendsAllArriveInEachThreadsOrder)
{
    // Each thread appends 2000 macros of two messages that share a tag. The first thread uses tags
    // 0 to 1999 and the second 100000 to 101999.
    const std::int32_t kPerThread = 2000;
    mEngine->SetProxy(&mReceiver);
    auto append = [this, kPerThread](std::int32_t base) {
        for (std::int32_t i = 0; i < kPerThread; ++i)
        {
            mEngine->SendToProxy(MacroOf({TaggedMessage(base + i), TaggedMessage(base + i)}));
        }
    };
    std::thread first(append, 0);
    std::thread second(append, 100000);
    // The GUI thread delivers while the others append.
    while (mReceiver.GetMacroCount() < 2 * static_cast<size_t>(kPerThread))
    {
        // Delivery runs in the test thread while both threads append, so the queue is read and
        // written at once. The loop ends once 4000 macros have arrived.
        mEngine->DeliverToProxy();
    }
    first.join();
    second.join();
    // A last delivery after the joins picks up anything appended after the loop's final check.
    mEngine->DeliverToProxy();

    std::vector<CMessage> messages = mReceiver.GetMessages();
    ASSERT_EQ(4u * kPerThread, messages.size());
    // next holds the tag expected next from each thread; tags of 100000 or more are the second
    // thread's. For example, once 0 and 1 have come from the first thread, its next tag must be 2,
    // whatever came from the second in between.
    std::int32_t next[2] = {0, 100000};
    for (size_t i = 0; i < messages.size(); i += 2)
    {
        const std::int32_t tag = messages[i].GetIndex2();
        // Messages are read in pairs. A pair with different tags would mean a macro was split or
        // interleaved with another.
        EXPECT_EQ(tag, messages[i + 1].GetIndex2()) << "a macro arrives whole";
        std::int32_t& expected = next[tag >= 100000 ? 1 : 0];
        ASSERT_EQ(expected, tag);
        ++expected;
    }
}

namespace
{
// The running engine; discovery goes to a loopback socket where nobody answers.
class EngineThreadTest : public ::testing::Test
{
protected:
    // mSink is declared before mEngine, so its address and port are bound and known when the
    // engine's settings are built. Discovery datagrams go there and are never answered.
    EngineThreadTest()
        : mEngine(MakeLoopbackSettings(mSink.GetIp(), mSink.GetPort()))
    {
        mEngine.SetProxy(&mReceiver);
    }

    CProbeSocket mSink;
    CEngine mEngine;
    CProbeReceiver mReceiver;
};
}

TEST_F(EngineThreadTest, TheEngineAndDiscoveryThreadsCarryTheirNames)
{
    // The names are read from /proc, so they show only once both threads have started and named
    // themselves; PumpUntil retries until then.
    EXPECT_TRUE(PumpUntil(mEngine, []() { return HasThreadNamed("EngineThread") && HasThreadNamed("Discovery"); }));
}

TEST_F(EngineThreadTest, TheConstructorKeepsWhiteSpaceInXmlTexts)
{
    // TinyXML condenses white space by default; the engine's constructor is expected to have
    // turned that off for the whole process.
    EXPECT_FALSE(TiXmlBase::IsWhiteSpaceCondensed());
}

TEST_F(EngineThreadTest, EachMessageOfAMacroReachesItsModuleInOrder)
{
    // Each variant starts from a tagged count request and changes one thing. One changes the
    // module to Unknown, one to FirmwareManager and one to Engine, and one changes the id. noUnit
    // asks for the label of unit 0 while discovery has found no unit.
    CMessage other = TaggedMessage(50);
    other.SetModule(TModuleId::Unknown);
    CMessage firmware = TaggedMessage(60);
    firmware.SetModule(TModuleId::FirmwareManager);
    CMessage noUnit = MakeRequest(TModuleId::Vind, TMessageId::GetLabel, 0);
    CMessage otherId = TaggedMessage(70);
    otherId.SetId(TMessageId::GetCountInput);
    CMessage engine = TaggedMessage(80);
    engine.SetModule(TModuleId::Engine);

    // An empty macro goes first, to show that it is passed over without holding up the macros
    // after it.
    mEngine.SendToEngine(CMacro());
    mEngine.SendToEngine(MacroOf({TaggedMessage(1), other, firmware, engine, noUnit, otherId, TaggedMessage(2)}));
    mEngine.SendToEngine(MacroOf({TaggedMessage(3)}));

    // Answers only: the firmware list also announces its entries when the engine starts.
    auto answers = [this]() {
        std::vector<CMessage> found;
        for (const CMessage& message : mReceiver.GetMessages())
        {
            if (message.GetId() != TMessageId::Notify)
            {
                found.push_back(message);
            }
        }
        return found;
    };
    // After the four expected replies, delivery goes on for another 100 ms, so that any extra
    // reply would show in the count below.
    ASSERT_TRUE(PumpUntil(mEngine, [&answers]() { return answers().size() >= 4; }));
    PumpFor(mEngine, 100);
    std::vector<CMessage> replies = answers();
    ASSERT_EQ(4u, replies.size()) << "only the unit list's and the firmware list's GetCount requests are answered";
    // The expected order follows the messages: tag 1, then the firmware request tagged 60, then
    // tag 2, then tag 3 from the following macro. All four replies report a count of 0.
    const TModuleId modules[] = {TModuleId::VindManager, TModuleId::FirmwareManager, TModuleId::VindManager,
                                 TModuleId::VindManager};
    const std::int32_t tags[] = {1, 60, 2, 3};
    for (size_t i = 0; i < replies.size(); ++i)
    {
        EXPECT_EQ(modules[i], replies[i].GetModule());
        EXPECT_EQ(TMessageId::GetCount, replies[i].GetId());
        EXPECT_EQ(tags[i], replies[i].GetIndex2());
        EXPECT_EQ(0u, replies[i].GetArgument1().GetUnsigned());
    }
}

TEST(EngineStartTest, AnEngineWhoseThreadRunsShutsDownWithRequestsStillQueued)
{
    CProbeSocket sink;
    std::unique_ptr<CEngine> engine(new CEngine(MakeLoopbackSettings(sink.GetIp(), sink.GetPort())));
    // The thread runs and 100 requests are queued at once. The test passes when the destructor
    // returns with them still pending.
    EXPECT_TRUE(engine->IsThreadRunning());
    for (int i = 0; i < 100; ++i)
    {
        SendRequest(*engine, TaggedMessage(i));
    }
    engine.reset();
}
