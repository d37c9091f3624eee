// Paces a thread loop at a fixed rate on a monotonic clock, carrying overruns as a surplus.
#pragma once

#include "shared/foundation/Average.h"

#include <cstdint>
#include <functional>

// The loop calls Tick at the start of each frame and Wait at its end; Wait
// sleeps for what is left of the frame's period. Overruns are carried as a
// positive surplus that later frames pay back from their spare time; sleep
// that did not happen is carried as a negative surplus (owed sleep), at most
// about one period of it. Used by one thread only.
class CSchedular
{
public:
    // Steady milliseconds: never goes back, unaffected by changes of the wall clock.
    typedef std::function<int64_t()> TMillisecondSource;
    typedef std::function<void(uint32_t milliseconds)> TSleeper;

    // The longest single sleep; longer ones are cut and logged as "EMERGENCY".
    static constexpr int32_t kMaxSleepMilliseconds = 100;
    // A surplus above this is dropped so that the loop does not race to catch up.
    static constexpr int32_t kMaxSurplusMilliseconds = 5000;

    // Paced on the steady clock, sleeping with SDL_Delay. A rate that is not
    // above 0 Hz (or not a number) paces nothing: the period is 0 and Wait
    // never sleeps; this is logged.
    explicit CSchedular(float rate);
    // Paced on the given time source, sleeping through the given sleeper.
    CSchedular(float rate, TMillisecondSource now, TSleeper sleep);
    ~CSchedular();

    CSchedular(const CSchedular&) = delete;
    CSchedular& operator=(const CSchedular&) = delete;

    void Tick();
    void Wait();

    // The period in seconds (0.025 for 40 Hz).
    float GetPeriod() const { return mPeriod / 1000.0f; }
    // Milliseconds behind schedule (positive) or of sleep still owed (negative).
    int32_t GetSurplus() const { return mSurplus; }

private:
    void ClampOwedSleep();

    CAverage mAverage;
    float mPeriod;            // milliseconds per frame
    int64_t mLastTick;        // steady milliseconds of the previous Tick
    int64_t mStart;           // steady milliseconds at the start of the current frame
    int64_t mEnd;             // steady milliseconds at the end of the current frame's work
    int32_t mPlanned;         // sleep planned by the last Wait; none when <= 0
    int32_t mUsed;            // sleep requested by the last Wait; none when <= 0
    int32_t mSurplus;
    TMillisecondSource mNow;
    TSleeper mSleep;
};
