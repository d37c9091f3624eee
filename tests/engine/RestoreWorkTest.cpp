// The machines of backup and restore without sockets or threads: a read that asks again what is
// late, and a restore's work driven against a fake unit's protocol with a seeded loss each way.
#include "engine/DueAnswers.h"
#include "engine/ReadCascade.h"
#include "engine/ReplyText.h"
#include "engine/RestoreWork.h"
#include "engine/FakeUnitLists.h"

#include "tools/fakeunit/FakeUnitProtocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

// A read with three tries per query, whose sends are recorded, and a fixed answer time.
class ReadCascadeTest : public testing::Test
{
protected:
    ReadCascadeTest() { read.Begin(3); }

    std::vector<std::string> sent;
    const CReadCascade::TSend send = [this](const std::string& query) {
        sent.push_back(query);
        return true;
    };
    const std::function<std::int64_t(unsigned)> answerMs = [](unsigned) { return std::int64_t(50); };
    CDueAnswers due;
    CReadCascade read{due};
};

TEST_F(ReadCascadeTest, ALateAnswerIsAskedForAgainABoundedNumberOfTimesUnlessTheReadIsPaused)
{
    read.Add("gsubn");
    read.Add("glabl");
    read.Add("gsubn");
    read.Pump(0, answerMs, false, send);
    EXPECT_EQ(sent, (std::vector<std::string>{"gsubn", "glabl"}));
    read.Sent("gsubn", 0);
    read.Sent("glabl", 0);
    std::int64_t roundTripMs = 0;
    EXPECT_TRUE(read.Take("glabl", 10, roundTripMs));
    EXPECT_EQ(roundTripMs, 10);
    EXPECT_FALSE(read.Take("glabl", 10, roundTripMs));

    // Paused (the unit is silent): asked again only every kPausedAskMs, no try counted.
    read.Pump(100, answerMs, true, send);
    EXPECT_EQ(sent.size(), 2u);
    read.Pump(CReadCascade::kPausedAskMs + 1, answerMs, true, send);
    EXPECT_EQ(sent.size(), 3u);
    read.Sent("gsubn", 2000);
    // Two more tries, then it is missing.
    read.Pump(2100, answerMs, false, send);
    read.Sent("gsubn", 2100);
    read.Pump(2200, answerMs, false, send);
    read.Sent("gsubn", 2200);
    EXPECT_TRUE(read.IsRunning());
    read.Pump(2300, answerMs, false, send);
    EXPECT_EQ(sent.size(), 5u);
    EXPECT_FALSE(read.IsRunning());
    EXPECT_FALSE(read.IsWhole());
    EXPECT_EQ(read.DescribeGap(), "1 of 2 questions went unanswered, about the unit's subnet mask");
    // An answer after the read gave up is not taken.
    EXPECT_FALSE(read.Take("gsubn", 2400, roundTripMs));
}

// The progress shown counts what still waits for the window too: a read of 100 queries with 32
// of them answered is a third done, not all but the window's last few.
TEST_F(ReadCascadeTest, ProgressCountsTheQueriesThatWaitBehindTheWindow)
{
    for (int i = 0; i < 100; ++i)
    {
        read.Add("gatty0 0 " + std::to_string(i));
    }
    read.Pump(0, answerMs, false, send);
    ASSERT_EQ(sent.size(), CReadCascade::kWindow);
    std::int64_t roundTripMs = 0;
    for (const std::string& query : sent)
    {
        read.Sent(query, 0);
        ASSERT_TRUE(read.Take(query, 1, roundTripMs));
    }
    EXPECT_EQ(read.GetKnown(), 100u);
    EXPECT_FLOAT_EQ(read.GetProgress(), 0.32f);
}

namespace
{
// A restore's work against a fake unit's protocol: the queue, the transport (one datagram a
// step, lost as the unit's loss says) and the check's reads, which find what the unit holds.
class CRestoreBench
{
public:
    // `distort` changes what the reads find, for a unit that does not keep what it was sent.
    CRestoreBench(CFakeUnitState& unit, std::vector<std::string> commands,
                  const std::function<void(CUnitImage&)>& distort = nullptr)
        : mUnit(unit)
    {
        CRestoreWork::CLink link;
        link.send = [this](const std::string& text, bool query) {
            mQueue.push_back(Item{text, query});
            return true;
        };
        link.queued = [this]() { return mQueue.size(); };
        link.beginRead = [this](const std::vector<std::string>&) { ++mReads; mReading = true; };
        link.image = [this, distort]() {
            CUnitImage image = CUnitImage::FromCommands(RestoreCommandsOf(mUnit));
            if (distort)
            {
                distort(image);
            }
            return image;
        };
        mWork.reset(new CRestoreWork(std::move(commands), mDue, link));
    }

    // Replies reach the work this long after the unit sent them (the answer time is 20 ms).
    void SetReplyDelay(std::int64_t delayMs) { mReplyDelayMs = delayMs; }

    // Runs until the outcome, `until` holds, or `maxSteps`; true when the outcome came.
    bool Run(unsigned maxSteps = 100000, const std::function<bool()>& until = nullptr)
    {
        const auto answerMs = [](unsigned) { return std::int64_t(20); };
        for (unsigned step = 0; step < maxSteps && mWork->GetPhase() != CRestoreWork::PHASE_DONE && !(until && until());
             ++step)
        {
            while (!mReplies.empty() && mReplies.front().atMs <= mNowMs)
            {
                std::int64_t roundTripMs = 0;
                mWork->TakeCount(mReplies.front().query, mReplies.front().count, mNowMs, roundTripMs);
                mReplies.pop_front();
            }
            mWork->Pump(mNowMs, answerMs, false);
            if (!mQueue.empty())
            {
                Deliver();
            }
            else if (mReading)
            {
                // A read of a unit that loses replies misses some of them now and then.
                mReading = false;
                const bool whole = std::uniform_real_distribution<double>(0.0, 1.0)(mReadLoss) >= mUnit.replyLoss;
                mWholeReads += whole ? 1 : 0;
                mWork->ReadEnded(whole, whole ? "" : "1 of 100 questions went unanswered, about a task's feature");
            }
            else
            {
                mNowMs += 25;
            }
        }
        return mWork->GetPhase() == CRestoreWork::PHASE_DONE;
    }

    CRestoreWork& Work() { return *mWork; }
    unsigned Reads() const { return mReads; }
    unsigned WholeReads() const { return mWholeReads; }
    std::size_t Sent(const std::string& word) const
    {
        std::size_t count = 0;
        for (const std::string& text : mSent)
        {
            count += text.compare(0, word.size(), word) == 0 ? 1 : 0;
        }
        return count;
    }

private:
    struct Item
    {
        std::string text;
        bool query;
    };
    struct Reply
    {
        std::int64_t atMs;
        std::string query;
        std::uint32_t count;
    };

    void Deliver()
    {
        const Item item = mQueue.front();
        mQueue.pop_front();
        mSent.push_back(item.text);
        mNowMs += 1;
        if (item.query)
        {
            mWork->Sent(item.text, mNowMs);
        }
        std::string reply;
        if (CFakeUnitProtocol::HandleDatagram(mUnit, item.text + std::string(1, '\0'), reply) != FAKE_ANSWERED
            || !item.query)
        {
            return;
        }
        // "gacco1 2 5": the query's indexes, then the count.
        reply = reply.substr(0, reply.find('\0'));
        const std::size_t last = reply.rfind(' ');
        std::uint32_t count = 0;
        ASSERT_TRUE(ReadUnsigned(last == std::string::npos ? reply.substr(5) : reply.substr(last + 1), count));
        mReplies.push_back(Reply{mNowMs + mReplyDelayMs, item.text, count});
    }

    CFakeUnitState& mUnit;
    CDueAnswers mDue;
    std::unique_ptr<CRestoreWork> mWork;
    std::deque<Item> mQueue;
    std::deque<Reply> mReplies;
    std::int64_t mReplyDelayMs = 0;
    std::vector<std::string> mSent;
    std::int64_t mNowMs = 0;
    bool mReading = false;
    unsigned mReads = 0;
    unsigned mWholeReads = 0;
    std::mt19937 mReadLoss{mUnit.lossSeed};
};
}

// With a seeded loss each way the work ends with the unit holding exactly the file: lost set
// commands are mended after the read-back, a read that missed answers is made again, lost appends
// are sent again only when their count shows it, and every append arrives once. At heavy loss the
// check's rounds may run out first: then the outcome says what was missing.
TEST(RestoreWorkTest, LossEachWayEndsWithTheUnitHoldingTheFile)
{
    CFakeUnitState source;
    FillLists(source, 3, 3, 3);
    source.label = "Stage 1";
    const std::vector<std::string> commands = RestoreCommandsOf(source);
    // The loss is seeded: whether the check's rounds suffice is fixed for each case.
    const struct
    {
        double loss;
        bool complete;
    } cases[] = {{0.0, true}, {0.01, true}, {0.10, true}, {0.30, false}};
    for (const auto& c : cases)
    {
        const double loss = c.loss;
        SCOPED_TRACE(loss);
        CFakeUnitState unit;
        FillLists(unit, 1, 1, 1);
        unit.requestLoss = loss;
        unit.replyLoss = loss;
        unit.lossSeed = 3;
        CRestoreBench bench(unit, commands);
        ASSERT_TRUE(bench.Run());
        EXPECT_EQ(bench.Work().IsComplete(), c.complete) << bench.Work().GetOutcome();
        if (!c.complete)
        {
            // So many reads missed answers that the check's rounds ran out: it says so.
            EXPECT_EQ(bench.Work().GetOutcome(),
                      "everything was sent, but the unit's answers could not confirm it: 1 of 100 questions went "
                      "unanswered, about a task's feature. Its lists were cleared and, as last read, it holds all "
                      "of the file's 3 lists, 9 actions and 27 tasks");
            EXPECT_EQ(bench.Reads(), CRestoreWork::kMaxCheckRounds);
        }
        else
        {
            EXPECT_EQ(bench.Work().GetOutcome(), "checked all 3 lists, 9 actions and 27 tasks");
            EXPECT_EQ(RestoreCommandsOf(unit), commands);
        }
        if (loss == 0.0)
        {
            // Each command once, one read-back per append and the clearing, one read.
            EXPECT_EQ(bench.Sent("s"), commands.size());
            EXPECT_EQ(bench.Sent("gacco"), 27u);
            EXPECT_EQ(bench.Sent("gamco"), 4u);
            EXPECT_EQ(bench.Reads(), 1u);
        }
        if (loss >= 0.30)
        {
            // Reads that missed answers were made again.
            EXPECT_LT(bench.WholeReads(), bench.Reads() - 1);
        }
    }
}

// Answers later than the answer time: the count is asked again, and the late answers to asks made
// before an append (showing the count from before it) never make it go twice.
TEST(RestoreWorkTest, LateAnswersNeverDoubleAnAppend)
{
    CFakeUnitState source;
    FillLists(source, 3, 3, 3);
    const std::vector<std::string> commands = RestoreCommandsOf(source);
    CFakeUnitState unit;
    CRestoreBench bench(unit, commands);
    bench.SetReplyDelay(70);
    ASSERT_TRUE(bench.Run());
    EXPECT_TRUE(bench.Work().IsComplete()) << bench.Work().GetOutcome();
    EXPECT_EQ(RestoreCommandsOf(unit), commands);
    EXPECT_EQ(bench.Sent("samad"), 3u);
    EXPECT_EQ(bench.Sent("salad"), 9u);
    EXPECT_EQ(bench.Sent("sacad"), 27u);
    EXPECT_GT(bench.Sent("gacco"), 27u);
}

// What cannot be mended is told: lists that read back in another shape are restored again from
// the clearing a bounded number of times, a value that reads back wrong is sent again a bounded
// number of rounds, and then the outcome says what the unit holds.
TEST(RestoreWorkTest, WhatCannotBeMendedEndsIncompleteWithWhatTheUnitHolds)
{
    CFakeUnitState source;
    FillLists(source, 1, 1, 3);
    source.label = "Stage 1";
    const struct
    {
        const char* name;
        std::function<void(CUnitImage&)> distort;
        const char* outcome;
        const char* word;
        std::size_t sent;
    } cases[] = {
        {"a task short", [](CUnitImage& image) { image.lists[0].actions[0].tasks.pop_back(); },
         "everything was sent, but the unit's lists differ in shape from the file's. Its lists were cleared and, as "
         "last read, it holds 1 list, 1 action and 2 tasks of the file's 1 list, 1 action and 3 tasks",
         "samcl", 1 + CRestoreWork::kMaxRestarts},
        {"a wrong label", [](CUnitImage& image) { image.settings["slabl"].value = "Other"; },
         "everything was sent, but 1 value on the unit differs from the file's: label. Its lists were cleared and, "
         "as last read, it holds all of the file's 1 list, 1 action and 3 tasks",
         "slabl", CRestoreWork::kMaxCheckRounds},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CFakeUnitState unit;
        CRestoreBench bench(unit, RestoreCommandsOf(source), c.distort);
        ASSERT_TRUE(bench.Run());
        EXPECT_FALSE(bench.Work().IsComplete());
        EXPECT_EQ(bench.Work().GetOutcome(), c.outcome);
        EXPECT_EQ(bench.Sent(c.word), c.sent);
    }
}

// A restore that found the unit's lists in another shape sends the file again from the clearing;
// ended before that clearing is confirmed, it does not claim to know what the unit holds.
TEST(RestoreWorkTest, ARestoreEndedWhileItClearsTheListsAgainSaysSo)
{
    CFakeUnitState source;
    FillLists(source, 1, 1, 3);
    CFakeUnitState unit;
    CRestoreBench bench(unit, RestoreCommandsOf(source),
                        [](CUnitImage& image) { image.lists[0].actions[0].tasks.pop_back(); });
    ASSERT_FALSE(bench.Run(100000, [&]() { return bench.Sent("samcl") == 2; }));
    // Until that clearing has gone, what the last whole read found is still what the unit holds.
    EXPECT_EQ(bench.Work().DescribeHeld(false),
              "Its lists were cleared and, as last read, it holds 1 list, 1 action and 2 tasks of the file's 1 list, 1 "
              "action and 3 tasks");
    bench.Work().TimedOut("2 minutes");
    EXPECT_EQ(bench.Work().GetOutcome(),
              "the restore did not end within 2 minutes, all that a restore of its size may take. Its lists were "
              "cleared, restored in part and cleared again to start anew; that clearing was not confirmed");
}

// The unit is measured against the file's whole values. The trigger flank of a touch-panel action
// is restored and checked; a text longer than a command can carry goes out cut, once, and the
// outcome names it, while every other field is restored.
TEST(RestoreWorkTest, TheUnitIsMeasuredAgainstTheFileAndWhatNoCommandCarriesIsNamed)
{
    const std::string long400(400, 'L');
    const std::string long600(600, 'F');
    const struct
    {
        const char* name;
        std::function<void(CFakeUnitState&)> change;
        const char* outcome;
    } cases[] = {
        {"texts that fit", [](CFakeUnitState&) {}, nullptr},
        {"a long action label", [&](CFakeUnitState& unit) { unit.actionLists[0].actions[0].label = long400; },
         "1 action label is longer than a command can carry (list 1, action 1). Its lists were cleared and, as last "
         "read, it holds all of the file's 2 lists, 4 actions and 4 tasks"},
        {"a long task type and feature",
         [&](CFakeUnitState& unit) {
             unit.actionLists[1].actions[1].tasks[0].type = long600;
             unit.actionLists[1].actions[1].tasks[0].feature = long600;
             unit.actionLists[0].actions[1].tasks[0].feature = long400;
         },
         "2 task features (list 1, action 2, task 1; list 2, action 2, task 1) and 1 task type (list 2, action 2, "
         "task 1) are longer than a command can carry. Its lists were cleared and, as last read, it holds all of "
         "the file's 2 lists, 4 actions and 4 tasks"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CFakeUnitState source;
        FillLists(source, 2, 2, 1);
        c.change(source);
        const std::vector<std::string> commands = RestoreCommandsOf(source);
        CFakeUnitState unit;
        FillLists(unit, 2, 2, 1);
        // Flanks that differ from the file's, so that only a restored one matches.
        for (CFakeActionList& list : unit.actionLists)
        {
            for (CFakeAction& action : list.actions)
            {
                action.triggerFlank = "7";
            }
        }
        CRestoreBench bench(unit, commands);
        ASSERT_TRUE(bench.Run());
        EXPECT_EQ(bench.Work().IsComplete(), c.outcome == nullptr);
        EXPECT_EQ(bench.Work().GetOutcome(),
                  c.outcome != nullptr ? c.outcome : "checked all 2 lists, 4 actions and 4 tasks");
        // Every command once: what cannot be carried is not sent again.
        EXPECT_EQ(bench.Sent("s"), commands.size());
        EXPECT_EQ(bench.Sent("sactf"), 4u);
        EXPECT_EQ(unit.actionLists[0].actions[0].triggerFlank, "0");
        EXPECT_EQ(unit.actionLists[0].actions[1].triggerFlank, "1");
        for (std::size_t l = 0; l < unit.actionLists.size(); ++l)
        {
            for (std::size_t a = 0; a < unit.actionLists[l].actions.size(); ++a)
            {
                const CFakeAction& held = unit.actionLists[l].actions[a];
                const CFakeAction& wanted = source.actionLists[l].actions[a];
                EXPECT_EQ(held.label, wanted.label.substr(0, CUnitImage::kMaxCommandBytes - 9));
                EXPECT_EQ(held.tasks[0].type, wanted.tasks[0].type.substr(0, CUnitImage::kMaxCommandBytes - 9));
                EXPECT_EQ(held.tasks[0].feature, wanted.tasks[0].feature.substr(0, CUnitImage::kMaxCommandBytes - 11));
                EXPECT_EQ(held.tasks[0].parameter1, wanted.tasks[0].parameter1);
            }
        }
    }
}

// An answer is the read's only when its query has gone out, and not while an answer is still due
// to the same query asked by the read before (the unit answers in order): a stray count or the
// periodic read's late answer is not taken for the backup's.
TEST_F(ReadCascadeTest, OnlyAnAnswerToAQueryThatWentOutAfterTheReadBeforeIsTaken)
{
    std::int64_t roundTripMs = 0;
    read.Add("gamco");
    read.Pump(0, answerMs, false, send);
    EXPECT_FALSE(read.Take("gamco", 5, roundTripMs)) << "taken while the query waited in the queue";
    read.Sent("gamco", 10);
    EXPECT_TRUE(read.IsAwaitingAnswer());

    // A new read that asks the query at `ms` (with `tries` each): the first answer after it is
    // not the read's while an earlier ask's answer is still due.
    const auto readAgain = [&](const char* query, std::int64_t ms, unsigned tries) {
        read.Begin(tries);
        read.Add(query);
        read.Pump(ms, answerMs, false, send);
        read.Sent(query, ms);
    };

    // A new read while the answer is due: that answer is not the new read's; the next one is.
    readAgain("gamco", 20, 3);
    EXPECT_FALSE(read.Take("gamco", 30, roundTripMs));
    EXPECT_TRUE(read.Take("gamco", 31, roundTripMs));
    EXPECT_EQ(read.GetAnswered(), 1u);

    // An ask of someone else whose answer is overdue holds nothing back.
    due.Asked("gamco", 0);
    readAgain("gamco", CDueAnswers::kDueAnswerMs + 100, 3);
    EXPECT_TRUE(read.Take("gamco", CDueAnswers::kDueAnswerMs + 101, roundTripMs));

    // A query the read before gave up: its late answer is not the next read's either.
    readAgain("gsubn", 5000, 1);
    read.Pump(5100, answerMs, false, send);
    EXPECT_FALSE(read.IsRunning());
    readAgain("gsubn", 5200, 3);
    EXPECT_FALSE(read.Take("gsubn", 5201, roundTripMs));
    EXPECT_TRUE(read.Take("gsubn", 5202, roundTripMs));

    // So is the late answer of a query that was out when its read was abandoned (no progress).
    readAgain("gseme", 6000, 3);
    read.Abandon("no progress");
    EXPECT_FALSE(read.IsAwaitingAnswer());
    readAgain("gseme", 6100, 3);
    EXPECT_FALSE(read.Take("gseme", 6101, roundTripMs));
    EXPECT_TRUE(read.Take("gseme", 6102, roundTripMs));

    // A read given up ends not whole, with the reason.
    read.Begin(3);
    read.Add("glabl");
    read.Pump(0, answerMs, false, send);
    read.Abandon("for 30 seconds the unit did not answer a list's action count");
    EXPECT_FALSE(read.IsRunning());
    EXPECT_FALSE(read.IsWhole());
    EXPECT_EQ(read.DescribeGap(), "for 30 seconds the unit did not answer a list's action count");
}

namespace
{
// A restore of two lists whose read-backs the test answers by hand: what goes out is recorded,
// and every queued read-back goes out when the test says.
class CHandRestore
{
public:
    CHandRestore()
    {
        CRestoreWork::CLink link;
        link.send = [this](const std::string& text, bool query) {
            if (query && refuseQueries)
            {
                return false;
            }
            sent.push_back(text);
            queued += query ? 1 : 0;
            return true;
        };
        link.queued = []() { return std::size_t(0); };
        link.beginRead = [](const std::vector<std::string>&) {};
        link.image = []() { return CUnitImage(); };
        work.reset(new CRestoreWork({"samcl", "samadA", "samadB"}, due, link));
    }

    // The queued read-backs go out at `atMs`.
    void Send(std::int64_t atMs)
    {
        for (; queued > 0; --queued)
        {
            work->Sent("gamco", atMs);
        }
    }
    void Answer(std::uint32_t count, std::int64_t atMs)
    {
        std::int64_t roundTripMs = 0;
        work->TakeCount("gamco", count, atMs, roundTripMs);
        work->Pump(atMs, answerMs, false);
    }
    std::size_t Sent(const std::string& text) const { return std::count(sent.begin(), sent.end(), text); }

    const std::function<std::int64_t(unsigned)> answerMs = [](unsigned) { return std::int64_t(50); };
    std::vector<std::string> sent;
    unsigned queued = 0;
    // The queue takes no read-back (it is full).
    bool refuseQueries = false;
    CDueAnswers due;
    std::unique_ptr<CRestoreWork> work;
};
}

// Only answers to read-backs that went out after the command count for it. Copies of answers and
// answers to asks made before an append never make it go twice: the late answer of a read-back
// asked twice and the copies of both are not the next append's, and one stray answer that nothing
// accounts for decides nothing before a second own answer agrees.
TEST(RestoreWorkTest, AnAppendGoesAgainOnlyWhenTwoOwnAnswersAgreeItIsMissing)
{
    for (const bool stray : {false, true})
    {
        SCOPED_TRACE(stray ? "a stray answer" : "late answers and copies");
        CHandRestore restore;
        restore.work->Pump(0, restore.answerMs, false);
        // An answer before the read-back went out is another question's.
        restore.Answer(0, 1);
        EXPECT_EQ(restore.Sent("samadA"), 0u);
        restore.Send(1);
        restore.Answer(0, 2);  // the clearing confirmed; "samadA" goes
        restore.Send(3);
        // Late: asked again, then both asks are answered, and both answers come twice.
        restore.work->Pump(100, restore.answerMs, false);
        restore.Send(100);
        restore.Answer(1, 101);  // confirms "samadA"; "samadB" goes
        restore.Send(102);
        if (stray)
        {
            // Long after every answer due: one answer showing "samadB" missing is asked again.
            restore.Answer(1, 102 + CDueAnswers::kDueAnswerMs + 1);
            EXPECT_EQ(restore.queued, 1u);
            EXPECT_EQ(restore.Sent("samadB"), 1u);
            restore.Send(102 + CDueAnswers::kDueAnswerMs + 2);
            // A copy of the stray answer decides nothing; the answer to that ask agrees: "samadB" is
            // missing, and goes again.
            restore.Answer(1, 102 + CDueAnswers::kDueAnswerMs + 3);
            EXPECT_EQ(restore.Sent("samadB"), 1u);
            restore.Answer(1, 102 + CDueAnswers::kDueAnswerMs + 4);
            EXPECT_EQ(restore.Sent("samadB"), 2u);
            restore.Send(102 + CDueAnswers::kDueAnswerMs + 5);
        }
        else
        {
            restore.Answer(1, 103);  // the copy of the confirming answer
            restore.Answer(1, 104);  // the second ask's answer
            restore.Answer(1, 105);  // its copy
        }
        EXPECT_EQ(restore.Sent("samadB"), stray ? 2u : 1u);
        restore.Answer(2, 3000);
        EXPECT_EQ(restore.work->GetPhase(), CRestoreWork::PHASE_CHECK);
        EXPECT_EQ(restore.Sent("samadA"), 1u);
        EXPECT_EQ(restore.Sent("samadB"), stray ? 2u : 1u);
        EXPECT_EQ(restore.Sent("samcl"), 1u);
    }
}

// A read-back asked again and still queued when its command is confirmed goes out before the next
// command's read-back: its answer, from before that command, is not the restore's own.
TEST(RestoreWorkTest, AReadBackStillQueuedWhenItsCommandIsConfirmedIsNotTheNextOnes)
{
    CHandRestore restore;
    restore.work->Pump(0, restore.answerMs, false);
    restore.Send(1);
    restore.Answer(0, 2);  // the clearing confirmed; "samadA" goes
    restore.Send(3);
    restore.work->Pump(100, restore.answerMs, false);  // late: asked again, and still queued
    restore.Answer(1, 101);  // confirms "samadA"; "samadB" goes, its read-back behind that ask
    ASSERT_EQ(restore.queued, 2u);
    restore.Send(102);
    restore.Answer(1, 103);  // the copy of the confirming answer
    restore.Answer(1, 104);  // the queued ask's answer
    EXPECT_EQ(restore.work->GetOwnAnswers(), 2u);
    restore.Answer(2, 105);
    EXPECT_EQ(restore.work->GetOwnAnswers(), 3u);
    EXPECT_EQ(restore.work->GetPhase(), CRestoreWork::PHASE_CHECK);
    EXPECT_EQ(restore.Sent("samadB"), 1u);
}

// A restore its owner ends as too long says so, and what the unit holds as last read: before the
// clearing is confirmed, after some appends, and once everything was sent.
TEST(RestoreWorkTest, ARestoreEndedAsTooLongSaysWhatTheUnitHolds)
{
    const std::string tooLong = "the restore did not end within 2 minutes, all that a restore of its size may take";
    const struct
    {
        unsigned confirmed;  // of the clearing and the two appends
        std::string outcome;
    } cases[] = {
        {0, tooLong + ". Its lists may have been cleared: the clearing was sent but not confirmed"},
        // The second list's append went and is not confirmed yet.
        {2, tooLong + ". Its lists were cleared and, as last read, it holds 1 list, 0 actions and 0 tasks of the "
                      "file's 2 lists, 0 actions and 0 tasks, perhaps with one list more"},
        {3, tooLong + "; everything was sent, but the unit's answers could not confirm it. Its lists were cleared "
                      "and, as last read, it holds all of the file's 2 lists, 0 actions and 0 tasks"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.confirmed);
        CHandRestore restore;
        restore.work->Pump(0, restore.answerMs, false);
        for (unsigned count = 0; count < c.confirmed; ++count)
        {
            restore.Send(10 * count + 1);
            restore.Answer(count, 10 * count + 2);
        }
        restore.work->TimedOut("2 minutes");
        EXPECT_EQ(restore.work->GetPhase(), CRestoreWork::PHASE_DONE);
        EXPECT_FALSE(restore.work->IsComplete());
        EXPECT_EQ(restore.work->GetOutcome(), c.outcome);
    }
}

// A restore that could not even ask for the count that confirms its step (the queue took no
// read-back) says so, and does not claim the unit left the question unanswered.
TEST(RestoreWorkTest, ARestoreThatCouldNotAskSaysSo)
{
    CHandRestore restore;
    restore.refuseQueries = true;
    restore.work->Pump(0, restore.answerMs, false);
    ASSERT_EQ(restore.Sent("samcl"), 1u);
    restore.work->Stalled("30 seconds", "");
    EXPECT_EQ(restore.work->GetOutcome(),
              "for 30 seconds the restore could not ask the unit the number of action lists, so clearing the lists "
              "could not be confirmed. Its lists may have been cleared: the clearing was sent but not confirmed");
}

// The restore and the read share the answers still due: while the file's commands go out the
// restore drops them, and once it checks, they are its read's, which takes a copy as an answer.
TEST(RestoreWorkTest, InTheCheckTheAnswersStillDueAreLeftToItsRead)
{
    CHandRestore restore;
    restore.work->Pump(0, restore.answerMs, false);
    for (unsigned count = 0; count < 3; ++count)
    {
        restore.Send(10 * count + 1);
        restore.Answer(count, 10 * count + 2);
    }
    ASSERT_EQ(restore.work->GetPhase(), CRestoreWork::PHASE_CHECK);
    // The copy of the last confirming answer is due, and an answer to an ask nobody awaits.
    restore.due.Asked("gamco", 30);
    std::int64_t roundTripMs = 0;
    EXPECT_FALSE(restore.work->TakeCount("gamco", 3, 31, roundTripMs));
    EXPECT_TRUE(restore.due.Take("gamco", 32, CDueAnswers::COPY_TAKEN));
    EXPECT_FALSE(restore.due.Take("gamco", 33, CDueAnswers::COPY_TAKEN));
}
