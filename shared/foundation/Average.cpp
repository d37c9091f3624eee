// Running average of a bounded number of float samples that pushes out spikes.
#include "shared/foundation/Average.h"

#include <algorithm>

CAverage::CAverage(uint32_t capacity)
    : mCapacity(capacity == 0 ? 1 : capacity)
    , mDirty(false)
    , mMean(0.0f)
{
    mSamples.reserve(mCapacity);
}

void CAverage::Add(float sample)
{
    if (mSamples.size() < mCapacity)
    {
        mSamples.push_back(sample);
    }
    else
    {
        const float mean = GetAverage();
        // min_element / max_element return the first of equal candidates.
        std::vector<float>::iterator victim = sample > mean
            ? std::min_element(mSamples.begin(), mSamples.end())
            : std::max_element(mSamples.begin(), mSamples.end());
        *victim = sample;
    }
    mDirty = true;
}

float CAverage::GetAverage()
{
    if (mSamples.empty())
        return 0.0f;
    if (mDirty)
    {
        long double sum = 0.0L;
        for (float s : mSamples)
            sum += s;
        mMean = static_cast<float>(sum / mSamples.size());
        mDirty = false;
    }
    return mMean;
}
