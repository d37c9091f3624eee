// Reading a backup file whole: its summary and the restore's commands, or why it is refused.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include <boost/filesystem/path.hpp>

#include "engine/BackupSummary.h"

class CBackupFile
{
public:
    // What reading the file gives: the commands of its restore and what it holds, or the reason
    // it is refused (in the operator's words; then no commands).
    struct CRead
    {
        std::vector<std::string> commands;
        CBackupSummary summary;
        std::string error;
    };
    // Reads and checks the file at `path`, whole, on any thread: only a regular file is opened,
    // without blocking; it is refused when larger than kMaxFileBytes, when it holds what the
    // writer never makes (CBackupScan, CBackupCheck) or more than a unit can hold. A set `stop`
    // ends the read early (refused, "the read was stopped"). True with the commands and the
    // summary, its fingerprint "<size> <mtime ns> <SHA-1 of the bytes>" included.
    static bool Read(const boost::filesystem::path& path, CRead& read, const std::atomic<bool>* stop = nullptr);
};
