// The queries of one read of a unit (the periodic download, or a whole read for a backup or for
// a restore's check): which wait to go out, which await their answer, and how often each was asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/DueAnswers.h"

// Reads change nothing on a unit, so a query whose answer is late is simply asked again, up to
// the read's number of tries; after that it counts as missing and the read cannot be whole.
// No lock of its own and no clock: its owner holds the unit's lock and passes the time.
class CReadCascade
{
public:
    // Queues a query for the transport; false when it could not be queued.
    typedef std::function<bool(const std::string& query)> TSend;

    // The answers still due to asks nobody awaits: the unit's, shared with its restore.
    explicit CReadCascade(CDueAnswers& due) : mDue(due) {}

    // Forgets everything and begins a read whose queries are asked at most `maxTries` times each
    // (1: a lost answer is not asked for again). The answers still due to the queries of the read
    // before are not this read's: the first answer of such a query is left to them.
    void Begin(unsigned maxTries);
    // Forgets everything; the read no longer runs. The answers to its queries that went out are
    // still due.
    void End();
    // Ends the read as not whole, for the reason given (it made no progress for too long). The
    // answers to its queries that went out are still due.
    void Abandon(const std::string& reason);
    // A query to ask; one already waiting or awaited is not asked twice.
    void Add(const std::string& query);
    // The transport sent the query: its answer is awaited from now.
    void Sent(const std::string& query, std::int64_t nowMs);
    // True, and the query closed, when an answer to it is awaited: the query has gone out, and
    // no answer still due to an earlier ask comes first (a copy of an answer is an answer).
    // `roundTripMs` gets the time since it was sent when it was asked only once, otherwise -1.
    bool Take(const std::string& query, std::int64_t nowMs, std::int64_t& roundTripMs);
    bool IsAwaited(const std::string& query) const { return mAwaited.count(query) != 0; }
    // Asks again every query whose answer is later than `answerMs(tries)` (a clock that stepped
    // back counts as late), gives up those asked `maxTries` times, and fills the window from the
    // backlog. While `paused` (the unit is silent) nothing is given up and a late query is asked
    // again only every kPausedAskMs, without counting a try.
    void Pump(std::int64_t nowMs, const std::function<std::int64_t(unsigned tries)>& answerMs, bool paused,
              const TSend& send);
    // True while queries wait, are queued or await their answer.
    bool IsRunning() const { return !mBacklog.empty() || !mAwaited.empty(); }
    // True while a query that went out awaits its answer.
    bool IsAwaitingAnswer() const;
    // Answers taken since the read began.
    std::size_t GetAnswered() const { return mAnswered; }

    // Queries of this read known so far: asked, and waiting in the backlog. A read's progress is
    // its answers of these: the asked ones alone stay a window ahead of the answers.
    std::size_t GetKnown() const { return mAsked + mBacklog.size(); }
    float GetProgress() const
    {
        return GetKnown() > 0 ? static_cast<float>(mAnswered) / static_cast<float>(GetKnown()) : 0.0f;
    }
    // Marks the read as one that cannot be whole (the unit announced more than can be read); the
    // first reason is kept.
    void Refuse(const std::string& reason);
    const std::string& GetRefusal() const { return mRefusal; }
    // Why the read is not whole, in the operator's words: the refusal, or "12 of 1,290
    // questions went unanswered, about a task's second parameter".
    std::string DescribeGap() const;
    // The kinds of question that went out and await their answer, in the operator's words ("a
    // list's action count and an action's task count"); "" when none.
    std::string DescribeAwaited() const;
    // True when the read has ended with every query answered and nothing refused.
    bool IsWhole() const { return !IsRunning() && mMissing == 0 && mRefusal.empty() && mAbandoned.empty(); }

    // Most queries queued or awaiting their answer at one time.
    static constexpr std::size_t kWindow = 32;
    // Time between two asks of a query while the read is paused.
    static constexpr std::int64_t kPausedAskMs = 1000;

private:
    struct CAwaited
    {
        std::int64_t sentMs;  // -1 while queued
        unsigned tries;
        std::int64_t goneMs;  // when it last went out; -1: not yet
    };
    // Forgets the queries; the answers to those that went out are still due.
    void LeaveUnanswered();
    // Counts the query as missing: the read cannot be whole.
    void Miss(const std::string& query);

    std::deque<std::string> mBacklog;
    std::map<std::string, CAwaited> mAwaited;
    unsigned mMaxTries = 1;
    std::size_t mAsked = 0;
    std::size_t mAnswered = 0;
    std::size_t mMissing = 0;
    // The missing queries by word, in the order first missed.
    std::vector<std::pair<std::string, std::size_t>> mMissingWords;
    std::string mRefusal;
    std::string mAbandoned;
    CDueAnswers& mDue;
};
