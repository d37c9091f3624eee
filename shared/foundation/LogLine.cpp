// One buffered log line: when it was logged, by whom, what, and at which level.
#include "shared/foundation/LogLine.h"

CLogLine::CLogLine()
    : mLevel(1)
{
}

CLogLine::CLogLine(const CTime& time, const std::string& sender, const std::string& text, TLogLevel level)
    : mText(text)
    , mSender(sender)
    , mTime(time)
    , mLevel(level)
{
}
