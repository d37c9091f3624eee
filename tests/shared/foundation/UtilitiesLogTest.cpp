// Failures of the foundation helpers reach the logger once it exists.
#include "shared/foundation/UtilitiesLog.h"

#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"
#include "tests/shared/foundation/SavedGlobals.h"

#include <gtest/gtest.h>

#include <string>

// Adds nothing to CMemoryLoggerTest; the test below reads the logged lines back through
// gLogger->GetLines().
class UtilitiesLog : public CMemoryLoggerTest
{
};

TEST_F(UtilitiesLog, GoesToTheLoggerWhileItExists)
{
    LogUtilities("direct line");

    bool sawDirect = false;
    // Every kept line is scanned, so other lines logged nearby do not matter; a match needs both
    // the "Utilities" sender and the exact text.
    for (const CLogLine& line : gLogger->GetLines())
    {
        if (line.GetSender() == "Utilities" && line.GetText() == "direct line")
            sawDirect = true;
    }
    EXPECT_TRUE(sawDirect);
}
