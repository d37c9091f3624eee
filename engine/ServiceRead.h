// Where a unit's service read (of a backup, or of a restore's check) stands: what it reads, and
// whether the unit's counts, read again at its end, still hold.
#pragma once

#include <cstddef>
#include <cstdint>

// A read of the whole unit is whole only when its counts, read again after every other answer,
// still hold; otherwise the unit is read again, at most kMaxReads times in all. A read of some
// queries (a restore's mends) is never read again. No lock of its own: its owner holds the unit's.
class CServiceRead
{
public:
    enum TStage
    {
        STAGE_NONE,     // no service read: the periodic download, or no read at all
        STAGE_QUERIES,  // some queries are read
        STAGE_UNIT,     // the whole unit is read
        STAGE_RECHECK   // the whole unit was read; its counts are read again
    };
    // What follows once every query of the read has been answered.
    enum TStep
    {
        STEP_END,         // the read has ended: of some queries, or the counts held
        STEP_RECHECK,     // the counts are to be read again
        STEP_READ_AGAIN,  // a count changed: the unit is to be read again (BeginUnit(true))
        STEP_GIVE_UP      // a count changed in each of kMaxReads reads: the lists kept changing
    };
    static constexpr unsigned kMaxReads = 3;

    // A read of the whole unit: the first, or `again` after EveryQueryAnswered said
    // STEP_READ_AGAIN.
    void BeginUnit(bool again);
    void BeginQueries();
    // Every query of the read has been answered: a read of the unit begins its recheck, and a
    // recheck ends with its verdict (the stage is then the read of the unit again).
    TStep EveryQueryAnswered();
    // A count of the unit read again: true while the counts are rechecked (it is noted), false
    // otherwise (it is an ordinary answer).
    bool NoteCount(std::uint32_t count, std::size_t held);
    // The read ended or was given up.
    void End();

    TStage GetStage() const { return mStage; }
    // True from the beginning of a service read to its end: the read running is not the periodic
    // download.
    bool IsActive() const { return mStage != STAGE_NONE; }

private:
    TStage mStage = STAGE_NONE;
    // Every count read again so far in the recheck still holds.
    bool mCountsHeld = true;
    // Reads of the unit so far, the current one included.
    unsigned mReads = 0;
};
