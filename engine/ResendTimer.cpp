// Round-trip estimate of the upload's resend time (the usual smoothing with gains 1/8 and 1/4).
#include "engine/ResendTimer.h"

#include <cmath>

void CResendTimer::Sample(std::int64_t roundTripMs)
{
    const double sample = roundTripMs < 0 ? 0.0 : static_cast<double>(roundTripMs);
    // The first sample seeds the estimate: 100 ms gives smoothed 100, variation 50, and a resend
    // time of 100 + 4 × 50 = 300 ms.
    if (!mSampled)
    {
        mSampled = true;
        mSmoothedMs = sample;
        mVariationMs = sample / 2.0;
    }
    else
    {
        // The variation is updated first because it must use the smoothed value from before this
        // sample.
        mVariationMs = 0.75 * mVariationMs + 0.25 * std::fabs(mSmoothedMs - sample);
        mSmoothedMs = 0.875 * mSmoothedMs + 0.125 * sample;
    }
    mTimeoutMs = Clamp(mSmoothedMs + 4.0 * mVariationMs);
}

std::int64_t CResendTimer::GetTimeoutMs(unsigned resends) const
{
    if (resends < kSteadyResends)
    {
        return mTimeoutMs;
    }
    const unsigned doublings = resends - kSteadyResends + 1;
    // Three resends give one doubling, so 300 ms at four resends becomes 1200 and is clamped to
    // 1000. Seven or more doublings go straight to the ceiling, which keeps the shift small.
    return doublings >= 7 ? kMaxTimeoutMs : Clamp(static_cast<double>(mTimeoutMs << doublings));
}

std::int64_t CResendTimer::Clamp(double ms)
{
    const std::int64_t rounded = static_cast<std::int64_t>(std::ceil(ms));
    return rounded < kMinTimeoutMs ? kMinTimeoutMs : rounded > kMaxTimeoutMs ? kMaxTimeoutMs : rounded;
}
