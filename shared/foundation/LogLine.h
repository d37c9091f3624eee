// One buffered log line: when it was logged, by whom, what, and at which level.
#pragma once

#include "shared/foundation/LogLevel.h"
#include "shared/values/Time.h"

#include <string>

class CLogLine
{
public:
    CLogLine();
    CLogLine(const CTime& time, const std::string& sender, const std::string& text, TLogLevel level);

    std::string GetText() const { return mText; }
    std::string GetSender() const { return mSender; }
    CTime GetTime() const { return mTime; }
    TLogLevel GetLevel() const { return mLevel; }

private:
    std::string mText;
    std::string mSender;
    CTime mTime;
    TLogLevel mLevel;
};
