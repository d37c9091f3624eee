// The answers a unit may still send to asks that nobody awaits any more, kept once for every asker
// of the unit: its reads and its restore's read-backs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>

// Replies are not matched to requests: an answer counts for a question only when it was asked
// after what the answer is to confirm. The unit answers in order, so an answer still due to
// an earlier ask comes before the answer to a later ask of the same question; and the network may
// deliver any answer twice. Kept here, per query: the answers to asks whose asker no longer awaits
// them (a read that ended or gave up, a read-back asked before the command it now confirms), and
// the copy of the last answer taken or dropped. Each is due for kDueAnswerMs from its ask or its
// answer, then no more; a clock that stepped back ends it too.
//
// One rule for every asker, who says only what a copy is to it (TCopy): an asker that takes one
// answer as the truth (a read) takes a copy as its answer, since it says what the answer said;
// one that counts answers that must agree (a restore's read-back) drops it, since it is not a
// second answer.
//
// No lock and no clock: its owner holds the unit's lock and passes the time.
class CDueAnswers
{
public:
    enum TCopy
    {
        COPY_TAKEN,   // a copy is an answer: only an answer to an earlier ask is dropped
        COPY_DROPPED  // a copy is dropped like an answer to an earlier ask
    };

    // `count` asks of the query went out at `sentMs`, and nobody awaits their answers any more.
    void Asked(const std::string& query, std::int64_t sentMs, unsigned count = 1);
    // `count` asks of the query wait in the queue, and nobody awaits their answers: each is due
    // from when it goes out.
    void Queued(const std::string& query, unsigned count);
    // An ask of the query went out: true when it was one of the queued asks nobody awaits (the
    // queue keeps its order, so they go first), false when it is its asker's own.
    bool Sent(const std::string& query, std::int64_t nowMs);
    // An answer of the query was taken as an asker's own: its copy may follow. (An asker that
    // takes a copy as an answer need not say so.)
    void Answered(const std::string& query, std::int64_t nowMs);
    // An answer of the query came: true, and it dropped, when an answer to an earlier ask (or, as
    // `copy` says, a copy) is still due and so comes first. The answer dropped may come twice too.
    bool Take(const std::string& query, std::int64_t nowMs, TCopy copy);

    // Questions with an answer still due, overdue ones not yet forgotten included: those past
    // their bound go at the first ask or answer more than kDueAnswerMs after the last sweep, so
    // that a unit that lives long keeps only what may still come.
    std::size_t CountQuestions() const { return mDue.size(); }

    // An answer may come this long after its ask, a copy this long after its answer.
    static constexpr std::int64_t kDueAnswerMs = 2000;

private:
    struct CDue
    {
        std::int64_t sinceMs;
        bool copy;
    };
    // True when an answer due since `due.sinceMs` can no longer come at `nowMs`.
    static bool Overdue(const CDue& due, std::int64_t nowMs);
    // Adds `due` behind the answers due as early or earlier.
    static void Insert(std::deque<CDue>& answers, const CDue& due);
    // Awaits a copy of the answer just taken or dropped, in place of an older one's: a copy
    // follows its answer closely.
    static void AwaitCopy(std::deque<CDue>& due, std::int64_t nowMs);
    // Forgets every answer that can no longer come, once every kDueAnswerMs at most.
    void Sweep(std::int64_t nowMs);

    // Per query, the answers still due, in the order they may come.
    std::map<std::string, std::deque<CDue>> mDue;
    std::map<std::string, unsigned> mQueued;
    std::int64_t mSweptMs = 0;
};
