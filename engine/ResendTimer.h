// The adaptive resend time of a firmware upload's steps: smoothed round trip plus four times its
// variation, kept between a floor and a ceiling.
#pragma once

#include <cstdint>

class CResendTimer
{
public:
    // Bounds of the resend time; the ceiling is also the time before the first round trip is known.
    static constexpr std::int64_t kMinTimeoutMs = 20;
    static constexpr std::int64_t kMaxTimeoutMs = 1000;
    // A step sent again this often keeps the resend time; from then on it doubles for that step,
    // so a unit that has become slower than the estimate is not flooded with copies.
    static constexpr unsigned kSteadyResends = 3;

    // A round trip of a step sent once (a resent step's answer cannot be matched to one try).
    void Sample(std::int64_t roundTripMs);
    // The time to wait for the answer of a step that has been sent again `resends` times.
    std::int64_t GetTimeoutMs(unsigned resends = 0) const;
    // The smoothed round trip and its variation, in milliseconds; 0 before the first sample.
    double GetSmoothedMs() const { return mSmoothedMs; }
    double GetVariationMs() const { return mVariationMs; }

private:
    static std::int64_t Clamp(double ms);

    bool mSampled = false;
    double mSmoothedMs = 0.0;
    double mVariationMs = 0.0;
    std::int64_t mTimeoutMs = kMaxTimeoutMs;
};
