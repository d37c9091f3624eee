// A restore's work: confirmed appends, then the read-back and the mending of what differs.
#include "engine/RestoreWork.h"

#include "engine/FieldNames.h"
#include "engine/Vind.h"
#include "shared/foundation/Util.h"

namespace
{
// Where every command went out and the check could not end whole.
const std::string kSentUnconfirmed = "everything was sent, but the unit's answers could not confirm it";

// The commands as they are sent: cut to what a command can carry.
std::vector<std::string> CarriedCommands(const std::vector<std::string>& commands)
{
    std::vector<std::string> carried;
    carried.reserve(commands.size());
    for (const std::string& command : commands)
    {
        carried.push_back(CUnitImage::Carried(command));
    }
    return carried;
}
}

CRestoreWork::CRestoreWork(const std::vector<std::string>& commands, CDueAnswers& due, const CLink& link)
    : mCommands(CarriedCommands(commands)), mDue(due), mLink(link)
{
    // The file as its whole commands give it, and what each append's count must read afterwards.
    std::vector<CUnitImage::CStep> steps;
    mWanted = CUnitImage::FromCommands(commands, &steps);
    mUncarried = mWanted.DescribeUncarried();
    mConfirms.resize(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        const TConfirm kind = steps[i].kind == CUnitImage::SHAPE_CLEAR    ? CONFIRM_CLEAR
                              : steps[i].kind == CUnitImage::SHAPE_APPEND ? CONFIRM_APPEND
                                                                          : CONFIRM_NONE;
        mConfirms[i] = CConfirm{kind, steps[i].countQuery, steps[i].count};
    }
}

void CRestoreWork::Retire(std::int64_t nowMs)
{
    if (mAwait.active)
    {
        mDue.Asked(mAwait.query, nowMs, mAwait.unanswered);
        mDue.Queued(mAwait.query, mAwait.queuedAsks);
    }
    mAwait = CAwait();
}

void CRestoreWork::Await(std::size_t command, unsigned sends, unsigned ownAnswers, std::int64_t nowMs)
{
    const CConfirm& confirm = mConfirms[command];
    Retire(nowMs);
    mAwait.active = true;
    mAwait.command = command;
    mAwait.query = confirm.query;
    mAwait.expected = confirm.expected;
    mAwait.kind = confirm.kind;
    mAwait.sends = sends;
    mAwait.ownAnswers = ownAnswers;
    mAwait.sentMs = kNotQueued;
    Ask();
}

void CRestoreWork::Ask()
{
    if (mLink.send(mAwait.query, true))
    {
        ++mAwait.asks;
        ++mAwait.queuedAsks;
        mAwait.sentMs = -1;
    }
}

void CRestoreWork::Sent(const std::string& query, std::int64_t nowMs)
{
    // The queue keeps its order: an ask no longer awaited, queued before the awaited command's
    // asks, goes first.
    if (mDue.Sent(query, nowMs))
    {
        return;
    }
    if (IsAwaited(query) && mAwait.queuedAsks > 0)
    {
        --mAwait.queuedAsks;
        ++mAwait.unanswered;
        mAwait.sentMs = nowMs;
    }
}

void CRestoreWork::WatchSilence(bool unitSilent)
{
    // A unit back from silence gets the read-back's tries afresh (its answer, from any ask, no
    // longer times a round trip).
    if (!unitSilent && mSilent && mAwait.active && mAwait.asks > 2)
    {
        mAwait.asks = 2;
    }
    mSilent = unitSilent;
}

void CRestoreWork::Stalled(const std::string& stall, const std::string& readAwaited)
{
    if (mPhase == PHASE_DONE)
    {
        return;
    }
    const std::string during = "for " + stall;
    if (mAwait.active)
    {
        const std::string question = QuestionName(mAwait.query);
        const std::string step = StepName(mCommands[mAwait.command]);
        FinishIncomplete(mAwait.asks == 0 && mAwait.ownAnswers == 0
                             ? during + " the restore could not ask the unit " + question + ", so " + step
                                   + " could not be confirmed"
                         : mAwait.ownAnswers == 0
                             ? during + " the unit did not answer " + question + ", so " + step + " could not be confirmed"
                             : during + " the unit's answers to " + question + " did not confirm " + step);
        return;
    }
    if (mPhase == PHASE_CHECK)
    {
        FinishIncomplete(kSentUnconfirmed + ": " + during
                         + (readAwaited.empty() ? " it answered none of the check's questions"
                                                : " it did not answer " + readAwaited));
        return;
    }
    FinishIncomplete("the restore made no progress " + during);
}

void CRestoreWork::TimedOut(const std::string& limit)
{
    if (mPhase != PHASE_DONE)
    {
        FinishIncomplete("the restore did not end within " + limit + ", all that a restore of its size may take"
                         + (mPhase == PHASE_CHECK ? "; " + kSentUnconfirmed : std::string()));
    }
}

void CRestoreWork::Pump(std::int64_t nowMs, const std::function<std::int64_t(unsigned tries)>& answerMs,
                        bool unitSilent)
{
    if (mPhase == PHASE_DONE)
    {
        return;
    }
    WatchSilence(unitSilent);
    if (mAwait.active)
    {
        // Nothing else goes out before the count is confirmed: a lost append would shift every
        // index after it.
        if (mAwait.sentMs == kNotQueued)
        {
            Ask();
            return;
        }
        const std::int64_t waitMs = unitSilent ? kSilentAskMs : answerMs(mAwait.asks);
        const bool late = mAwait.sentMs >= 0 && (nowMs < mAwait.sentMs || nowMs - mAwait.sentMs > waitMs);
        if (!late)
        {
            return;
        }
        // Asks of a silent unit are not counted: it may come back.
        const unsigned asks = mAwait.asks;
        Ask();
        mAwait.asks = unitSilent ? asks : mAwait.asks;
        return;
    }
    if (mPhase == PHASE_SEND)
    {
        while (mNext < mCommands.size() && mLink.queued() < kWindow && mLink.send(mCommands[mNext], false))
        {
            ++mNext;
            ++mHanded;
            mClearPending = mClearPending || mConfirms[mNext - 1].kind == CONFIRM_CLEAR;
            if (mConfirms[mNext - 1].kind != CONFIRM_NONE)
            {
                Await(mNext - 1, 1, 0, nowMs);
                return;
            }
        }
        if (mNext == mCommands.size())
        {
            mPhase = PHASE_CHECK;
            mRounds = 0;
            BeginRead(std::vector<std::string>());
        }
        return;
    }
    // Checking: the mends of the last comparison go out, then what they set is read again.
    while (mNextMend < mPendingMends.size() && mLink.queued() < kWindow && mLink.send(mPendingMends[mNextMend], false))
    {
        ++mNextMend;
        ++mHanded;
    }
    if (!mReading && !mPendingMends.empty() && mNextMend == mPendingMends.size())
    {
        mPendingMends.clear();
        mNextMend = 0;
        BeginRead(mReadQueries);
    }
}

bool CRestoreWork::TakeCount(const std::string& query, std::uint32_t count, std::int64_t nowMs,
                             std::int64_t& roundTripMs)
{
    roundTripMs = -1;
    // Only an ask that went out can have been answered.
    const bool awaited = IsAwaited(query) && mAwait.unanswered > 0;
    const bool confirmed =
        awaited && (mAwait.kind == CONFIRM_CLEAR ? count == 0 : count == mAwait.expected);
    // The unit answers in order, so an ask made before the awaited command went out is answered
    // first, with the count from before: such an answer, or a copy of one already taken, confirms
    // nothing and shows nothing lost. In the check, what is due is left to its reads.
    if (!confirmed && mPhase == PHASE_SEND && mDue.Take(query, nowMs, CDueAnswers::COPY_DROPPED))
    {
        if (awaited && mAwait.asks > 1)
        {
            --mAwait.asks;  // the unit answers: this ask does not count against it
        }
        return true;
    }
    if (!awaited)
    {
        return false;
    }
    --mAwait.unanswered;
    ++mOwnAnswers;
    ++mAwait.ownAnswers;
    if (mAwait.timed && mAwait.asks == 1 && mAwait.sentMs >= 0 && nowMs >= mAwait.sentMs)
    {
        roundTripMs = nowMs - mAwait.sentMs;
    }
    // The unit answers: the asks that bound the wait count afresh.
    mAwait.asks = 0;
    mAwait.timed = false;
    // A network may deliver this answer twice: the copy is not a second answer.
    mDue.Answered(query, nowMs);
    if (confirmed)
    {
        NoteConfirmed(mAwait.kind, query, count);
        Retire(nowMs);
        return true;
    }
    if (mAwait.votes > 0 && mAwait.disagreeing == count)
    {
        ++mAwait.votes;
    }
    else
    {
        mAwait.votes = 1;
        mAwait.disagreeing = count;
    }
    if (mAwait.votes < kAgreeingAnswers)
    {
        // Asked again at once: the answer to a question asked after this one decides.
        if (mAwait.unanswered == 0 && mAwait.queuedAsks == 0)
        {
            Ask();
        }
        return true;
    }
    Disagree(count, nowMs);
    return true;
}

void CRestoreWork::Disagree(std::uint32_t count, std::int64_t nowMs)
{
    // Clearing may be sent again; an append only when its count shows it did not arrive.
    const bool lost = mAwait.kind == CONFIRM_CLEAR || count + 1 == mAwait.expected;
    if (!lost)
    {
        Retire(nowMs);
        Restart("the unit's lists changed while they were restored");
        return;
    }
    if (mAwait.sends >= kMaxAppendTries)
    {
        const std::string step = StepName(mCommands[mAwait.command]);
        const unsigned sends = mAwait.sends;
        Retire(nowMs);
        FinishIncomplete(step + " failed " + std::to_string(sends) + " times: the unit's answers showed it missing");
        return;
    }
    if (!mLink.send(mCommands[mAwait.command], false))
    {
        // No room: the count is read again later and decides anew.
        mAwait.sentMs = kNotQueued;
        mAwait.votes = 0;
        mAwait.missing = true;
        return;
    }
    Await(mAwait.command, mAwait.sends + 1, mAwait.ownAnswers, nowMs);
}

void CRestoreWork::Restart(const std::string& why)
{
    if (mRestarts >= kMaxRestarts)
    {
        FinishIncomplete(why);
        return;
    }
    ++mRestarts;
    mPhase = PHASE_SEND;
    mNext = 0;
    mAwait = CAwait();
    mPendingMends.clear();
    mNextMend = 0;
    mReading = false;
}

void CRestoreWork::BeginRead(const std::vector<std::string>& queries)
{
    ++mRounds;
    mReading = true;
    mReadQueries = queries;
    mLink.beginRead(queries);
}

void CRestoreWork::ReadEnded(bool whole, const std::string& gap)
{
    if (mPhase != PHASE_CHECK || !mReading)
    {
        return;
    }
    mReading = false;
    if (!whole)
    {
        if (mRounds >= kMaxCheckRounds)
        {
            FinishIncomplete(kSentUnconfirmed + ": " + gap);
            return;
        }
        BeginRead(mReadQueries);
        return;
    }
    const CUnitImage held = mLink.image();
    if (mReadQueries.empty())
    {
        // A whole read of the unit: what it holds now.
        mHeld.lists = held.lists.size();
        mHeld.actions = held.CountActions();
        mHeld.tasks = held.CountTasks();
    }
    const CImageDifference difference = CImageDifference::Compare(mWanted, held);
    if (difference.IsNone() && !mUncarried.empty())
    {
        // Every other field holds the file's value; these cannot.
        FinishIncomplete(mUncarried);
        return;
    }
    if (difference.IsNone())
    {
        Finish(true, "checked all " + Util::CountLists(mWanted.lists.size(), mWanted.CountActions(), mWanted.CountTasks()));
        return;
    }
    if (mRounds >= kMaxCheckRounds)
    {
        FinishIncomplete("everything was sent, but " + difference.what + (mUncarried.empty() ? "" : ". " + mUncarried));
        return;
    }
    if (difference.structural)
    {
        // What the unit holds follows the reason: counts that differ are said there.
        const bool counts = held.lists.size() != mWanted.lists.size() || held.CountActions() != mWanted.CountActions()
                            || held.CountTasks() != mWanted.CountTasks();
        Restart("everything was sent, but " + (counts ? "the unit's lists differ in shape from the file's" : difference.what));
        return;
    }
    mPendingMends = difference.mends;
    mNextMend = 0;
    mReadQueries = difference.queries;
}

void CRestoreWork::NoteConfirmed(TConfirm kind, const std::string& query, std::uint32_t count)
{
    ++mConfirmed;
    if (kind == CONFIRM_CLEAR)
    {
        mHeld = CHeld();
        mHeld.cleared = true;
        mClearPending = false;
        return;
    }
    const std::string word = query.substr(0, CVind::kWordLength);
    if (word == "gamco")
    {
        mHeld.lists = count;
    }
    else if (word == "galco")
    {
        ++mHeld.actions;
    }
    else
    {
        ++mHeld.tasks;
    }
}

std::string CRestoreWork::DescribeHeld(bool lastCommandSent) const
{
    const std::size_t lists = mWanted.lists.size();
    const std::size_t actions = mWanted.CountActions();
    const std::size_t tasks = mWanted.CountTasks();
    // A clearing not yet confirmed is the last command handed: nothing goes after it.
    const bool clearingSent = mClearPending && lastCommandSent;
    if (mHanded == 0 || (!mHeld.cleared && mClearPending && !lastCommandSent))
    {
        return "Nothing was sent: the unit holds what it held before";
    }
    if (clearingSent && mHeld.cleared)
    {
        return "Its lists were cleared, restored in part and cleared again to start anew; that clearing was not "
               "confirmed";
    }
    if (clearingSent)
    {
        return "Its lists may have been cleared: the clearing was sent but not confirmed";
    }
    if (!mHeld.cleared)
    {
        return "Its lists were not cleared";
    }
    const std::string file = Util::CountLists(lists, actions, tasks);
    if (mHeld.lists == lists && mHeld.actions == actions && mHeld.tasks == tasks)
    {
        return "Its lists were cleared and, as last read, it holds all of the file's " + file;
    }
    // An append sent and not confirmed may have arrived, unless the unit's answers agreed it is missing.
    const bool perhapsArrived = mAwait.active && mAwait.kind == CONFIRM_APPEND && lastCommandSent && !mAwait.missing;
    const std::string word = perhapsArrived ? mAwait.query.substr(0, CVind::kWordLength) : std::string();
    const std::string perhaps = word == "gamco"   ? ", perhaps with one list more"
                                : word == "galco" ? ", perhaps with one action more"
                                : word == "gacco" ? ", perhaps with one task more"
                                                  : "";
    return "Its lists were cleared and, as last read, it holds "
           + Util::CountLists(mHeld.lists, mHeld.actions, mHeld.tasks) + " of the file's " + file + perhaps;
}

void CRestoreWork::FinishIncomplete(const std::string& why)
{
    Finish(false, why + ". " + DescribeHeld());
}

void CRestoreWork::Finish(bool complete, const std::string& outcome)
{
    mPhase = PHASE_DONE;
    mComplete = complete;
    mOutcome = outcome;
    mAwait = CAwait();
    mReading = false;
}
