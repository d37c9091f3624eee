// Scoped lock and mutex cell on one thread: cells without a mutex, cell lifetime.
#include "shared/foundation/Lock.h"

#include "shared/foundation/Clock.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"
#include "tests/shared/foundation/SavedGlobals.h"

#include <gtest/gtest.h>

#include <string>

TEST(Lock, CellWithoutMutexLocksNothing)
{
    CMutexCell empty(nullptr);
    CMutexCell* none = nullptr;
    {
        CLock a(none);
        CLock b(&empty);
    }
    EXPECT_EQ(empty.GetHandle(), nullptr);
}

TEST(Lock, DestroyingACellClearsItsOwnersPointer)
{
    CMutexCell* cell = CreateMutexCell();
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(cell->GetHandle(), nullptr);
    {
        CLock lock(cell);
    }
    DestroyMutexCell(cell);
    EXPECT_EQ(cell, nullptr);
    DestroyMutexCell(cell);
    EXPECT_EQ(cell, nullptr);
}

// A mutex that could not be made is reported on standard error and in the log;
// a good one is not reported.
class LockReportTest : public CMemoryLoggerTest
{
};

TEST_F(LockReportTest, MutexThatCouldNotBeMadeIsReported)
{
    struct Case
    {
        bool made;
        bool reported;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}})
    {
        SCOPED_TRACE(c.made ? "made" : "not made");
        const size_t linesBefore = gLogger->GetLines().size();
        testing::internal::CaptureStderr();
        CMutexCell* cell = CreateMutexCell(c.made ? SDL_CreateMutex() : nullptr);
        const std::string errors = testing::internal::GetCapturedStderr();
        ASSERT_NE(nullptr, cell);
        EXPECT_EQ(c.made, cell->GetHandle() != nullptr);
        EXPECT_EQ(c.reported, errors.find("SDL_CreateMutex failed, data will not be locked") != std::string::npos)
            << errors;
        const std::vector<CLogLine> lines = gLogger->GetLines();
        ASSERT_EQ(linesBefore + (c.reported ? 1 : 0), lines.size());
        if (c.reported)
        {
            EXPECT_EQ("Utilities", lines.back().GetSender());
            EXPECT_EQ(0u, lines.back().GetText().find("SDL_CreateMutex failed, data will not be locked"));
        }
        {
            CLock lock(cell); // locks or, without a mutex, does nothing
        }
        DestroyMutexCell(cell);
    }
}
