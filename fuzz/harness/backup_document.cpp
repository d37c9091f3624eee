// Fuzzes the restore of a parsed backup document: CBackupCommands::GetCommands, and the scene part that
// the restore leaves out (RestoreScenes).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "engine/BackupCommands.h"
#include "shared/foundation/XmlInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // As the engine reads it: white space of element texts kept.
    TiXmlBase::SetCondenseWhiteSpace(false);
    // Parsed as the engine parses outside bytes (a padded copy, see fuzz/regressions/README.md).
    const std::string text(reinterpret_cast<const char*>(data), size);
    TiXmlDocument document;
    ParseXmlInput(document, text, TIXML_DEFAULT_ENCODING);

    std::vector<std::string> commands;
    const bool read = CBackupCommands::GetCommands(document, commands);
    if (read ? (commands.empty() || commands.front() != "samcl") : !commands.empty())
    {
        __builtin_trap();  // a restore starts with "samcl"; a document without "backup" root gives nothing
    }
    const TiXmlElement* root = document.FirstChildElement("backup");
    if (root != nullptr)
    {
        std::vector<std::string> scenes;
        CBackupCommands::RestoreScenes(root->FirstChildElement("scenes"), scenes);
    }
    return 0;
}
