// The adaptive resend time of a firmware upload's steps: smoothed round trip plus four times its
// variation, kept between a floor and a ceiling, doubled after each resend until a clean answer.
#pragma once

#include <cstdint>

class CResendTimer
{
public:
    // Bounds of the resend time; the ceiling is also the time before the first round trip is known.
    static constexpr std::int64_t kMinTimeoutMs = 20;
    static constexpr std::int64_t kMaxTimeoutMs = 1000;

    // A round trip of a step sent once (a resent step's answer cannot be matched to one try).
    void Sample(std::int64_t roundTripMs);
    // A step went unanswered for the resend time: wait twice as long for the next answer.
    void Backoff();
    std::int64_t GetTimeoutMs() const { return mTimeoutMs; }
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
