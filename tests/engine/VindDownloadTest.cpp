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
const char* const kUnitIp = "127.0.0.2";

// Service mode for the lifetime of the object; made before any engine thread starts.
class CServiceMode
{
public:
    CServiceMode() : mSaved(gSuperuser) { gSuperuser = 1; }
    ~CServiceMode() { gSuperuser = mSaved; }

private:
    unsigned char mSaved;
};

class VindDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(mHost.AddUnit(kUnitIp), 0) << mHost.GetLastError();
        ASSERT_TRUE(mHost.Start("127.0.0.1", 0)) << mHost.GetLastError();
        mAddress = CIpAddress(CFakeAddress::FromText(kUnitIp), mHost.GetBoundPort(0));
        mUnit = std::make_unique<CVind>(nullptr, mAddress);
    }

    void TearDown() override
    {
        mUnit.reset();
        mHost.Stop();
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

    CTestLogger mLogger;  // before the host and the unit, so it outlives both
    CServiceMode mServiceMode;
    CFakeUnitHost mHost;
    CIpAddress mAddress;
    std::unique_ptr<CVind> mUnit;
};
}

TEST_F(VindDownloadTest, ThePollStartsTheCascadeAndTheListsAreStored)
{
    mHost.ChangeUnit(0, [](CFakeUnitState& state) { state.AddSampleActionLists(); });
    mUnit->PollAt(0.025f, 0);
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
    EXPECT_FALSE(mUnit->IsDownloadQueued());
}

TEST_F(VindDownloadTest, RepliesFillTheListsAsTheirFormsSay)
{
    mHost.ChangeUnit(0, [](CFakeUnitState& state) { state.mute = true; });
    const struct
    {
        std::vector<std::string> replies;
        unsigned list;
        std::string expected;
    } cases[] = {
        {{"gamco3", "galso2 a source with blanks"}, 2, "a source with blanks on:"},
        {{"gamco3", "galen0 0"}, 0, " off:"},
        {{"gamco3", "galen0 0", "galen0 1"}, 0, " on:"},
        // The number and the text are both the whole value.
        {{"gamco3", "galen1 0", "galen1"}, 1, " on:"},
        {{"gamco3", "galen1 0", "galen1 "}, 1, " off:"},
        // Colour: two hexadecimal forms; anything else is opaque black.
        {{"gamco1", "galco0 1", "gaccl0 0 #00FF00"}, 0, " on: [||0x00FF00/255|||]"},
        {{"gamco1", "galco0 1", "gaccl0 0 #00FF00", "gaccl0 0 green"}, 0, " on: [||0x000000/255|||]"},
        // Texts keep their blanks; a missing text stores the number itself.
        {{"gamco1", "galco0 1", "gacla0 0 Go  on ", "gactv0 0"}, 0, " on: [Go  on ||0x000000/255||0|]"},
        // Index beyond the count: nothing.
        {{"gamco1", "galco0 1", "gacco0 0 1", "gatp00 0 5 x", "gatp00 0 0 six"}, 0,
         " on: [||0x000000/255||| (,,,six,)]"},
        {{"gamco1", "galso1 x", "galco0 2", "gacla0 2 x", "gacla7 0 x"}, 0,
         " on: [||0x000000/255|||] [||0x000000/255|||]"},
        // A count that does not read, or no text after the list, changes nothing...
        {{"gamco1", "galco0 1", "galco0 many", "galco0 "}, 0, " on: [||0x000000/255|||]"},
        // ...but a value without a blank is its own text: list 0 gets 0 actions.
        {{"gamco1", "galco0 1", "galco0"}, 0, " on:"},
        // Surplus actions go from the end.
        {{"gamco1", "galco0 3", "gacla0 0 A", "gacla0 1 B", "gacla0 2 C", "galco0 1"}, 0,
         " on: [A||0x000000/255|||]"},
    };
    for (const auto& c : cases)
    {
        mUnit = std::make_unique<CVind>(nullptr, mAddress);
        for (const std::string& reply : c.replies)
        {
            mUnit->ParseReply(reply);
        }
        std::string trace;
        for (const std::string& reply : c.replies)
        {
            trace += "[" + reply + "] ";
        }
        EXPECT_EQ(Describe(c.list), c.expected) << trace;
    }

    mUnit->ParseReply("gscla255 last slot");
    mUnit->ParseReply("gscla256 nothing");
    CLock lock(mUnit->GetLock());
    EXPECT_EQ(mUnit->GetScene(255)->GetLabel(), "last slot");
}

TEST_F(VindDownloadTest, ListsShrinkFromTheEnd)
{
    mHost.ChangeUnit(0, [](CFakeUnitState& state) { state.mute = true; });
    for (const char* reply : {"gamco3", "galso0 A", "galso1 B", "galso2 C", "gamco1"})
    {
        mUnit->ParseReply(reply);
    }
    EXPECT_EQ(mUnit->GetActionListCount(), 1u);
    EXPECT_EQ(Describe(0), "A on:");
    // Tasks too.
    for (const char* reply : {"galco0 1", "gacco0 0 3", "gatty0 0 0 first", "gatty0 0 2 third", "gacco0 0 1"})
    {
        mUnit->ParseReply(reply);
    }
    EXPECT_EQ(Describe(0), "A on: [||0x000000/255||| (first,,,,)]");
}

TEST_F(VindDownloadTest, CountsAboveTheCapAreLoggedAndIgnored)
{
    mHost.ChangeUnit(0, [](CFakeUnitState& state) { state.mute = true; });
    mUnit->ParseReply("gamco1025");
    mUnit->ParseReply("gamco1025");
    EXPECT_EQ(mUnit->GetActionListCount(), 0u);
    EXPECT_EQ(mLogger.Find("Vind", "reports 1025 action lists; more than 1024 are not read").size(), 1u)
        << "logged once for the same count";
    mUnit->ParseReply("gamco4294967295");
    EXPECT_EQ(mUnit->GetActionListCount(), 0u);

    mUnit->ParseReply("gamco1024");
    EXPECT_EQ(mUnit->GetActionListCount(), 1024u);
    mUnit->ParseReply("galco0 1025");
    mUnit->ParseReply("galco0 1");
    mUnit->ParseReply("gacco0 0 1025");
    EXPECT_EQ(Describe(0), " on: [||0x000000/255|||]");
    mUnit->ParseReply("gacco0 0 1024");
    {
        CLock lock(mUnit->GetLock());
        EXPECT_EQ(mUnit->GetActionList(0)->GetAction(0)->GetTaskCount(), 1024u);
    }
    EXPECT_EQ(mLogger.Find("Vind", "reports 1025 actions").size(), 1u);
    EXPECT_EQ(mLogger.Find("Vind", "reports 1025 tasks").size(), 1u);
}

TEST_F(VindDownloadTest, NoNewCascadeWhileThePreviousIsQueued)
{
    // A silent unit: each command waits a whole transport cycle, so the queue drains slowly.
    mHost.ChangeUnit(0, [](CFakeUnitState& state) { state.mute = true; });
    mUnit->PollAt(0.025f, 0);
    mUnit->ParseReply("gamco2");
    ASSERT_TRUE(mUnit->IsDownloadQueued());
    mUnit->PollAt(0.025f, CVind::kPollPeriodMs);
    ASSERT_TRUE(mHost.WaitForReceived(0, "gtoem", 2, 20000));
    ASSERT_TRUE(WaitUntil([&]() { return !mUnit->IsDownloadQueued(); }, 20000));
    EXPECT_EQ(mHost.CountReceived(0, "gamco"), 1u) << "the second poll left it out";

    mUnit->PollAt(0.025f, 2 * CVind::kPollPeriodMs);
    EXPECT_TRUE(mHost.WaitForReceived(0, "gamco", 2, 20000));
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
