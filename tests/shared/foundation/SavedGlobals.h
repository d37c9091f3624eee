// Test helper: keeps the foundation's globals and puts them back however the test ends.
#pragma once

#include "shared/foundation/Clock.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"

#include <boost/filesystem/path.hpp>
#include <gtest/gtest.h>

// Held by a fixture, so that a test stopped by a failed assertion cannot leave its data
// folder, clock or logger to the next test. A logger the test installed is deleted.
class CSavedGlobals
{
public:
    CSavedGlobals() : mData(gDataDirectory), mClock(gClock), mLogger(gLogger) {}
    ~CSavedGlobals()
    {
        if (gLogger != mLogger)
            delete gLogger;
        gLogger = mLogger;
        gClock = mClock;
        gDataDirectory = mData;
    }
    CSavedGlobals(const CSavedGlobals&) = delete;
    CSavedGlobals& operator=(const CSavedGlobals&) = delete;

private:
    boost::filesystem::path mData;
    CClock* mClock;
    CLogger* mLogger;
};

// A fixture whose tests log to a logger of their own that keeps its lines in memory, with
// no clock.
class CMemoryLoggerTest : public ::testing::Test
{
protected:
    CMemoryLoggerTest()
    {
        gDataDirectory.clear();
        gClock = nullptr;
        gLogger = new CLogger(2);
    }

private:
    CSavedGlobals mSaved;
};
