// The queries of one read of a unit, asked again while their answers are late.
#include "engine/ReadCascade.h"

#include "engine/FieldNames.h"
#include "shared/foundation/Util.h"

namespace
{
// Kinds of question named in a text; of more, only how many kinds.
const std::size_t kNamedQuestions = 3;

// "a task's second parameter (60), a list's action count (4) and 1 other kind"; without counts
// when `counted` is false. The kinds are query words.
std::string Questions(const std::vector<std::pair<std::string, std::size_t>>& kinds, bool counted)
{
    std::string text;
    const std::size_t named = kinds.size() < kNamedQuestions ? kinds.size() : kNamedQuestions;
    const std::size_t others = kinds.size() - named;
    for (std::size_t k = 0; k < named; ++k)
    {
        const bool last = k + 1 == named && others == 0;
        text += std::string(k == 0 ? "" : last ? " and " : ", ") + QuestionName(kinds[k].first)
                + (counted && kinds.size() > 1 ? " (" + Util::GroupThousands(kinds[k].second) + ")" : "");
    }
    if (others > 0)
    {
        text += " and " + Util::CountOf(others, "other kind", "other kinds");
    }
    return text;
}

void CountWord(std::vector<std::pair<std::string, std::size_t>>& kinds, const std::string& query)
{
    const std::string word = query.substr(0, 5);
    for (auto& kind : kinds)
    {
        if (kind.first == word)
        {
            ++kind.second;
            return;
        }
    }
    kinds.emplace_back(word, 1);
}
}

void CReadCascade::Begin(unsigned maxTries)
{
    End();
    mMaxTries = maxTries == 0 ? 1 : maxTries;
}

void CReadCascade::End()
{
    LeaveUnanswered();
    mAsked = 0;
    mAnswered = 0;
    mMissing = 0;
    mMissingWords.clear();
    mRefusal.clear();
    mAbandoned.clear();
}

void CReadCascade::Abandon(const std::string& reason)
{
    LeaveUnanswered();
    mAbandoned = reason;
}

void CReadCascade::LeaveUnanswered()
{
    for (const auto& awaited : mAwaited)
    {
        if (awaited.second.goneMs >= 0)
        {
            mDue.Asked(awaited.first, awaited.second.goneMs);
        }
    }
    mBacklog.clear();
    mAwaited.clear();
}

bool CReadCascade::IsAwaitingAnswer() const
{
    for (const auto& awaited : mAwaited)
    {
        if (awaited.second.goneMs >= 0)
        {
            return true;
        }
    }
    return false;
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
        awaited->second.goneMs = nowMs;
    }
}

bool CReadCascade::Take(const std::string& query, std::int64_t nowMs, std::int64_t& roundTripMs)
{
    roundTripMs = -1;
    // An answer to a query still in the queue was sent for another question; one due to an
    // earlier ask comes before the answer to this read's ask (the unit answers in order).
    auto awaited = mAwaited.find(query);
    if (awaited == mAwaited.end() || awaited->second.goneMs < 0
        || mDue.Take(query, nowMs, CDueAnswers::COPY_TAKEN))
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
            // Its answer may still come, late: it is not the next read's.
            if (awaited.goneMs >= 0)
            {
                mDue.Asked(it->first, awaited.goneMs);
            }
            Miss(it->first);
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
            Miss(query);
            continue;
        }
        ++mAsked;
        mAwaited[query] = CAwaited{-1, 1, -1};
    }
}

void CReadCascade::Miss(const std::string& query)
{
    ++mMissing;
    CountWord(mMissingWords, query);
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
    if (!mAbandoned.empty())
    {
        return mAbandoned;
    }
    return Util::GroupThousands(mMissing) + " of " + Util::CountOf(mAsked, "question", "questions")
           + " went unanswered, about " + Questions(mMissingWords, true);
}

std::string CReadCascade::DescribeAwaited() const
{
    std::vector<std::pair<std::string, std::size_t>> kinds;
    for (const auto& awaited : mAwaited)
    {
        if (awaited.second.goneMs >= 0)
        {
            CountWord(kinds, awaited.first);
        }
    }
    return Questions(kinds, false);
}
