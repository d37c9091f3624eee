// A logger that keeps its lines in memory (and writes no files) for a test, the one before put back afterwards.
#pragma once

#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"

class CMemoryLog
{
public:
    // The logger writes files only into the data folder: it is cleared for the scope.
    CMemoryLog() : mSavedData(gDataDirectory), mSavedLogger(gLogger)
    {
        gDataDirectory.clear();
        gLogger = new CLogger(2);
    }
    ~CMemoryLog()
    {
        delete gLogger;
        gLogger = mSavedLogger;
        gDataDirectory = mSavedData;
    }
    CMemoryLog(const CMemoryLog&) = delete;
    CMemoryLog& operator=(const CMemoryLog&) = delete;

    // The texts of the lines the sender logged, oldest first.
    std::vector<std::string> Lines(const std::string& sender) const
    {
        std::vector<std::string> texts;
        for (const CLogLine& line : gLogger->GetLines())
        {
            if (line.GetSender() == sender)
                texts.push_back(line.GetText());
        }
        return texts;
    }

private:
    boost::filesystem::path mSavedData;
    CLogger* mSavedLogger;
};
