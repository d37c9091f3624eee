// The answers a unit may still send to asks nobody awaits, and copies of answers taken.
#include "engine/DueAnswers.h"

#include <algorithm>
#include <iterator>

// An entry stamped 1000 is due through 3000 and overdue at 3001; a time before its stamp means the
// clock stepped back, and that ends it too.
bool CDueAnswers::Overdue(const CDue& due, std::int64_t nowMs)
{
    return nowMs < due.sinceMs || nowMs - due.sinceMs > kDueAnswerMs;
}

void CDueAnswers::Insert(std::deque<CDue>& answers, const CDue& due)
{
    // upper_bound puts the entry behind any with the same stamp, so equal stamps keep their
    // arrival order and the deque stays sorted.
    const auto later = std::upper_bound(answers.begin(), answers.end(), due,
                                        [](const CDue& a, const CDue& b) { return a.sinceMs < b.sinceMs; });
    answers.insert(later, due);
}

void CDueAnswers::Sweep(std::int64_t nowMs)
{
    // With the last sweep at 1000, a call at 2500 returns and one at 3500 sweeps; a time before
    // the last sweep always sweeps.
    if (nowMs >= mSweptMs && nowMs - mSweptMs <= kDueAnswerMs)
    {
        return;
    }
    mSweptMs = nowMs;
    for (auto it = mDue.begin(); it != mDue.end();)
    {
        std::deque<CDue>& due = it->second;
        due.erase(std::remove_if(due.begin(), due.end(), [nowMs](const CDue& d) { return Overdue(d, nowMs); }),
                  due.end());
        it = due.empty() ? mDue.erase(it) : std::next(it);
    }
}

void CDueAnswers::Asked(const std::string& query, std::int64_t sentMs, unsigned count)
{
    // Zero asks return before mDue[query] can create an entry with nothing due.
    if (count == 0)
    {
        return;
    }
    Sweep(sentMs);
    // Answers overdue by then go: a query never answered keeps a few at most.
    std::deque<CDue>& due = mDue[query];
    const auto overdue = [sentMs](const CDue& d) { return sentMs - d.sinceMs > kDueAnswerMs; };
    due.erase(std::remove_if(due.begin(), due.end(), overdue), due.end());
    for (unsigned i = 0; i < count; ++i)
    {
        Insert(due, CDue{sentMs, false});
    }
}

void CDueAnswers::Queued(const std::string& query, unsigned count)
{
    if (count > 0)
    {
        mQueued[query] += count;
    }
}

bool CDueAnswers::Sent(const std::string& query, std::int64_t nowMs)
{
    auto queued = mQueued.find(query);
    if (queued == mQueued.end())
    {
        return false;
    }
    // At zero the query leaves the map, so its next ask counts as its asker's own.
    if (--queued->second == 0)
    {
        mQueued.erase(queued);
    }
    Asked(query, nowMs);
    return true;
}

void CDueAnswers::Answered(const std::string& query, std::int64_t nowMs)
{
    Sweep(nowMs);
    // mDue[query] creates the entry if absent; the awaited copy keeps it until that copy is
    // overdue.
    AwaitCopy(mDue[query], nowMs);
}

void CDueAnswers::AwaitCopy(std::deque<CDue>& due, std::int64_t nowMs)
{
    due.erase(std::remove_if(due.begin(), due.end(), [](const CDue& d) { return d.copy; }), due.end());
    Insert(due, CDue{nowMs, true});
}

bool CDueAnswers::Take(const std::string& query, std::int64_t nowMs, TCopy copy)
{
    auto found = mDue.find(query);
    if (found == mDue.end())
    {
        return false;
    }
    std::deque<CDue>& due = found->second;
    due.erase(std::remove_if(due.begin(), due.end(), [nowMs](const CDue& d) { return Overdue(d, nowMs); }),
              due.end());
    auto first = due.begin();
    // With [copy at 900, answer at 1000], COPY_TAKEN drops the answer and awaits a fresh copy at
    // now in place of the old one; COPY_DROPPED drops the copy at 900 and awaits none.
    while (copy == COPY_TAKEN && first != due.end() && first->copy)
    {
        ++first;
    }
    const bool taken = first != due.end();
    if (taken)
    {
        const bool wasCopy = first->copy;
        due.erase(first);
        if (!wasCopy)
        {
            AwaitCopy(due, nowMs);
        }
    }
    if (due.empty())
    {
        mDue.erase(found);
    }
    return taken;
}
