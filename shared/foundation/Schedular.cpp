// Paces a thread loop at a fixed rate on a monotonic clock, carrying overruns as a surplus.
#include "shared/foundation/Schedular.h"

#include "shared/foundation/Clock.h"
#include "shared/foundation/Logger.h"
#include "shared/foundation/SteadyClock.h"

#include <SDL.h>

#include <algorithm>
#include <limits>
#include <string>

#include <boost/lexical_cast.hpp>

namespace
{
const char* const kSender = "Schedular";
const uint32_t kAverageSamples = 20;

// Milliseconds from 'from' to 'to', never negative and within int range.
int32_t Since(int64_t to, int64_t from)
{
    const int64_t d = to - from;
    if (d <= 0)
        return 0;
    return static_cast<int32_t>(std::min<int64_t>(d, std::numeric_limits<int32_t>::max()));
}

// Saturates a wide intermediate to the int range.
int32_t Saturate(int64_t v)
{
    return static_cast<int32_t>(std::max<int64_t>(std::numeric_limits<int32_t>::min(),
        std::min<int64_t>(v, std::numeric_limits<int32_t>::max())));
}

void LogLine(const std::string& text)
{
    if (gLogger)
        gLogger->Log(kSender, text, 1);
}

std::string RateText(float rate)
{
    return boost::lexical_cast<std::string>(rate);
}

// The largest float that an int32_t holds.
const float kLongestPeriodMilliseconds = 2147483520.0f;

// Milliseconds per frame, always a number the int arithmetic can take: a rate
// that is not above 0 (or not a number) gives 0, which paces nothing, and a
// tiny rate gives the longest period an int holds.
float PeriodOf(float rate)
{
    if (!(rate > 0.0f))
        return 0.0f;
    return std::min(1000.0f / rate, kLongestPeriodMilliseconds);
}
}

CSchedular::CSchedular(float rate)
    : CSchedular(rate, &GetSteadyMilliseconds, [](uint32_t ms) { SDL_Delay(ms); })
{
}

CSchedular::CSchedular(float rate, TMillisecondSource now, TSleeper sleep)
    : mAverage(kAverageSamples)
    , mPeriod(PeriodOf(rate))
    , mLastTick(0)
    , mStart(0)
    , mEnd(0)
    , mPlanned(0)
    , mUsed(0)
    , mSurplus(static_cast<int32_t>(mPeriod))
    , mNow(std::move(now))
    , mSleep(std::move(sleep))
{
    mEnd = mNow();
    // The first frame-time sample is the time from here to the first Tick.
    mLastTick = mEnd;
    LogLine("Schedular set to " + RateText(rate) + " Hz");
    if (!(rate > 0.0f))
        LogLine("Schedular rate is not above 0 Hz: the loop is not paced");
}

CSchedular::~CSchedular()
{
    const float mean = mAverage.GetAverage();
    LogLine("Schedular average was " + RateText(mean > 0.0f ? 1.0f / mean : 0.0f) + " Hz");
}

void CSchedular::ClampOwedSleep()
{
    // Sleep that did not happen is owed for at most one period, so a stall of
    // the loop or of its clock never turns into a long run of maximal sleeps.
    const int32_t maxOwed = static_cast<int32_t>(mPeriod);
    if (mSurplus < -maxOwed)
        mSurplus = -maxOwed;
}

void CSchedular::Tick()
{
    if (gClock)
        gClock->Update();
    mStart = mNow();

    if (mPlanned > 0)
    {
        // Time from the end of the last frame's work to now, less the planned
        // sleep: oversleep when positive, sleep still owed when negative.
        const int32_t gap = Since(mStart, mEnd);
        mSurplus = Saturate(static_cast<int64_t>(mSurplus) + gap - mPlanned);
    }
    else
    {
        // No sleep was planned: one whole period comes off the surplus.
        mSurplus = Saturate(static_cast<int64_t>(static_cast<double>(mSurplus) - mPeriod));
    }
    ClampOwedSleep();

    mAverage.Add(static_cast<float>(Since(mStart, mLastTick)) / 1000.0f);
    mLastTick = mStart;
}

void CSchedular::Wait()
{
    if (gClock)
        gClock->Update();
    mEnd = mNow();

    const int32_t elapsed = Since(mEnd, mStart);
    mUsed = Saturate(static_cast<int64_t>(static_cast<double>(mPeriod) - elapsed));

    if (mUsed <= 0)
    {
        // The frame overran by -used milliseconds.
        mSurplus = Saturate(static_cast<int64_t>(mSurplus) - mUsed);
        mPlanned = mUsed;
    }
    else if (mUsed < mSurplus)
    {
        // The spare time does not cover the surplus: no sleep.
        mSurplus -= mUsed;
        mUsed = 0;
        mPlanned = 0;
    }
    else
    {
        mUsed = Saturate(static_cast<int64_t>(mUsed) - mSurplus);
        mSurplus = 0;
        mPlanned = mUsed;
    }

    if (mUsed > 0)
    {
        if (mUsed > kMaxSleepMilliseconds)
        {
            // Planned keeps the whole sleep: the next Tick books the cut part as owed.
            mUsed = kMaxSleepMilliseconds;
            LogLine("EMERGENCY");
        }
        mSleep(static_cast<uint32_t>(mUsed));
    }

    if (mSurplus > kMaxSurplusMilliseconds)
    {
        mSurplus = 0;
        LogLine("Surplus reset to 0 miliseconds");
    }
}
