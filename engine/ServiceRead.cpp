// The stages of a unit's service read and the recheck of its counts.
#include "engine/ServiceRead.h"

void CServiceRead::BeginUnit(bool again)
{
    mStage = STAGE_UNIT;
    // A fresh read counts as 1, so kMaxReads bounds all reads of one service read.
    mReads = again ? mReads + 1 : 1;
}

void CServiceRead::BeginQueries()
{
    mStage = STAGE_QUERIES;
}

CServiceRead::TStep CServiceRead::EveryQueryAnswered()
{
    switch (mStage)
    {
    case STAGE_UNIT:
        mStage = STAGE_RECHECK;
        // NoteCount ANDs each count into this flag, so one mismatch during the recheck decides the
        // verdict.
        mCountsHeld = true;
        return STEP_RECHECK;
    case STAGE_RECHECK:
        mStage = STAGE_UNIT;
        // With kMaxReads at 3, a third read whose counts changed gives STEP_GIVE_UP.
        return mCountsHeld ? STEP_END : mReads >= kMaxReads ? STEP_GIVE_UP : STEP_READ_AGAIN;
    case STAGE_NONE:
    case STAGE_QUERIES:
        break;
    }
    // A read of some queries ends here, never read again.
    return STEP_END;
}

bool CServiceRead::NoteCount(std::uint32_t count, std::size_t held)
{
    if (mStage != STAGE_RECHECK)
    {
        return false;
    }
    mCountsHeld = mCountsHeld && count == held;
    return true;
}

void CServiceRead::End()
{
    mStage = STAGE_NONE;
}
