// Backup and restore against fake units that lose datagrams: a backup holds what the unit holds, a
// restore is checked and ends whole or says what differs, and never sends an append twice blindly.
#include "engine/Backup.h"
#include "engine/Engine.h"
#include "engine/RestoreWork.h"
#include "engine/Vind.h"
#include "engine/VindManager.h"
#include "engine/VindTestSupport.h"
#include "engine/BackupFixture.h"
#include "engine/FakeUnitLists.h"

#include "EngineProbe.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include "shared/foundation/Globals.h"
#include "tools/fakeunit/FakeAddress.h"
#include "tools/fakeunit/FakeUnitHost.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace
{
// The unit objects of the engine, whose outcomes reach a probe through a unit list without
// threads, against the two fake units; the test is the engine thread.
class BackupLossTest : public CTwoUnitFixture
{
};
}

// 5 % of the replies and 1 % of the requests lost: the file holds exactly what the unit holds,
// read after the press. A read that cannot be had whole writes nothing and says why.
TEST_F(BackupLossTest, ABackupHoldsWhatTheUnitHoldsOrNothingIsWritten)
{
    ASSERT_TRUE(mHost.ChangeUnit(0, [](CFakeUnitState& unit) {
        FillLists(unit, 6, 6, 6);
        unit.replyLoss = 0.05;
        unit.requestLoss = 0.01;
        unit.lossSeed = 5;
    }));
    CVind source(mManager.get(), AddressOf(0));
    const std::string path = "\nStage 1 (127.0.0.2)\n" + File().generic_string();
    EXPECT_EQ(Run(source, TMessageId::ccBackup),
              std::vector<std::string>{"success: Backup written: 6 lists, 36 actions, 216 tasks" + path});
    EXPECT_EQ(FileCommands(), RestoreCommandsOf(mHost.GetUnit(0)));
    const std::string written = ReadFile(File());
    EXPECT_NE(written.find("<subnet>255.255.255.0</subnet>"), std::string::npos);

    // One value never answers: the previous file stays, and the failure counts what is missing.
    ASSERT_TRUE(mHost.ChangeUnit(0, [](CFakeUnitState& unit) {
        unit.label = "Changed";
        CFakeDropRule lost;
        lost.dropEvery = 1;
        lost.replyOnly = true;
        unit.dropRules["gsubn"] = lost;
    }));
    // 16 poll values, the list count, 3 queries per list and 5 per action and per task.
    EXPECT_EQ(Run(source, TMessageId::ccBackup),
              std::vector<std::string>{"failure: Backup failed: 1 of 1,295 questions went unanswered, about the unit's "
                                       "subnet mask. The backup file from before is kept\nChanged (127.0.0.2)"});
    EXPECT_EQ(ReadFile(File()), written);
}

// The backup of one unit restored onto another, both losing the same share of every datagram
// each way: at no loss and at 1 % both end whole; at 10 % each ends whole or says what is
// missing or differs, never silently. Whole means: what the unit holds is what was read.
TEST_F(BackupLossTest, BackupAndRestoreEndWholeOrSayWhatDiffersAtEveryLossLevel)
{
    const struct
    {
        double loss;
        unsigned size;  // lists, actions of a list and tasks of an action
        bool mustBeWhole;
    } cases[] = {
        {0.0, 6, true},
        {0.01, 6, true},
        {0.10, 3, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.loss));
        ASSERT_TRUE(mHost.ChangeUnit(0, [&](CFakeUnitState& unit) { FillLists(unit, c.size, c.size, c.size); }));
        SetLoss(0, c.loss, 7);
        SetLoss(1, c.loss, 8);
        const std::string lists = std::to_string(c.size) + " lists, " + std::to_string(c.size * c.size) + " actions";
        const std::string tasks = std::to_string(c.size * c.size * c.size) + " tasks";

        const std::string before = boost::filesystem::exists(File()) ? ReadFile(File()) : std::string();
        CVind source(mManager.get(), AddressOf(0));
        std::vector<std::string> outcomes = Run(source, TMessageId::ccBackup);
        ASSERT_EQ(outcomes.size(), 1u);
        if (outcomes[0].compare(0, 9, "success: ") != 0)
        {
            // Nothing written: the previous file stays as it was.
            EXPECT_FALSE(c.mustBeWhole) << outcomes[0];
            EXPECT_EQ(outcomes[0].find("failure: Backup failed: "), 0u) << outcomes[0];
            EXPECT_NE(outcomes[0].find(" questions went unanswered, about "), std::string::npos) << outcomes[0];
            EXPECT_NE(outcomes[0].find(". The backup file from before is kept\nStage 1 (127.0.0.2)"), std::string::npos)
                << outcomes[0];
            EXPECT_EQ(boost::filesystem::exists(File()) ? ReadFile(File()) : std::string(), before);
            continue;
        }
        EXPECT_EQ(outcomes[0],
                  "success: Backup written: " + lists + ", " + tasks + "\nStage 1 (127.0.0.2)\n" + File().generic_string());
        ASSERT_EQ(FileCommands(), RestoreCommandsOf(mHost.GetUnit(0)));

        CVind target(mManager.get(), AddressOf(1));
        outcomes = Run(target, TMessageId::ccRestore);
        ASSERT_EQ(outcomes.size(), 1u);
        if (outcomes[0].compare(0, 9, "success: ") != 0)
        {
            EXPECT_FALSE(c.mustBeWhole) << outcomes[0];
            EXPECT_EQ(outcomes[0].find("failure: Restore incomplete: "), 0u) << outcomes[0];
            EXPECT_NE(outcomes[0].find("\nStage 1 (127.0.0.3)"), std::string::npos) << outcomes[0];
            continue;
        }
        EXPECT_EQ(outcomes[0], "success: Restore complete: checked all " + lists + " and " + tasks
                                   + "\nStage 1 (127.0.0.3)");
        EXPECT_EQ(RestoreCommandsOf(mHost.GetUnit(1)), RestoreCommandsOf(mHost.GetUnit(0)));
    }
}

// An append goes again only when the count read back shows that it did not arrive: lost
// appends are mended, lost read-backs are asked again, and no list, action or task is doubled.
TEST_F(BackupLossTest, AnAppendIsSentAgainOnlyWhenItsCountShowsItLost)
{
    BackUpSource(2, 3, 4);
    const struct
    {
        const char* word;  // its datagrams: every third lost
        bool replyOnly;
        std::size_t sacadSent;  // of the 24 tasks
        std::size_t wordSent;   // of the word itself; 0: not counted (a read may be asked again)
    } cases[] = {
        {"sacad", false, 35, 35},  // 35 tries, every third of them lost: 24 arrive
        {"gacco", true, 24, 0},    // the read-back's answer lost: asked again, nothing resent
        {"salad", false, 24, 8},   // 8 tries, every third of them lost: the 6 actions arrive
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.word);
        ASSERT_TRUE(mHost.ChangeUnit(1, [&](CFakeUnitState& unit) {
            unit.dropRules.clear();
            CFakeDropRule rule;
            rule.dropEvery = 3;
            rule.replyOnly = c.replyOnly;
            unit.dropRules[c.word] = rule;
        }));
        mHost.ClearReceived();
        CVind target(mManager.get(), AddressOf(1));
        const std::vector<std::string> outcomes = Run(target, TMessageId::ccRestore);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].find("success: Restore complete: "), 0u) << outcomes[0];
        EXPECT_EQ(RestoreCommandsOf(mHost.GetUnit(1)), RestoreCommandsOf(mHost.GetUnit(0)));
        EXPECT_EQ(mHost.CountReceived(1, "sacad"), c.sacadSent);
        if (c.wordSent != 0)
        {
            EXPECT_EQ(mHost.CountReceived(1, c.word), c.wordSent);
        }
        EXPECT_EQ(mHost.CountReceived(1, "samcl"), 1u);
    }
}

// A unit that loses the first sets of one of an action's fields: the check finds each field that
// differs from the file and mends it, and only a unit that holds the file is told complete.
TEST_F(BackupLossTest, AnActionFieldWhoseFirstSetsAreLostIsMendedBeforeTheRestoreIsComplete)
{
    // The first list is a touch panel's (type, colour, flank), the second a trigger's (type,
    // value, flank): two actions each.
    BackUpSource(2, 2, 1);
    const struct
    {
        const char* word;
        unsigned lost;  // the first ones, of `sent` in the file
        std::size_t sent;
    } cases[] = {
        {"sactf", 3, 4},  // the trigger flank: both of the touch panel's and the first trigger's
        {"sactt", 2, 2},
        {"sactv", 1, 2},
        {"sacty", 2, 2},
        {"saccl", 1, 2},
        {"sacla", 2, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.word);
        ASSERT_TRUE(mHost.ChangeUnit(1, [&](CFakeUnitState& unit) {
            unit.dropRules.clear();
            unit.dropRules[c.word].dropFirst = c.lost;
        }));
        mHost.ClearReceived();
        CVind target(mManager.get(), AddressOf(1));
        EXPECT_EQ(Run(target, TMessageId::ccRestore),
                  std::vector<std::string>{"success: Restore complete: checked all 2 lists, 4 actions and 4 tasks"
                                           "\nStage 1 (127.0.0.3)"});
        EXPECT_EQ(RestoreCommandsOf(mHost.GetUnit(1)), RestoreCommandsOf(mHost.GetUnit(0)));
        // The lost ones went again.
        EXPECT_GE(mHost.CountReceived(1, c.word), c.sent + c.lost);
    }
}

// A unit that falls silent in the middle of a restore is not sent to while it is silent (only
// the awaited count is asked now and then); the restore goes on when it answers and ends whole.
TEST_F(BackupLossTest, ARestoreWaitsWhileTheUnitIsSilentAndGoesOnWhenItAnswers)
{
    BackUpSource(2, 2, 3);

    // The test's clock, a step a poll: the asks and the restore's patience are measured on it, so
    // that a loaded machine cannot make the half minute pass before the asks are made.
    CProbeClock clock;
    clock.Set(1000000);
    CVind target(mManager.get(), AddressOf(1), clock.Settings());
    // Time moves on only once what was queued has gone out, so that every ask due is made before
    // the next step.
    const auto poll = [&]() {
        if (target.GetQueuedCount() == 0)
        {
            clock.Advance(25);
        }
        target.Poll(0.025f);
    };
    // Muted by the fake unit itself at the first task append, so that the restore is surely still
    // sending then, however the threads are scheduled.
    ASSERT_TRUE(mHost.ChangeUnit(1, [](CFakeUnitState& unit) {
        unit.silentAfterWord = "sacad";
        unit.silentAfterWordMs = -1;
    }));
    target.Receive(MakeConfirmedRequest(TMessageId::ccRestore));
    ASSERT_TRUE(WaitUntil([&]() {
        poll();
        return !target.IsBackupFileBeingRead();
    }));
    ASSERT_TRUE(mHost.WaitForReceived(1, "sacad", 1, 20000));
    // Muted set commands, or muted read-backs of a count.
    const auto muted = [&](bool setCommands) {
        std::size_t count = 0;
        for (const CFakeDatagram& datagram : mHost.GetReceived(1))
        {
            const std::string word = datagram.GetText().substr(0, 5);
            const bool counted = setCommands ? word[0] == 's' : word == "gacco" || word == "galco" || word == "gamco";
            count += datagram.handling == FAKE_MUTED && counted ? 1 : 0;
        }
        return count;
    };
    // Silent for several seconds: asked now and then, it does not end the restore before the
    // progress watch's time.
    WaitUntilDone([&]() {
        poll();
        return muted(false) > 10;
    });
    EXPECT_NE(target.GetServiceWork(), SERVICE_IDLE);
    // At most the commands between two appends went out blind (a task's four fields and the next
    // append).
    EXPECT_LE(muted(true), 5u);
    ASSERT_TRUE(mHost.ChangeUnit(1, [](CFakeUnitState& unit) { unit.mute = false; }));
    WaitUntilDone([&]() {
        poll();
        return target.GetServiceWork() == SERVICE_IDLE;
    });
    const std::vector<std::string> outcomes = Outcomes();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].find("success: Restore complete: "), 0u) << outcomes[0];
    EXPECT_EQ(RestoreCommandsOf(mHost.GetUnit(1)), RestoreCommandsOf(mHost.GetUnit(0)));
}

// A unit whose lists change while they are read: the counts read again at the end of the read
// show it and the unit is read again, so that the file holds the unit as it is at the end; a unit
// that changes during every read ends, after a bounded number of reads, in a failure that says so.
TEST_F(BackupLossTest, ABackupHoldsTheUnitAsItIsAtTheEndOfItsReadOrSaysThatItKeptChanging)
{
    const struct
    {
        const char* name;
        unsigned changes;  // reads during which an action is added to the first list
        const char* outcome;
    } cases[] = {
        {"changed once", 1, "success: Backup written: 6 lists, 31 actions, 186 tasks\nStage 1 (127.0.0.2)\n"},
        {"changed during every read", CServiceRead::kMaxReads,
         "failure: Backup failed: the unit's lists kept changing while they were read. The backup file from before "
         "is kept\nStage 1 (127.0.0.2)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(mHost.ChangeUnit(0, [](CFakeUnitState& unit) { FillLists(unit, 6, 5, 6); }));
        const std::string before = boost::filesystem::exists(File()) ? ReadFile(File()) : std::string();
        CVind source(mManager.get(), AddressOf(0));
        source.Receive(MakeUnitRequest(TMessageId::ccBackup));
        // Half-way through the tasks of a read (every list's count has been read by then), one
        // action more. Each read asks every task's type once: 180 tasks, 6 more with each change.
        mHost.ClearReceived();
        unsigned changes = 0;
        std::size_t threshold = 90;
        WaitUntilDone([&]() {
            source.Poll(0.025f);
            if (changes < c.changes && mHost.CountReceived(0, "gatty") >= threshold)
            {
                threshold += 180 + 6 * changes;
                ++changes;
                EXPECT_TRUE(mHost.ChangeUnit(0, [](CFakeUnitState& unit) {
                    unit.actionLists[0].actions.push_back(unit.actionLists[0].actions[0]);
                }));
            }
            return source.GetServiceWork() == SERVICE_IDLE;
        });
        EXPECT_EQ(changes, c.changes);
        const std::vector<std::string> outcomes = Outcomes();
        ASSERT_EQ(outcomes.size(), 1u);
        if (changes == 1)
        {
            EXPECT_EQ(outcomes[0], c.outcome + File().generic_string());
            EXPECT_EQ(FileCommands(), RestoreCommandsOf(mHost.GetUnit(0)));
        }
        else
        {
            EXPECT_EQ(outcomes[0], c.outcome);
            EXPECT_EQ(boost::filesystem::exists(File()) ? ReadFile(File()) : std::string(), before);
        }
    }
}

// Set commands lost on the way make the check mend them and read them again: the progress shown,
// sending and checking alike, never falls back from the first command to the outcome.
TEST_F(BackupLossTest, TheProgressOfARestoreNeverFallsBack)
{
    BackUpSource(3, 3, 3);
    ASSERT_TRUE(mHost.ChangeUnit(1, [](CFakeUnitState& unit) {
        CFakeDropRule lost;
        lost.dropEvery = 3;
        unit.dropRules["satfe"] = lost;
        unit.dropRules["sacla"] = lost;
    }));
    CVind target(mManager.get(), AddressOf(1));
    target.Receive(MakeConfirmedRequest(TMessageId::ccRestore));
    float highest = 0.0f;
    std::set<TServiceWork> works;
    WaitUntilDone([&]() {
        target.Poll(0.025f);
        const TServiceWork work = target.GetServiceWork();
        const float progress = target.GetServiceProgress();
        if (work != SERVICE_IDLE)
        {
            works.insert(work);
            highest = std::max(highest, progress);
            EXPECT_GE(progress + 0.03f, highest) << work;
        }
        return work == SERVICE_IDLE && !target.IsBackupFileBeingRead();
    });
    const std::vector<std::string> outcomes = Outcomes();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].find("success: Restore complete: "), 0u) << outcomes[0];
    EXPECT_EQ(works, (std::set<TServiceWork>{SERVICE_RESTORE, SERVICE_CHECK}));
    // Mends were read again: more satfe went than the 27 tasks.
    EXPECT_GT(mHost.CountReceived(1, "satfe"), 27u);
}

// A unit that answers its polls but none of the work's list questions: the backup and the restore
// end, told, whatever else it answers; every question is asked a bounded number of times. The
// clock jumps ahead so that the half minute of unanswered questions passes quickly.
TEST_F(BackupLossTest, AWorkWhoseQuestionsTheUnitLeavesUnansweredEndsThoughItAnswersItsPolls)
{
    BackUpSource(2, 2, 2);
    const struct
    {
        size_t unit;
        TMessageId request;
        const char* outcome;
        const char* word;  // a question never answered
        std::size_t asks;  // most asks of it
    } cases[] = {
        // Each list query asked a bounded number of times, of 2 lists.
        {0, TMessageId::ccBackup,
         "failure: Backup failed: for 30 seconds the unit did not answer a list's action count, whether a list is "
         "enabled and a list's source. The backup file from before is kept\nStage 1 (127.0.0.2)",
         "galco",
         2 * CVind::kWholeReadTries},
        // The clearing's read-back: counted asks, then one a second while the unit is silent for the
        // restore, and the periodic read's before the press.
        {1, TMessageId::ccRestore,
         "failure: Restore incomplete: for 30 seconds the unit did not answer the number of action lists, so "
         "clearing the lists could not be confirmed. Its lists may have been cleared: the clearing was sent but not "
         "confirmed\nStage 2 (127.0.0.3)",
         "gamco",
         CVind::kServiceSilenceMs / CResendTimer::kMinTimeoutMs + CProgressLimits::kStallMs / CRestoreWork::kSilentAskMs
             + 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.outcome);
        ASSERT_TRUE(mHost.ChangeUnit(c.unit, [](CFakeUnitState& unit) {
            CFakeDropRule never;
            never.dropEvery = 1;
            never.replyOnly = true;
            for (const char* word : {"gamco", "galso", "galen", "galco", "gacco"})
            {
                unit.dropRules[word] = never;
            }
            // The backup's list count alone is answered: it then asks of 2 lists.
            if (unit.label == "Stage 1")
            {
                unit.dropRules.erase("gamco");
            }
        }));
        mHost.ClearReceived();
        CProbeClock clock(true);
        CVind unit(mManager.get(), AddressOf(c.unit), clock.Settings());
        ASSERT_TRUE(WaitUntil(
            [&]() {
                unit.Poll(0.025f);
                return !unit.GetLabel().empty();
            },
            20000));
        unit.Receive(MakeConfirmedRequest(c.request));
        WaitUntilDone([&]() {
            clock.Advance(25);
            unit.Poll(0.025f);
            return unit.GetServiceWork() == SERVICE_IDLE && !unit.IsBackupFileBeingRead();
        });
        EXPECT_EQ(Outcomes(), std::vector<std::string>{c.outcome});
        // The unit was polled meanwhile, and answered.
        EXPECT_GE(mHost.CountReceived(c.unit, "glabl"), 3u);
        EXPECT_GE(mHost.CountReceived(c.unit, c.word), 2u);
        EXPECT_LE(mHost.CountReceived(c.unit, c.word), c.asks);
    }
}

// Answers that are not the restore's own: a restore pressed while the periodic read's queries are
// out, against a unit that answers late and one that sends every reply twice. No append goes
// twice, the clearing goes once, and the unit ends holding the file.
TEST_F(BackupLossTest, ARestoreTakesOnlyItsOwnAnswersFromALateOrDuplicatingUnit)
{
    BackUpSource(3, 2, 2);
    const struct
    {
        const char* name;
        int delayMs;
        bool twice;
        int copyLateMs;  // the copy after the reply
    } cases[] = {
        {"late", 70, false, 0},
        {"twice", 0, true, 0},
        {"twice, the copy late", 0, true, 30},
        {"late and twice", 70, true, 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(mHost.ChangeUnit(1, [&](CFakeUnitState& unit) {
            FillLists(unit, 2, 2, 1);
            unit.replyDelayMs = c.delayMs;
            unit.replyTwice = c.twice;
            unit.copyLateMs = c.copyLateMs;
        }));
        CVind target(mManager.get(), AddressOf(1));
        // Pressed just after a poll: the periodic read's list count is out, its answer due.
        ASSERT_TRUE(WaitUntil(
            [&]() {
                target.Poll(0.025f);
                return mHost.CountReceived(1, "gamco") > 0;
            },
            20000));
        mHost.ClearReceived();
        std::vector<std::string> outcomes = Run(target, TMessageId::ccRestore);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0], "success: Restore complete: checked all 3 lists, 6 actions and 12 tasks"
                               "\nStage 1 (127.0.0.3)");
        EXPECT_EQ(RestoreCommandsOf(mHost.GetUnit(1)), RestoreCommandsOf(mHost.GetUnit(0)));
        EXPECT_EQ(mHost.CountReceived(1, "samcl"), 1u);
        EXPECT_EQ(mHost.CountReceived(1, "samad"), 3u);
        EXPECT_EQ(mHost.CountReceived(1, "salad"), 6u);
        EXPECT_EQ(mHost.CountReceived(1, "sacad"), 12u);
    }
}

// A text longer than a command can carry is backed up whole; the restore sends it cut, restores
// every other field and, since the unit then differs from the file, says which field and where.
TEST_F(BackupLossTest, ARestoreNamesTheFieldsNoCommandCanCarry)
{
    const std::string label(400, 'L');
    ASSERT_TRUE(mHost.ChangeUnit(0, [&](CFakeUnitState& unit) {
        FillLists(unit, 2, 2, 1);
        unit.actionLists[1].actions[0].label = label;
    }));
    CVind source(mManager.get(), AddressOf(0));
    ASSERT_EQ(Run(source, TMessageId::ccBackup).size(), 1u);
    CVind target(mManager.get(), AddressOf(1));
    EXPECT_EQ(Run(target, TMessageId::ccRestore),
              std::vector<std::string>{"failure: Restore incomplete: 1 action label is longer than a command can "
                                       "carry (list 2, action 1). Its lists were cleared and, as last read, it "
                                       "holds all of the file's 2 lists, 4 actions and 4 tasks\nStage 1 (127.0.0.3)"});
    CFakeUnitState restored = mHost.GetUnit(1);
    EXPECT_EQ(restored.actionLists[1].actions[0].label, label.substr(0, CUnitImage::kMaxCommandBytes - 9));
    restored.actionLists[1].actions[0].label = label;
    EXPECT_EQ(RestoreCommandsOf(restored), RestoreCommandsOf(mHost.GetUnit(0)));
    // Each label sent once: a field no command carries is not mended.
    EXPECT_EQ(mHost.CountReceived(1, "sacla"), 4u);
}
