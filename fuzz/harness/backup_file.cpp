// Fuzzes the reading of the backup file from its bytes: CBackupFile::Read on a file in a
// scratch data folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Backup.h"
#include "engine/BackupFile.h"
#include "harness/FuzzSupport.h"
#include "shared/foundation/Globals.h"

namespace
{
CBackup& Backup()
{
    static CBackup* backup = []
    {
        gDataDirectory = fuzz::ScratchFolder();
        return new CBackup();
    }();
    return *backup;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CBackup& backup = Backup();
    fuzz::WriteFile(backup.GetFilePath().string(), std::string(reinterpret_cast<const char*>(data), size));
    CBackupFile::CRead file;
    const bool read = CBackupFile::Read(backup.GetFilePath(), file);
    const std::vector<std::string>& commands = file.commands;
    const std::string& error = file.error;
    if (read ? (commands.empty() || commands.front() != "samcl") : (!commands.empty() || error.empty()))
    {
        __builtin_trap();  // a read file starts with "samcl"; a failed one gives no commands and a cause
    }
    return 0;
}
