// The action-list download of a unit against a fake unit on loopback: the exact cascade of
// queries, the stored lists, the reply forms, the caps on the counts and the queue rule.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineProbe.h"
#include "engine/Action.h"
#include "engine/ActionList.h"
#include "engine/LabelItem.h"
#include "engine/Task.h"
#include "engine/Vind.h"
#include "engine/VindTestSupport.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Lock.h"
#include "tools/fakeunit/FakeAddress.h"
#include "tools/fakeunit/FakeUnitHost.h"

namespace
{
// Service mode for the lifetime of the object; made before any engine thread starts.
class CServiceMode
{
public:
    CServiceMode() : mSaved(gSuperuser) { gSuperuser = 1; }
    ~CServiceMode() { gSuperuser = mSaved; }

private:
    unsigned char mSaved;
};

class VindDownloadTest : public VindFixture
{
protected:
    void SetUp() override
    {
        VindFixture::SetUp();
        mHost.ChangeUnit(0, [](CFakeUnitState& state) { state.mute = true; });
    }

    // The unit answers its polls, so that the poll list leaves the queue at once, but loses
    // every query of the download unseen: only the test's replies answer them.
    void AnswerOnlyPolls()
    {
        mHost.ChangeUnit(0, [](CFakeUnitState& state) {
            state.mute = false;
            CFakeDropRule lost;
            lost.dropEvery = 1;
            for (const char* word : {"gamco", "galso", "galen", "galco", "gacla", "gacty", "gaccl", "gactt", "gactv",
                                     "gactf", "gacco", "gatty", "gatfe", "gatfu", "gatp0", "gatp1"})
            {
                state.dropRules[word] = lost;
            }
        });
    }

    // Polls now: the poll list and a new cascade's "gamco" are queued.
    void StartCascade()
    {
        // The previous poll list must have left the queue, or this poll is skipped.
        ASSERT_TRUE(WaitUntil([this]() { return mUnit->GetQueuedCount() == 0; }));
        mUnit->PollAt(0.025f, mNextPollMs);
        mNextPollMs += CVind::kPollPeriodMs;
    }

    // Lets every query of the running cascade go out and go unanswered, until the cascade ends.
    void EndCascade()
    {
        while (mUnit->IsDownloadRunning())
        {
            ASSERT_TRUE(WaitUntil([this]() { return mUnit->GetQueuedCount() == 0; }));
            mClock.Advance(CVind::kDownloadAnswerMs + 1);
            mUnit->PollAt(0.025f, mNextPollMs - 1);
        }
    }

    // The replies fed to the unit as if the unit sent them, each once the queries queued before
    // it have gone out (an answer to a query still in the queue is not taken).
    void Feed(const std::vector<std::string>& replies)
    {
        for (const std::string& reply : replies)
        {
            ASSERT_TRUE(WaitUntil([this]() { return mUnit->GetQueuedCount() == 0; }));
            mUnit->ParseReply(reply);
        }
    }

    // The download's queries that the fake unit received, in order, as text.
    std::vector<std::string> Queries() const
    {
        std::vector<std::string> queries;
        for (const CFakeDatagram& datagram : mHost.GetReceived(0))
        {
            const std::string text = datagram.GetText();
            if (text.compare(0, 2, "ga") == 0)
            {
                queries.push_back(text);
            }
        }
        return queries;
    }

    size_t CountQueries() const { return Queries().size(); }

    // Values of list l as one text, for comparing whole lists.
    std::string Describe(unsigned l) const
    {
        CLock lock(mUnit->GetLock());
        const CActionList* list = mUnit->GetActionList(l);
        if (list == nullptr)
        {
            return "(none)";
        }
        std::string text = list->GetSource() + (list->GetEnabled() ? " on:" : " off:");
        for (unsigned a = 0; a < list->GetActionCount(); ++a)
        {
            const CAction* action = list->GetAction(a);
            const CColour8 colour = action->GetColour();
            text += " [" + action->GetLabel() + "|" + action->GetType() + "|" + colour.ToString() + "/"
                    + std::to_string(colour.GetAlpha()) + "|" + action->GetTriggerType() + "|"
                    + action->GetTriggerValue() + "|" + action->GetTriggerFlank();
            for (unsigned t = 0; t < action->GetTaskCount(); ++t)
            {
                const CTask* task = action->GetTask(t);
                text += " (" + task->GetType() + "," + task->GetFeature() + "," + task->GetFunction() + ","
                        + task->GetParameter0() + "," + task->GetParameter1() + ")";
            }
            text += "]";
        }
        return text;
    }

    CServiceMode mServiceMode;
    std::int64_t mNextPollMs = 0;
};
}

TEST_F(VindDownloadTest, ThePollStartsTheCascadeAndTheListsAreStored)
{
    mHost.ChangeUnit(0, [](CFakeUnitState& state) {
        state.mute = false;
        state.AddSampleActionLists();
    });
    StartCascade();
    const std::vector<std::string> expected = {
        "gamco",
        "galso0", "galen0", "galco0", "galso1", "galen1", "galco1",
        // List 0 is a touch-panel list: type and colour; list 1 has a trigger.
        "gacla0 0", "gacco0 0", "gactf0 0", "gacty0 0", "gaccl0 0",
        "gacla1 0", "gacco1 0", "gactf1 0", "gactt1 0", "gactv1 0",
        "gatty0 0 0", "gatfe0 0 0", "gatfu0 0 0", "gatp00 0 0", "gatp10 0 0",
        "gatty1 0 0", "gatfe1 0 0", "gatfu1 0 0", "gatp01 0 0", "gatp11 0 0",
        "gatty1 0 1", "gatfe1 0 1", "gatfu1 0 1", "gatp01 0 1", "gatp11 0 1",
    };
    ASSERT_TRUE(mHost.WaitFor([&]() { return CountQueries() >= expected.size(); }, 10000));
    // Every answer is in once the unit has the last task's last value.
    ASSERT_TRUE(WaitUntil([&]() { return Describe(1).find("(8,9,10,11,12)") != std::string::npos; }));
    EXPECT_EQ(Queries(), expected);
    EXPECT_EQ(mUnit->GetActionListCount(), 2u);
    EXPECT_EQ(Describe(0), "Kestrivanol on: [Start|2|0xFF8000/255|||1 (3,4,5,6,7)]");
    EXPECT_EQ(Describe(1), "Show off: [Go||0x000000/255|1|12|0 (3,4,5,6,7) (8,9,10,11,12)]");
    EXPECT_FALSE(mUnit->IsDownloadRunning());
}

TEST_F(VindDownloadTest, RepliesFillTheListsAsTheirFormsSay)
{
    AnswerOnlyPolls();
    const struct
    {
        std::vector<std::string> replies;
        unsigned list;
        std::string expected;
    } cases[] = {
        {{"gamco3", "galso2 a source with blanks"}, 2, "a source with blanks on:"},
        {{"gamco3", "galen0 0"}, 0, " off:"},
        {{"gamco3", "galen1 1"}, 1, " on:"},
        // The number and the text are both the whole value; an empty text changes nothing.
        {{"gamco3", "galen0"}, 0, " off:"},
        {{"gamco3", "galen0 0", "galen1 "}, 1, " on:"},
        // An empty flag is no answer: the query stays open for the one that reads.
        {{"gamco3", "galen1 ", "galen1 0"}, 1, " off:"},
        {{"gamco2", "galco1"}, 1, " on: [||0x000000/255|||]"},
        // Colour: two hexadecimal forms; anything else is opaque black.
        {{"gamco1", "galso0 KESTRIVANOL", "galco0 2", "gaccl0 0 #00FF00", "gaccl0 1 green"}, 0,
         "KESTRIVANOL on: [||0x00FF00/255|||] [||0x000000/255|||]"},
        // Texts keep their blanks; a missing text stores the number itself.
        {{"gamco1", "galco0 1", "gacla0 0 Go  on ", "gactv0 0"}, 0, " on: [Go  on ||0x000000/255||0|]"},
        // Index beyond the count: nothing.
        {{"gamco1", "galco0 1", "gacco0 0 1", "gatp00 0 5 x", "gatp00 0 0 six"}, 0,
         " on: [||0x000000/255||| (,,,six,)]"},
        {{"gamco1", "galso1 x", "galco0 2", "gacla0 2 x", "gacla7 0 x"}, 0,
         " on: [||0x000000/255|||] [||0x000000/255|||]"},
        // A count that does not read changes nothing.
        {{"gamco1", "galco0 many"}, 0, " on:"},
        // Each query is answered once: a second answer is not taken.
        {{"gamco1", "galco0 1", "galco0 3", "gacla0 0 A", "gacla0 0 B"}, 0, " on: [A||0x000000/255|||]"},
    };
    for (const auto& c : cases)
    {
        MakeUnit();
        mNextPollMs = 0;
        StartCascade();
        Feed(c.replies);
        std::string trace;
        for (const std::string& reply : c.replies)
        {
            trace += "[" + reply + "] ";
        }
        EXPECT_EQ(Describe(c.list), c.expected) << trace;
    }

    // A scene label is never asked for: taken while a cascade runs.
    mUnit->ParseReply("gscla255 last slot");
    mUnit->ParseReply("gscla256 nothing");
    CLock lock(mUnit->GetLock());
    EXPECT_EQ(mUnit->GetScene(255)->GetLabel(), "last slot");
}

TEST_F(VindDownloadTest, ListsShrinkFromTheEndAtTheNextCascade)
{
    AnswerOnlyPolls();
    StartCascade();
    Feed({"gamco3", "galso0 A", "galso1 B", "galso2 C", "galco0 1", "gacco0 0 3", "gatty0 0 0 first",
          "gatty0 0 2 third"});
    EndCascade();
    StartCascade();
    Feed({"gamco1", "galco0 1", "gacco0 0 1"});
    EXPECT_EQ(mUnit->GetActionListCount(), 1u);
    EXPECT_EQ(Describe(0), "A on: [||0x000000/255||| (first,,,,)]");
}

TEST_F(VindDownloadTest, RepliesNobodyAskedForChangeNothing)
{
    AnswerOnlyPolls();
    // No cascade runs: nothing is taken, in service mode or not.
    Feed({"gamco3", "galco0 5", "gscla0 x"});
    EXPECT_EQ(mUnit->GetActionListCount(), 0u);
    {
        CLock lock(mUnit->GetLock());
        EXPECT_EQ(mUnit->GetScene(0)->GetLabel(), "");
    }
    {
        const unsigned char saved = gSuperuser;
        gSuperuser = 0;
        StartCascade();
        Feed({"gamco3"});
        gSuperuser = saved;
    }
    // Everything sent so far has reached the fake unit.
    Drain();
    EXPECT_EQ(mHost.CountReceived(0, "gamco"), 0u);
    EXPECT_EQ(mUnit->GetActionListCount(), 0u);
    EXPECT_FALSE(mUnit->IsDownloadRunning());
    // The answers of a cascade count once each: repeated replies queue nothing more.
    StartCascade();
    Feed({"gamco1", "galco0 2", "galco0 2", "galco0 2", "gamco1"});
    Drain();
    EXPECT_EQ(mHost.CountReceived(0, "gacla"), 2u);
    EXPECT_EQ(mHost.CountReceived(0, "galso"), 1u);
    // One line for the first, then a count.
    EXPECT_EQ(mLog.Find("Vind", "answer no outstanding query").size(), 1u);
    mUnit.reset();
    const std::vector<std::string> lines = mLog.Find("Vind", "answer no outstanding query");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find(": 6 download replies ignored"), std::string::npos) << lines[1];
}

TEST_F(VindDownloadTest, CountsAboveTheCapsAreLoggedAndIgnored)
{
    AnswerOnlyPolls();
    // A count too large to hold does not wrap into a small one.
    StartCascade();
    Feed({"gamco4294967296"});
    StartCascade();
    Feed({"gamco1025"});
    EXPECT_EQ(mUnit->GetActionListCount(), 0u);
    StartCascade();
    Feed({"gamco2", "galco0 1025", "galco1 1", "gacco1 0 1025"});
    EXPECT_EQ(Describe(0), " on:");
    EXPECT_EQ(Describe(1), " on: [||0x000000/255|||]");
    EndCascade();
    // Lists, actions and tasks together stay within kMaxDownloadItems.
    StartCascade();
    Feed({"gamco2", "galco0 1024", "galco1 1023"});
    {
        CLock lock(mUnit->GetLock());
        EXPECT_EQ(mUnit->GetActionList(0)->GetActionCount(), 1024u);
        EXPECT_EQ(mUnit->GetActionList(1)->GetActionCount(), 1u);
    }
    // The refusals: one line at once, the rest counted in the last line.
    EXPECT_EQ(mLog.Find("Vind", "announced too many").size(), 1u);
    EXPECT_EQ(mLog.Find("Vind", "4294967295 action lists, more than 1024 are not read").size(), 1u);
    mUnit.reset();
    const std::vector<std::string> lines = mLog.Find("Vind", "announced too many");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find(": 4 download replies ignored"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("1023 actions, which would make 2049 lists, actions and tasks, more than 2048"),
              std::string::npos)
        << lines[1];
}

TEST_F(VindDownloadTest, TheCascadeKeepsABoundedNumberOfQueriesWaiting)
{
    StartCascade();
    Feed({"gamco1024"});
    // The poll list with its "gamco" and at most one window of the cascade's queries wait; the
    // rest comes as answers come or are given up.
    EXPECT_LE(mUnit->GetQueuedCount(), 17u + CVind::kDownloadWindow);
    // Once the queries have gone out, each answer makes room for one more.
    ASSERT_TRUE(WaitUntil([this]() { return mUnit->GetQueuedCount() == 0; }));
    Feed({"galco0 1024"});
    EXPECT_LE(mUnit->GetQueuedCount(), 1u);
    EXPECT_TRUE(mUnit->IsDownloadRunning());
    // A poll while the cascade runs asks no new "gamco".
    ASSERT_TRUE(WaitUntil([this]() { return mUnit->GetQueuedCount() == 0; }));
    StartCascade();
    Drain();
    EXPECT_EQ(mHost.CountReceived(0, "gtoem"), 2u);
    EXPECT_EQ(mHost.CountReceived(0, "gamco"), 1u);
    // One window, and the room that the two answers made.
    EXPECT_LE(CountQueries(), 2u + CVind::kDownloadWindow);
}

TEST_F(VindDownloadTest, OperatorCommandsGoAheadOfTheCascade)
{
    StartCascade();
    Feed({"gamco32"});
    mUnit->Receive(MakeUnitRequest(TMessageId::ccBlink));
    mUnit->Receive(MakeUnitRequest(TMessageId::SetLabel, CArgument(std::string("Rear"))));
    ASSERT_TRUE(mHost.WaitForReceived(0, "slabl", 1, 10000));
    // Sent within the next two cycles, not after the queries queued before them.
    const std::vector<CFakeDatagram> received = mHost.GetReceived(0);
    size_t blink = received.size();
    size_t label = received.size();
    size_t listQueries = 0;  // of the 96 queued before them
    for (size_t i = 0; i < received.size(); ++i)
    {
        blink = received[i].GetWord() == "blink" ? i : blink;
        label = received[i].GetWord() == "slabl" ? i : label;
        listQueries += label == received.size() && received[i].GetWord().compare(0, 3, "gal") == 0 ? 1 : 0;
    }
    EXPECT_LT(blink, label);
    EXPECT_LT(listQueries, 16u) << "the label went out after the list queries";
}

TEST(VindDownloadEngineTest, AChangedListCountIsNotifiedOnce)
{
    CFakeUnitHost host;
    CFakeUnitState state = CFakeUnitState::MakeDefault(1, CFakeAddress::FromText(kUnitIp));
    state.AddSampleActionLists();
    ASSERT_EQ(host.AddUnit(state), 0) << host.GetLastError();
    ASSERT_TRUE(host.Start("127.0.0.1", 0)) << host.GetLastError();
    CServiceMode serviceMode;
    CProbeReceiver receiver;
    {
        CEngine engine(MakeLoopbackSettings(0x7F000001, host.GetDiscoveryPort()));
        engine.SetProxy(&receiver);
        ASSERT_TRUE(PumpUntil(engine, [&]() { return host.CountReceived(0, "gatp1") >= 3; }));
        // The answers to the last queries may still be on their way: the notification comes when
        // they are in, and no second one after it.
        ASSERT_TRUE(PumpUntil(engine, [&]() { return receiver.CountNotify(TModuleId::Vind, NOTIFY_ACTION_LISTS) >= 1; }));
        PumpFor(engine, 200);
        EXPECT_EQ(receiver.CountNotify(TModuleId::Vind, NOTIFY_ACTION_LISTS), 1u);
        for (const CMessage& message : receiver.GetMessages())
        {
            if (message.GetModule() == TModuleId::Vind && message.GetId() == TMessageId::Notify
                && message.GetArgument1().GetUnsigned() == NOTIFY_ACTION_LISTS)
            {
                EXPECT_EQ(message.GetIndex1(), 0);
            }
        }
    }
}
