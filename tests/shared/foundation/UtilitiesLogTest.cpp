// Failures of the foundation helpers reach the logger once it exists.
#include "shared/foundation/UtilitiesLog.h"

#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"

#include <gtest/gtest.h>

#include <string>

TEST(UtilitiesLog, GoesToTheLoggerWhileItExists)
{
    const boost::filesystem::path savedData = gDataDirectory;
    CLogger* const savedLogger = gLogger;
    gDataDirectory.clear(); // keep the lines in memory
    gLogger = new CLogger(2);

    LogUtilities("direct line");

    bool sawDirect = false;
    for (const CLogLine& line : gLogger->GetLines())
    {
        if (line.GetSender() == "Utilities" && line.GetText() == "direct line")
            sawDirect = true;
    }
    EXPECT_TRUE(sawDirect);

    delete gLogger;
    gLogger = savedLogger;
    gDataDirectory = savedData;
}
