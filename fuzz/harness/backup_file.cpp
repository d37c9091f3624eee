// Fuzzes the reading of the backup file from its bytes: CBackup::ReadCommands on a file in a
// scratch data folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Backup.h"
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
    std::vector<std::string> commands;
    std::string error;
    const bool read = backup.ReadCommands(commands, error);
    if (read ? (commands.empty() || commands.front() != "samcl") : (!commands.empty() || error.empty()))
    {
        __builtin_trap();  // a read file starts with "samcl"; a failed one gives no commands and a cause
    }
    return 0;
}
