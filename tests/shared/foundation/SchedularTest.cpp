// Pacing scheduler: its sleep and surplus arithmetic, driven through a fake time source and sleeper.
#include "shared/foundation/Schedular.h"

#include "shared/foundation/Logger.h"
#include "shared/foundation/Clock.h"
#include "shared/foundation/Globals.h"
#include "tests/shared/foundation/SavedGlobals.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Steady time that moves only when a frame works or sleeps.
struct CFakeTime
{
    int64_t now = 1000000;
    int64_t oversleep = 0; // added to every sleep
    std::vector<uint32_t> sleeps;

    std::unique_ptr<CSchedular> Make(float rate)
    {
        return std::unique_ptr<CSchedular>(new CSchedular(
            rate, [this] { return now; },
            [this](uint32_t ms) {
                sleeps.push_back(ms);
                now += ms + oversleep;
            }));
    }

    // One frame: Tick, work for the given milliseconds, Wait. Returns the sleep
    // of this frame, or -1 when it slept none.
    int64_t Frame(CSchedular& schedular, int64_t workMs)
    {
        const size_t before = sleeps.size();
        schedular.Tick();
        now += workMs;
        schedular.Wait();
        return sleeps.size() > before ? static_cast<int64_t>(sleeps.back()) : -1;
    }
};

// A logger that keeps its lines in memory, installed as gLogger for a test.
class SchedularTest : public CMemoryLoggerTest
{
protected:
    static std::vector<std::string> SchedularLines()
    {
        std::vector<std::string> texts;
        for (const CLogLine& line : gLogger->GetLines())
            if (line.GetSender() == "Schedular")
                texts.push_back(line.GetText());
        return texts;
    }

    static size_t Count(const std::vector<std::string>& texts, const std::string& text)
    {
        return static_cast<size_t>(std::count(texts.begin(), texts.end(), text));
    }

    CFakeTime mTime;
};
}

TEST_F(SchedularTest, FortyHertzHasAPeriodOf25Milliseconds)
{
    std::unique_ptr<CSchedular> schedular = mTime.Make(40.0f);
    EXPECT_FLOAT_EQ(0.025f, schedular->GetPeriod());
    EXPECT_EQ(25, schedular->GetSurplus());
    EXPECT_EQ(std::vector<std::string>{"Schedular set to 40 Hz"}, SchedularLines());
    schedular->Tick(); // no sleep was planned: one period comes off
    EXPECT_EQ(0, schedular->GetSurplus());
}

TEST_F(SchedularTest, FrameSleepsWhatIsLeftOfItsPeriod)
{
    std::unique_ptr<CSchedular> schedular = mTime.Make(40.0f);
    EXPECT_EQ(25, mTime.Frame(*schedular, 0));
    EXPECT_EQ(15, mTime.Frame(*schedular, 10));
    EXPECT_EQ(15, mTime.Frame(*schedular, 10));
    EXPECT_EQ(0, schedular->GetSurplus());
}

TEST_F(SchedularTest, OversleepIsPaidBackByTheNextFrame)
{
    std::unique_ptr<CSchedular> schedular = mTime.Make(40.0f);
    mTime.oversleep = 1;
    EXPECT_EQ(15, mTime.Frame(*schedular, 10)); // slept 16
    mTime.oversleep = 0;
    EXPECT_EQ(14, mTime.Frame(*schedular, 10));
}

TEST_F(SchedularTest, OverrunIsCarriedAsSurplus)
{
    std::unique_ptr<CSchedular> schedular = mTime.Make(40.0f);
    EXPECT_EQ(-1, mTime.Frame(*schedular, 40)); // 15 ms late, no sleep
    EXPECT_EQ(15, schedular->GetSurplus());
    schedular->Tick(); // no sleep planned: a period comes off
    EXPECT_EQ(-10, schedular->GetSurplus());
    mTime.now += 10;
    schedular->Wait();
    EXPECT_EQ(25u, mTime.sleeps.back()); // its own 15 and the 10 owed
}

TEST_F(SchedularTest, SpareTimeBelowTheSurplusSkipsTheSleep)
{
    std::unique_ptr<CSchedular> schedular = mTime.Make(40.0f);
    mTime.oversleep = 30;
    EXPECT_EQ(15, mTime.Frame(*schedular, 10));
    mTime.oversleep = 0;
    schedular->Tick();
    EXPECT_EQ(30, schedular->GetSurplus());
    mTime.now += 10; // 15 ms spare
    schedular->Wait();
    EXPECT_EQ(1u, mTime.sleeps.size());
    EXPECT_EQ(15, schedular->GetSurplus());
}

TEST_F(SchedularTest, SurplusAboveFiveSecondsIsDropped)
{
    std::unique_ptr<CSchedular> schedular = mTime.Make(40.0f);
    EXPECT_EQ(-1, mTime.Frame(*schedular, 6000));
    EXPECT_EQ(0, schedular->GetSurplus());
    EXPECT_EQ(1u, Count(SchedularLines(), "Surplus reset to 0 miliseconds"));
    EXPECT_EQ(40, mTime.Frame(*schedular, 10)); // a period came off: 15 + 25
    EXPECT_EQ(15, mTime.Frame(*schedular, 10));
}

TEST_F(SchedularTest, OwedSleepIsClampedToOnePeriod)
{
    // Frames of 30 ms at 40 Hz each overrun by 5 ms and then lose a period at
    // the next Tick; without a limit the owed sleep would grow by 20 ms a frame.
    std::unique_ptr<CSchedular> schedular = mTime.Make(40.0f);
    for (int i = 0; i < 200; ++i)
    {
        mTime.Frame(*schedular, 30);
        EXPECT_GE(schedular->GetSurplus(), -25);
    }
    schedular->Tick();
    EXPECT_GE(schedular->GetSurplus(), -25);
    mTime.now += 10;
    schedular->Wait();
    EXPECT_LE(mTime.sleeps.back(), 40u);
    EXPECT_EQ(0u, Count(SchedularLines(), "EMERGENCY"));
    EXPECT_EQ(15, mTime.Frame(*schedular, 10));
}

TEST_F(SchedularTest, LongSleepIsCutAtOneHundredMilliseconds)
{
    // At 8 Hz a 10 ms frame wants 115 ms of sleep.
    std::unique_ptr<CSchedular> schedular = mTime.Make(8.0f);
    EXPECT_EQ(100, mTime.Frame(*schedular, 10));
    EXPECT_EQ(1u, Count(SchedularLines(), "EMERGENCY"));
    schedular->Tick(); // the 15 ms cut off is owed
    EXPECT_EQ(-15, schedular->GetSurplus());
    for (int i = 0; i < 50; ++i)
    {
        mTime.now += 10;
        schedular->Wait();
        EXPECT_LE(mTime.sleeps.back(), 100u);
        schedular->Tick();
        EXPECT_GE(schedular->GetSurplus(), -125);
    }
}

TEST_F(SchedularTest, AnHourLostDuringASleepDoesNotStallTheLoop)
{
    // The machine was suspended while the thread slept.
    std::unique_ptr<CSchedular> schedular = mTime.Make(40.0f);
    mTime.Frame(*schedular, 10);
    mTime.now += 3600 * 1000;
    EXPECT_EQ(-1, mTime.Frame(*schedular, 10));
    EXPECT_EQ(1u, Count(SchedularLines(), "Surplus reset to 0 miliseconds"));
    EXPECT_EQ(40, mTime.Frame(*schedular, 10));
    EXPECT_EQ(15, mTime.Frame(*schedular, 10));
    EXPECT_EQ(0u, Count(SchedularLines(), "EMERGENCY"));
}

TEST_F(SchedularTest, ATimeSourceThatStepsBackIsTakenAsNoTimePassing)
{
    struct Case
    {
        const char* when;
        bool duringWork;
    };
    for (const Case& c : {Case{"during the sleep", false}, Case{"during the work", true}})
    {
        CFakeTime time;
        std::unique_ptr<CSchedular> schedular = time.Make(40.0f);
        time.Frame(*schedular, 10);
        if (!c.duringWork)
            time.now -= 3600 * 1000;
        schedular->Tick();
        time.now += 10;
        if (c.duringWork)
            time.now -= 3600 * 1000;
        schedular->Wait();
        for (int i = 0; i < 3; ++i)
            time.Frame(*schedular, 10);
        for (uint32_t sleep : time.sleeps)
            EXPECT_LE(sleep, 40u) << c.when;
        EXPECT_EQ(15u, time.sleeps.back()) << c.when;
    }
    EXPECT_EQ(0u, Count(SchedularLines(), "EMERGENCY"));
}

TEST_F(SchedularTest, DestructorLogsTheAverageRate)
{
    {
        std::unique_ptr<CSchedular> schedular = mTime.Make(40.0f);
        mTime.now += 25;
        for (int i = 0; i < 30; ++i)
            mTime.Frame(*schedular, 10);
    }
    const std::vector<std::string> lines = SchedularLines();
    ASSERT_EQ(2u, lines.size());
    const std::string prefix = "Schedular average was ";
    ASSERT_EQ(0u, lines[1].find(prefix));
    EXPECT_NEAR(40.0, std::atof(lines[1].c_str() + prefix.size()), 0.01);
    EXPECT_EQ(" Hz", lines[1].substr(lines[1].size() - 3));
}

TEST_F(SchedularTest, DestructorWithoutFramesLogsZeroHertz)
{
    mTime.Make(40.0f).reset();
    EXPECT_EQ("Schedular average was 0 Hz", SchedularLines().back());
}

// No logger at all: the globals are put back by the fixture.
class SchedularWithoutLogger : public ::testing::Test
{
private:
    CSavedGlobals mSaved;
};

TEST_F(SchedularWithoutLogger, LogsNothingAndStillPaces)
{
    gLogger = nullptr;
    CFakeTime time;
    std::unique_ptr<CSchedular> schedular = time.Make(40.0f);
    EXPECT_EQ(-1, time.Frame(*schedular, 6000)); // would log the reset
    EXPECT_EQ(40, time.Frame(*schedular, 10));
}

TEST_F(SchedularTest, RatesWithoutAUsablePeriodNeitherSleepNorBreakTheArithmetic)
{
    struct Case
    {
        float rate;
        float period;  // seconds
        bool reported; // the rate is logged as not usable
    };
    const Case cases[] = {
        {0.0f, 0.0f, true},
        {-40.0f, 0.0f, true},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, true},
        {std::numeric_limits<float>::infinity(), 0.0f, false},
        {1e-9f, 2147483.52f, false}, // longer than an int of milliseconds holds
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rate);
        CFakeTime time;
        {
            std::unique_ptr<CSchedular> schedular = time.Make(c.rate);
            EXPECT_FLOAT_EQ(c.period, schedular->GetPeriod());
            for (int i = 0; i < 3; ++i)
                time.Frame(*schedular, 10);
            if (c.period == 0.0f)
                EXPECT_TRUE(time.sleeps.empty());
            else
                EXPECT_EQ(std::vector<uint32_t>(3, 100u), time.sleeps); // cut at the longest sleep
        }
        const std::vector<std::string> lines = SchedularLines();
        EXPECT_EQ(c.reported ? 1u : 0u,
            Count(lines, "Schedular rate is not above 0 Hz: the loop is not paced"));
        delete gLogger;
        gLogger = new CLogger(2);
    }
}
