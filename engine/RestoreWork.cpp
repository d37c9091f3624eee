// A restore's work: confirmed appends, then the read-back and the mending of what differs.
#include "engine/RestoreWork.h"

#include "engine/Vind.h"
#include "shared/foundation/Util.h"

namespace
{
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

CRestoreWork::CRestoreWork(const std::vector<std::string>& commands, const CLink& link)
    : mCommands(CarriedCommands(commands)), mLink(link)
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
    if (mAwait.active && mAwait.unanswered > 0)
    {
        std::deque<std::int64_t>& stale = mStale[mAwait.query];
        stale.insert(stale.end(), mAwait.unanswered, nowMs);
    }
    mAwait = CAwait();
}

void CRestoreWork::Await(std::size_t command, unsigned sends, std::int64_t nowMs)
{
    const CConfirm& confirm = mConfirms[command];
    Retire(nowMs);
    mAwait.active = true;
    mAwait.command = command;
    mAwait.query = confirm.query;
    mAwait.expected = confirm.expected;
    mAwait.kind = confirm.kind;
    mAwait.sends = sends;
    mAwait.sentMs = kNotQueued;
    Ask();
}

void CRestoreWork::Ask()
{
    if (mLink.send(mAwait.query, true))
    {
        ++mAwait.asks;
        ++mAwait.unanswered;
        mAwait.sentMs = -1;
    }
}

void CRestoreWork::Sent(const std::string& query, std::int64_t nowMs)
{
    if (IsAwaited(query) && mAwait.sentMs == -1)
    {
        mAwait.sentMs = nowMs;
    }
}

bool CRestoreWork::WatchSilence(std::int64_t nowMs, bool unitSilent)
{
    if (!unitSilent)
    {
        // A unit back from silence gets the read-back's tries afresh (its answer, from any ask,
        // no longer times a round trip).
        if (mSilentSinceMs >= 0 && mAwait.active && mAwait.asks > 2)
        {
            mAwait.asks = 2;
        }
        mSilentSinceMs = -1;
        return true;
    }
    if (mSilentSinceMs < 0 || nowMs < mSilentSinceMs)
    {
        mSilentSinceMs = nowMs;
    }
    if (nowMs - mSilentSinceMs > kMaxSilenceMs)
    {
        Finish(false, "the unit stopped answering");
        return false;
    }
    return true;
}

void CRestoreWork::Pump(std::int64_t nowMs, const std::function<std::int64_t(unsigned tries)>& answerMs,
                        bool unitSilent)
{
    if (mPhase == PHASE_DONE)
    {
        return;
    }
    if (mAwait.active)
    {
        // Nothing else goes out before the count is confirmed: a lost append would shift every
        // index after it.
        if (!WatchSilence(nowMs, unitSilent))
        {
            return;
        }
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
        if (!unitSilent && mAwait.asks >= kMaxAskTries)
        {
            Finish(false, "the unit stopped answering");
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
            if (mConfirms[mNext - 1].kind != CONFIRM_NONE)
            {
                Await(mNext - 1, 1, nowMs);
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
    if (!WatchSilence(nowMs, unitSilent && mReading))
    {
        return;
    }
    while (mNextMend < mPendingMends.size() && mLink.queued() < kWindow && mLink.send(mPendingMends[mNextMend], false))
    {
        ++mNextMend;
    }
    if (!mReading && !mPendingMends.empty() && mNextMend == mPendingMends.size())
    {
        mPendingMends.clear();
        mNextMend = 0;
        BeginRead(mReadQueries);
    }
}

bool CRestoreWork::TakeStale(const std::string& query, std::int64_t nowMs)
{
    auto stale = mStale.find(query);
    if (stale == mStale.end())
    {
        return false;
    }
    std::deque<std::int64_t>& times = stale->second;
    while (!times.empty() && (nowMs < times.front() || nowMs - times.front() > kStaleAnswerMs))
    {
        times.pop_front();
    }
    const bool taken = !times.empty();
    if (taken)
    {
        times.pop_front();
    }
    if (times.empty())
    {
        mStale.erase(stale);
    }
    return taken;
}

bool CRestoreWork::TakeCount(const std::string& query, std::uint32_t count, std::int64_t nowMs,
                             std::int64_t& roundTripMs)
{
    roundTripMs = -1;
    const bool awaited = IsAwaited(query) && mAwait.unanswered > 0;
    const bool confirmed =
        awaited && (mAwait.kind == CONFIRM_CLEAR ? count == 0 : count == mAwait.expected);
    // The unit answers in order, so an ask made before the awaited command went out is answered
    // first, with the count from before: such an answer confirms nothing and shows nothing lost.
    if (!confirmed && TakeStale(query, nowMs))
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
    if (mAwait.asks == 1 && mAwait.sentMs >= 0 && nowMs >= mAwait.sentMs)
    {
        roundTripMs = nowMs - mAwait.sentMs;
    }
    mSilentSinceMs = -1;
    if (confirmed)
    {
        Retire(nowMs);
        return true;
    }
    // Clearing may be sent again; an append only when its count shows it did not arrive.
    const bool lost = mAwait.kind == CONFIRM_CLEAR || count + 1 == mAwait.expected;
    if (!lost)
    {
        Retire(nowMs);
        Restart("the unit's lists changed while they were restored");
        return true;
    }
    if (mAwait.sends >= kMaxAppendTries)
    {
        const std::string word = mCommands[mAwait.command].substr(0, CVind::kWordLength);
        const unsigned sends = mAwait.sends;
        Retire(nowMs);
        Finish(false, "the unit did not take \"" + word + "\" after " + std::to_string(sends) + " tries");
        return true;
    }
    if (!mLink.send(mCommands[mAwait.command], false))
    {
        // No room: the count is read again later and decides anew.
        mAwait.sentMs = kNotQueued;
        return true;
    }
    Await(mAwait.command, mAwait.sends + 1, nowMs);
    return true;
}

void CRestoreWork::Restart(const std::string& why)
{
    if (mRestarts >= kMaxRestarts)
    {
        Finish(false, why);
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
            Finish(false, gap);
            return;
        }
        BeginRead(mReadQueries);
        return;
    }
    const CImageDifference difference = CImageDifference::Compare(mWanted, mLink.image());
    if (difference.IsNone() && !mUncarried.empty())
    {
        // Every other field holds the file's value; these cannot.
        Finish(false, mUncarried);
        return;
    }
    if (difference.IsNone())
    {
        Finish(true, "checked all " + Util::CountOf(mWanted.lists.size(), "list", "lists") + ", "
                         + Util::CountOf(mWanted.CountActions(), "action", "actions") + " and "
                         + Util::CountOf(mWanted.CountTasks(), "task", "tasks"));
        return;
    }
    if (mRounds >= kMaxCheckRounds)
    {
        Finish(false, difference.what + (mUncarried.empty() ? "" : "; " + mUncarried));
        return;
    }
    if (difference.structural)
    {
        Restart(difference.what);
        return;
    }
    mPendingMends = difference.mends;
    mNextMend = 0;
    mReadQueries = difference.queries;
}

void CRestoreWork::Finish(bool complete, const std::string& outcome)
{
    mPhase = PHASE_DONE;
    mComplete = complete;
    mOutcome = outcome;
    mAwait = CAwait();
    mReading = false;
}
