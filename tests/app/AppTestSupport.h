// Shared pieces of the front-end tests: dates and times, the process-wide switches and clock kept apart, argv, the fake units' addresses (keys, clicks and sounds come from the GUI tests' support).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gui/WidgetTestSupport.h"
#include "shared/foundation/Clock.h"
#include "shared/foundation/Globals.h"
#include "shared/values/Date.h"
#include "shared/values/Time.h"
#include "support/Values.h"

// Fake units listen from 127.0.0.2 on; discovery goes to 127.0.0.1.
const std::uint32_t kFirstUnit = 0x7F000002;
const std::uint32_t kDiscoveryAddress = 0x7F000001;
// How long an end-to-end test waits for a condition before it fails.
const int kDeadlineMs = 30000;

// Keeps the service-mode switch and the clock of a test apart from the
// others: the clock is a test clock standing at the date and time given.
class CScopedGlobals
{
public:
    CScopedGlobals(const CDate& date, const CTime& time) : mSuperuser(gSuperuser), mClock(gClock)
    {
        gClock = &mTestClock;
        mTestClock.SetDate(date);
        mTestClock.SetTime(time);
    }
    ~CScopedGlobals()
    {
        gSuperuser = mSuperuser;
        gClock = mClock;
    }
    CScopedGlobals(const CScopedGlobals&) = delete;
    CScopedGlobals& operator=(const CScopedGlobals&) = delete;

    CClock& Clock() { return mTestClock; }

private:
    unsigned char mSuperuser;
    CClock* mClock;
    CClock mTestClock;
};

// argv as main receives it.
class CArguments
{
public:
    explicit CArguments(std::vector<std::string> words) : mWords(std::move(words))
    {
        for (std::string& word : mWords)
            mPointers.push_back(&word[0]);
        mPointers.push_back(nullptr);
    }
    int Count() const { return static_cast<int>(mWords.size()); }
    char** Vector() { return mPointers.data(); }

private:
    std::vector<std::string> mWords;
    std::vector<char*> mPointers;
};
