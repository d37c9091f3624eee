// The scan of a backup file's raw text for what the writer never makes, before it is parsed.
#pragma once

#include <string>

class CBackupScan
{
public:
    // Checks the file's bytes as the writer makes them, before the XML library parses them:
    // UTF-8 throughout (no zero byte), no document type, only the references the writer uses,
    // quoted attribute values, at most kMaxAttributes per element and kMaxElements in all, no
    // text longer in the file than kMaxWrittenTextBytes (CBackupFormat). False with the reason
    // otherwise.
    static bool ScanText(const std::string& text, std::string& problem);
};
