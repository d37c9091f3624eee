// The queries of one read of a unit, asked again while their answers are late.
#include "engine/ReadCascade.h"

#include "shared/foundation/Util.h"

void CReadCascade::Begin(unsigned maxTries)
{
    End();
    mMaxTries = maxTries == 0 ? 1 : maxTries;
}

void CReadCascade::End()
{
    mBacklog.clear();
    mAwaited.clear();
    mAsked = 0;
    mAnswered = 0;
    mMissing = 0;
    mRefusal.clear();
}

void CReadCascade::Add(const std::string& query)
{
    mBacklog.push_back(query);
}

void CReadCascade::Sent(const std::string& query, std::int64_t nowMs)
{
    auto awaited = mAwaited.find(query);
    if (awaited != mAwaited.end())
    {
        awaited->second.sentMs = nowMs;
    }
}

bool CReadCascade::Take(const std::string& query, std::int64_t nowMs, std::int64_t& roundTripMs)
{
    roundTripMs = -1;
    auto awaited = mAwaited.find(query);
    if (awaited == mAwaited.end())
    {
        return false;
    }
    if (awaited->second.tries == 1 && awaited->second.sentMs >= 0 && nowMs >= awaited->second.sentMs)
    {
        roundTripMs = nowMs - awaited->second.sentMs;
    }
    mAwaited.erase(awaited);
    ++mAnswered;
    return true;
}

void CReadCascade::Pump(std::int64_t nowMs, const std::function<std::int64_t(unsigned tries)>& answerMs, bool paused,
                        const TSend& send)
{
    for (auto it = mAwaited.begin(); it != mAwaited.end();)
    {
        CAwaited& awaited = it->second;
        std::int64_t waitMs = answerMs(awaited.tries);
        waitMs = paused && waitMs < kPausedAskMs ? kPausedAskMs : waitMs;
        const bool late = awaited.sentMs >= 0 && (nowMs < awaited.sentMs || nowMs - awaited.sentMs > waitMs);
        if (!late)
        {
            ++it;
            continue;
        }
        if ((!paused && awaited.tries >= mMaxTries) || !send(it->first))
        {
            ++mMissing;
            it = mAwaited.erase(it);
            continue;
        }
        awaited.tries += paused ? 0 : 1;
        awaited.sentMs = -1;
        ++it;
    }
    while (mAwaited.size() < kWindow && !mBacklog.empty())
    {
        const std::string query = mBacklog.front();
        mBacklog.pop_front();
        if (mAwaited.count(query) != 0)
        {
            continue;
        }
        if (!send(query))
        {
            // Not even asked once: the read cannot be whole.
            ++mAsked;
            ++mMissing;
            continue;
        }
        ++mAsked;
        mAwaited[query] = CAwaited{-1, 1};
    }
}

void CReadCascade::Refuse(const std::string& reason)
{
    if (mRefusal.empty())
    {
        mRefusal = reason;
    }
}

std::string CReadCascade::DescribeGap() const
{
    if (!mRefusal.empty())
    {
        return mRefusal;
    }
    return Util::GroupThousands(mMissing) + (mMissing == 1 ? " answer of " : " answers of ") + Util::GroupThousands(mAsked)
           + " never came";
}
