// A restore's work: the file's commands sent in order, each append confirmed by reading its count
// back before the next command goes, then the unit read whole and compared with the file, and
// what differs mended and read again, a bounded number of rounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/DueAnswers.h"
#include "engine/UnitImage.h"

// No lock, no clock, no socket of its own: the unit holds its lock around every call, passes the
// time and lends the seams below, and the answers still due to asks nobody awaits.
class CRestoreWork
{
public:
    // What the restore needs of its unit.
    struct CLink
    {
        // Queues a restore command (query false) or a read-back query behind what was queued
        // before; false when the queue is full.
        std::function<bool(const std::string& text, bool query)> send;
        // Restore commands and read-backs queued and not yet sent.
        std::function<std::size_t()> queued;
        // Begins a read of the unit: whole when `queries` is empty, else only those queries.
        // Its end is told through ReadEnded.
        std::function<void(const std::vector<std::string>& queries)> beginRead;
        // The unit as the reads found it.
        std::function<CUnitImage()> image;
    };

    enum TPhase
    {
        PHASE_SEND,   // the file's commands go out
        PHASE_CHECK,  // the unit is read back and what differs is mended
        PHASE_DONE    // the outcome is known
    };

    // Restore commands queued at one time; the rest follows as the queue drains.
    static constexpr std::size_t kWindow = 64;
    // An append whose count stays one short is sent at most this often. How long a read-back is
    // asked for is the owner's rule (no progress for a while ends the work).
    static constexpr unsigned kMaxAppendTries = 8;
    // Own answers that must agree before a command is sent again or the lists count as changed:
    // one answer may be a copy of an earlier one that the network delivered twice.
    static constexpr unsigned kAgreeingAnswers = 2;
    // Reads of the unit after the last command (the first whole, later ones of what was mended),
    // and restores from "samcl" when the lists differ in shape.
    static constexpr unsigned kMaxCheckRounds = 8;
    static constexpr unsigned kMaxRestarts = 2;
    // While the unit is silent (its owner says so: no answer to the work's own questions) the
    // awaited read-back is asked only every kSilentAskMs, uncounted, and nothing else is sent.
    // How long such a silence may last is the owner's rule.
    static constexpr std::int64_t kSilentAskMs = 1000;

    // `commands` are the file's, texts whole: the unit is compared with what they hold, and each
    // goes out cut to what a command can carry (CUnitImage::Carried). `due`: the unit's answers
    // still due, shared with its reads; an answer to a read-back asked before the awaited command
    // went out, or a copy of one already taken, says nothing about the command and is dropped.
    CRestoreWork(const std::vector<std::string>& commands, CDueAnswers& due, const CLink& link);

    // Sends what may go, asks again a read-back whose answer is later than answerMs(tries) (not
    // while the unit is silent), and begins the check after the last command.
    void Pump(std::int64_t nowMs, const std::function<std::int64_t(unsigned tries)>& answerMs, bool unitSilent);
    // A read-back went out: the awaited one's, or one no longer awaited, due from now.
    void Sent(const std::string& query, std::int64_t nowMs);
    // A count answered `query`; true when the restore took it: the awaited read-back, or, while
    // the file's commands go out, an answer still due (which it drops). `roundTripMs` as in
    // CReadCascade::Take.
    bool TakeCount(const std::string& query, std::uint32_t count, std::int64_t nowMs, std::int64_t& roundTripMs);
    bool IsAwaited(const std::string& query) const { return mAwait.active && query == mAwait.query; }
    // True while an ask of the awaited read-back has gone out without an own answer.
    bool IsAwaitingAnswer() const { return mAwait.active && mAwait.unanswered > 0; }
    // Answers taken as the restore's own: to a read-back asked after the command it confirms.
    std::size_t GetOwnAnswers() const { return mOwnAnswers; }
    // Steps confirmed so far: the clearing and each append, each time its count confirmed it.
    std::size_t GetConfirmed() const { return mConfirmed; }
    // Commands handed to the queue so far, those sent again after a new start included.
    std::size_t GetHanded() const { return mHanded; }
    // Ends the restore as incomplete: it made no progress for the owner's time, `stall` ("30
    // seconds"). `readAwaited` names the questions of the check's read still awaited ("" when none
    // or no read runs).
    void Stalled(const std::string& stall, const std::string& readAwaited);
    // Ends the restore as incomplete: it ran longer than `limit` ("2 hours"), all its size allows.
    void TimedOut(const std::string& limit);
    // The read begun through the link has ended: `whole` when every answer came; otherwise `gap`
    // says what is missing ("12 of 1,290 questions went unanswered, about a task's feature").
    void ReadEnded(bool whole, const std::string& gap);

    TPhase GetPhase() const { return mPhase; }
    // After PHASE_DONE: true when the unit holds what the file holds, and in the operator's words
    // what it holds or, when it is not complete, why, what the unit holds as last read against the
    // file, and whether its lists were cleared.
    bool IsComplete() const { return mComplete; }
    const std::string& GetOutcome() const { return mOutcome; }
    // The file's commands not yet handed to the queue.
    std::size_t GetUnhanded() const { return mCommands.size() - mNext; }
    std::size_t GetCommandCount() const { return mCommands.size(); }
    // What the unit holds as last read against the file, and whether its lists were cleared:
    // "Its lists were cleared and, as last read, it holds 1 list, 0 actions and 0 tasks of the
    // file's 4 lists, 16 actions and 64 tasks". `lastCommandSent`: the last command handed has
    // left the queue or still will (false when the unit leaves with it still queued).
    std::string DescribeHeld(bool lastCommandSent = true) const;

private:
    // How the count read back after a command confirms it.
    enum TConfirm
    {
        CONFIRM_NONE,
        CONFIRM_CLEAR,  // "samcl": no lists
        CONFIRM_APPEND  // "samad", "salad", "sacad": one more than before
    };
    struct CConfirm
    {
        TConfirm kind = CONFIRM_NONE;
        std::string query;
        std::uint32_t expected = 0;
    };
    struct CAwait
    {
        bool active = false;
        std::size_t command = 0;  // index of the confirmed command
        std::string query;
        std::uint32_t expected = 0;
        TConfirm kind = CONFIRM_NONE;
        std::int64_t sentMs = -1;  // -1: queued; kNotQueued: waits for room
        unsigned asks = 0;  // since the last own answer
        bool timed = true;  // no own answer yet: the first ask's answer times a round trip
        unsigned queuedAsks = 0;  // asks in the queue, not yet sent
        unsigned unanswered = 0;  // asks sent without an answer yet
        unsigned sends = 1;  // of the command
        unsigned ownAnswers = 0;  // own answers taken while the command was awaited, all its sends
        bool missing = false;  // own answers agreed that it is missing, and it waits for room to go again
        // Own answers that did not confirm, agreeing on `disagreeing`.
        unsigned votes = 0;
        std::uint32_t disagreeing = 0;
    };
    static constexpr std::int64_t kNotQueued = -2;

    // Reads the count back after the command, which has been sent `sends` times and whose count
    // the unit has answered `ownAnswers` times so far.
    void Await(std::size_t command, unsigned sends, unsigned ownAnswers, std::int64_t nowMs);
    // Ends the await; the answers to its asks are still due.
    void Retire(std::int64_t nowMs);
    // Acts on own answers that agree that the command is missing or that the lists changed.
    void Disagree(std::uint32_t count, std::int64_t nowMs);
    void Ask();
    // Sends the file again from "samcl", or ends with `why` after kMaxRestarts.
    void Restart(const std::string& why);
    void Finish(bool complete, const std::string& outcome);
    // Ends incomplete: `why`, then what the unit holds as last read against the file.
    void FinishIncomplete(const std::string& why);
    // Notes what a confirmed step did to the unit's lists.
    void NoteConfirmed(TConfirm kind, const std::string& query, std::uint32_t count);
    void BeginRead(const std::vector<std::string>& queries);
    // Notes the unit's silence: a unit back from it gets the read-back's tries afresh.
    void WatchSilence(bool unitSilent);

    // As they are sent.
    const std::vector<std::string> mCommands;
    std::vector<CConfirm> mConfirms;
    CUnitImage mWanted;
    // The fields no command carries whole, in the operator's words ("" when none).
    std::string mUncarried;
    CDueAnswers& mDue;
    CLink mLink;
    TPhase mPhase = PHASE_SEND;
    std::size_t mNext = 0;
    CAwait mAwait;
    std::size_t mOwnAnswers = 0;
    std::size_t mConfirmed = 0;
    std::size_t mHanded = 0;
    // A clearing handed and not yet confirmed.
    bool mClearPending = false;
    // What the unit holds as last read, from the confirmed clearing on: as the confirmed steps and
    // the check's whole reads show.
    struct CHeld
    {
        bool cleared = false;
        std::size_t lists = 0;
        std::size_t actions = 0;
        std::size_t tasks = 0;
    };
    CHeld mHeld;
    unsigned mRestarts = 0;
    unsigned mRounds = 0;
    // The queries of the last read begun (empty: whole), and the mends waiting to be queued.
    std::vector<std::string> mReadQueries;
    std::vector<std::string> mPendingMends;
    std::size_t mNextMend = 0;
    bool mReading = false;
    bool mSilent = false;
    bool mComplete = false;
    std::string mOutcome;
};
