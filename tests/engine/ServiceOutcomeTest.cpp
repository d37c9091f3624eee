// How a backup or restore ends against fake units that leave some questions unanswered or answer
// them inconsistently: it ends once it has made no progress for the progress watch's time, and
// its failure says in the operator's words which question went unanswered and what the unit holds.
#include "engine/BackupFixture.h"
#include "engine/ProgressWatch.h"
#include "shared/foundation/Util.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// The source backed up with 2 x 2 x 2 lists, so that a file exists to restore and to keep; the
// target takes the source's label, so that the unit's name in a message does not hang on whether
// the label was restored yet.
class ServiceOutcomeTest : public CTwoUnitFixture
{
protected:
    void SetUp() override
    {
        CTwoUnitFixture::SetUp();
        BackUpSource(2, 2, 2);
        ASSERT_TRUE(mHost.ChangeUnit(1, [](CFakeUnitState& unit) { unit.label = "Stage 1"; }));
    }

    // Runs the work on a clock of the test's own that moves `stepMs` a tick, until the work ends or
    // the clock has run kGuardMs (then it never would). The unit is changed once the work is asked
    // for. `marked` is called each tick; once it says so, the clock's time is noted in `markMs` (-1
    // before). Gives the time the work ended.
    std::int64_t RunOnClock(std::size_t unit, TMessageId request, const std::function<void(CFakeUnitState&)>& change,
                            std::int64_t stepMs, const std::function<bool(const CVind&)>& marked, std::int64_t& markMs,
                            const CProgressLimits& limits = CProgressLimits())
    {
        CProbeClock clock;
        CEngineSettings settings = clock.Settings();
        settings.serviceLimits = limits;
        CVind vind(mManager.get(), AddressOf(unit), settings);
        EXPECT_TRUE(WaitUntil([&]() {
            clock.Advance(stepMs);
            vind.Poll(0.025f);
            return !vind.GetLabel().empty();
        }));
        mHost.ClearReceived();
        vind.Receive(MakeConfirmedRequest(request));
        EXPECT_TRUE(mHost.ChangeUnit(unit, change));
        markMs = -1;
        WaitUntilDone([&]() {
            clock.Advance(stepMs);
            vind.Poll(0.025f);
            if (markMs < 0 && marked(vind))
            {
                markMs = clock.Get();
            }
            return (vind.GetServiceWork() == SERVICE_IDLE && !vind.IsBackupFileBeingRead()) || clock.Get() > kGuardMs;
        });
        EXPECT_EQ(vind.GetServiceWork(), SERVICE_IDLE) << "the work did not end";
        return clock.Get();
    }

    static constexpr std::int64_t kGuardMs = 40 * CProgressLimits::kStallMs;
    static constexpr std::int64_t kStepMs = 25;
};

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
}

// A restore onto a unit whose list count reads 5, 7, 5, 7 ... (every reply twice) confirms nothing
// and ends after the stall time, though every question is answered; a backup of a unit that falls
// silent in the middle of its read ends the stall time after its last answer, though its read's
// questions are asked again all the while. A work that makes progress but runs longer than its
// size allows ends too, and the time it may take grows with the items it takes up.
TEST_F(ServiceOutcomeTest, AWorkEndsOnceItMakesNoProgressOrOutlivesItsSize)
{
    const std::string stall = CProgressWatch::DescribeMs(CProgressLimits::kStallMs);
    const auto none = [](CFakeUnitState&) {};
    const auto SizeLimits = [](std::int64_t base, std::int64_t item) {
        CProgressLimits limits;
        limits.baseMs = base;
        limits.itemMs = item;
        return limits;
    };
    // Only the size bound: no stall.
    CProgressLimits itemsOnly = SizeLimits(0, 10000);
    itemsOnly.stallMs = kGuardMs;
    // The flipping count's work never makes progress: it ends the stall time after it began, to the
    // tick. The silent unit's last answers may still be on their way when it falls silent, and are
    // taken as they come, while the test's clock moves on.
    const auto started = [](const CVind& unit) { return unit.GetServiceWork() != SERVICE_IDLE; };
    const auto silent = [this](const CVind&) { return mHost.CountReceived(0, "gacco") > 0; };
    const struct
    {
        const char* name;
        std::size_t unit;
        TMessageId request;
        std::function<void(CFakeUnitState&)> change;
        CProgressLimits limits;
        // From when the last progress came at the latest, and how long after it the work ends at most
        // (null: not measured).
        std::function<bool(const CVind&)> lastProgress;
        std::int64_t withinMs;
        std::string start;  // of the outcome
        std::string end;
    } cases[] = {
        {"a count that disagrees with itself", 1, TMessageId::ccRestore,
         [](CFakeUnitState& unit) {
             unit.replyTurns["gamco"] = {"gamco5", "gamco7"};
             unit.replyTwice = true;
         },
         CProgressLimits(), started, CProgressLimits::kStallMs + 2 * kStepMs,
         "failure: Restore incomplete: for " + stall
             + " the unit's answers to the number of action lists did not confirm clearing the lists. Its lists "
               "may have been cleared: the clearing was sent but not confirmed\nStage 1 (127.0.0.3)",
         ""},
        {"a unit that falls silent", 0, TMessageId::ccBackup,
         [](CFakeUnitState& unit) {
             unit.silentAfterWord = "gacco";
             unit.silentAfterWordMs = -1;
         },
         CProgressLimits(), silent, CProgressLimits::kStallMs + 15000,
         "failure: Backup failed: for " + stall + " the unit did not answer ",
         ". The backup file from before is kept\nStage 1 (127.0.0.2)"},
        {"a restore longer than its size allows", 1, TMessageId::ccRestore, none, SizeLimits(1, 0), nullptr, 0,
         "failure: Restore incomplete: the restore did not end within 1 second, all that a restore of its size may "
         "take",
         "\nStage 1 (127.0.0.3)"},
        {"a backup longer than its size allows", 0, TMessageId::ccBackup, none, SizeLimits(1, 0), nullptr, 0,
         "failure: Backup failed: the backup did not end within 1 second, all that a backup of its size may take. "
         "The backup file from before is kept\nStage 1 (127.0.0.2)",
         ""},
        {"a restore given time by its items", 1, TMessageId::ccRestore, none, itemsOnly, nullptr, 0,
         "success: Restore complete: checked all 2 lists, 4 actions and 8 tasks\nStage 1 (127.0.0.3)", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::int64_t markMs = -1;
        const std::int64_t endMs = RunOnClock(
            c.unit, c.request, c.change, kStepMs,
            [&](const CVind& unit) { return c.lastProgress && c.lastProgress(unit); }, markMs, c.limits);
        const std::vector<std::string> outcomes = Outcomes();
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].compare(0, c.start.size(), c.start), 0) << outcomes[0];
        EXPECT_TRUE(EndsWith(outcomes[0], c.end)) << outcomes[0];
        if (c.lastProgress)
        {
            ASSERT_GE(markMs, 0);
            EXPECT_LE(endMs - markMs, c.withinMs);
        }
        // The log holds the outcome once, as shown, its lines joined.
        std::string joined;
        for (const std::string& line : Util::SplitLines(outcomes[0].substr(outcomes[0].find(": ") + 2)))
        {
            joined += (joined.empty() ? "" : " | ") + line;
        }
        EXPECT_EQ(mLog.CountContaining(joined), 1u) << joined;
        ASSERT_TRUE(mHost.ChangeUnit(c.unit, [](CFakeUnitState& unit) {
            unit.replyTurns.clear();
            unit.replyTwice = false;
            unit.silentAfterWord.clear();
            unit.mute = false;
        }));
    }
}

// A restore that cannot finish says why in the operator's words and what the unit holds as last
// read against the file: a unit that never answers a list's or an action's count stays with the
// lists confirmed so far; one that never takes a task's append says so; one whose only fault is
// that it never answers a task's second parameter holds everything, which the outcome says too.
// The unit that answers everything but one question is silent for the check's read, which then
// asks that question without counting tries until the stall time ends it.
TEST_F(ServiceOutcomeTest, AFailedRestoreSaysWhatItLeftOnTheUnit)
{
    const std::string stall = CProgressWatch::DescribeMs(CProgressLimits::kStallMs);
    const std::string file = " of the file's 2 lists, 4 actions and 8 tasks";
    const struct
    {
        const char* word;
        bool replyOnly;  // the unit takes the command and its answer is lost; else the command is lost
        // The test's clock moves this much a tick (of about 2 ms): the unanswered questions' half
        // minute passes quickly; an append sent again goes at about the pace of the network.
        std::int64_t stepMs;
        std::string outcome;
        std::size_t lists, actions, tasks;  // what the unit holds afterwards
    } cases[] = {
        {"galco", true, 25,
         "for " + stall
             + " the unit did not answer a list's action count, so adding an action could not be confirmed. Its "
               "lists were cleared and, as last read, it holds 1 list, 0 actions and 0 tasks" + file
                 + ", perhaps with one action more",
         1, 1, 0},
        {"gacco", true, 25,
         "for " + stall
             + " the unit did not answer an action's task count, so adding a task could not be confirmed. Its lists "
               "were cleared and, as last read, it holds 1 list, 1 action and 0 tasks" + file
                 + ", perhaps with one task more",
         1, 1, 1},
        {"sacad", false, 1,
         "adding a task failed 8 times: the unit's answers showed it missing. Its lists were cleared and, as last "
         "read, it holds 1 list, 1 action and 0 tasks" + file,
         1, 1, 0},
        {"gatp1", true, 25,
         "everything was sent, but the unit's answers could not confirm it: for " + stall
             + " it did not answer a task's second parameter. Its lists were cleared and, as last read, it holds all "
               "of the file's 2 lists, 4 actions and 8 tasks",
         2, 4, 8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.word);
        ASSERT_TRUE(mHost.ChangeUnit(1, [&](CFakeUnitState& unit) {
            FillLists(unit, 3, 1, 1);
            unit.dropRules.clear();
        }));
        const auto never = [&](CFakeUnitState& unit) {
            CFakeDropRule rule;
            rule.dropEvery = 1;
            rule.replyOnly = c.replyOnly;
            unit.dropRules[c.word] = rule;
        };
        std::int64_t markMs = -1;
        RunOnClock(1, TMessageId::ccRestore, never, c.stepMs, [](const CVind&) { return true; }, markMs);
        EXPECT_EQ(Outcomes(),
                  std::vector<std::string>{"failure: Restore incomplete: " + c.outcome + "\nStage 1 (127.0.0.3)"});
        const CFakeUnitState held = mHost.GetUnit(1);
        std::size_t actions = 0;
        std::size_t tasks = 0;
        for (const CFakeActionList& list : held.actionLists)
        {
            actions += list.actions.size();
            for (const CFakeAction& action : list.actions)
            {
                tasks += action.tasks.size();
            }
        }
        EXPECT_EQ(std::make_tuple(held.actionLists.size(), actions, tasks),
                  std::make_tuple(c.lists, c.actions, c.tasks));
        EXPECT_EQ(mLog.CountContaining("Restore incomplete: " + c.outcome + " | Stage 1 (127.0.0.3)"), 1u);
    }
}
