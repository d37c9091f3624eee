// The counted, rate-limited log path of the engine's per-datagram complaints.
#include "engine/DropCounter.h"

#include <utility>

CDropCounter::CDropCounter(std::string what, std::int64_t periodMs)
    : mWhat(std::move(what)), mPeriodMs(periodMs)
{
}

std::string CDropCounter::Count(const std::string& detail, std::int64_t nowMs)
{
    ++mPending;
    ++mTotal;
    mLastDetail = detail;
    // A clock that stepped back to before the last line re-bases the minute at once.
    if (mLogged && nowMs >= mLastLogMs && nowMs - mLastLogMs < mPeriodMs)
    {
        return std::string();
    }
    return Take(nowMs);
}

std::string CDropCounter::Flush()
{
    return mPending == 0 ? std::string() : Take(mLastLogMs);
}

std::string CDropCounter::Take(std::int64_t nowMs)
{
    std::string line = std::to_string(mPending) + " ";
    if (mWhat.empty())
    {
        line += mLastDetail;
    }
    else
    {
        line += mWhat;
        if (!mLastDetail.empty())
        {
            line += " (last: " + mLastDetail + ")";
        }
    }
    mPending = 0;
    mLogged = true;
    mLastLogMs = nowMs;
    return line;
}
