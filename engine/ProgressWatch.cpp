// The stall and size bounds of a backup's or restore's wait on its unit.
#include "engine/ProgressWatch.h"

#include "shared/foundation/Util.h"

void CProgressWatch::Begin(std::int64_t nowMs, std::size_t progress, std::size_t items)
{
    mStartMs = nowMs;
    mProgressMs = nowMs;
    mProgress = progress;
    mItems = items;
}

CProgressWatch::TVerdict CProgressWatch::Watch(std::int64_t nowMs, std::size_t progress, std::size_t items)
{
    // mItems only grows, so the time limit never shrinks.
    mItems = items > mItems ? items : mItems;
    if (nowMs < mStartMs)
    {
        mStartMs = nowMs;
    }
    // Any change counts as progress, even a smaller count, and it restarts the stall timer.
    if (progress != mProgress || nowMs < mProgressMs)
    {
        mProgress = progress;
        mProgressMs = nowMs;
    }
    // The size limit is checked before the stall, so it wins. With 100 items the limit is 120000 +
    // 100 × 250 = 145000 ms.
    if (nowMs - mStartMs > GetLimitMs())
    {
        return WATCH_TOO_LONG;
    }
    return nowMs - mProgressMs > mLimits.stallMs ? WATCH_STALLED : WATCH_GOING;
}

std::string CProgressWatch::DescribeMs(std::int64_t ms)
{
    // Rounds up to whole seconds, so 1001 ms gives "2 seconds".
    const std::int64_t seconds = (ms + 999) / 1000;
    if (seconds < 120)
    {
        return Util::CountOf(static_cast<std::size_t>(seconds), "second", "seconds");
    }
    // Rounds to the nearest minute: 150 s gives 180 / 60 = 3 minutes, and 9000 s gives 150
    // minutes, "2 hours and 30 minutes".
    const std::int64_t minutes = (seconds + 30) / 60;
    if (minutes < 120)
    {
        return Util::CountOf(static_cast<std::size_t>(minutes), "minute", "minutes");
    }
    const std::string hours = Util::CountOf(static_cast<std::size_t>(minutes / 60), "hour", "hours");
    return minutes % 60 == 0 ? hours
                             : hours + " and " + Util::CountOf(static_cast<std::size_t>(minutes % 60), "minute", "minutes");
}
