// Backup of a unit's settings and action lists to an XML file, as CBackupFormat describes it.
#include "engine/Backup.h"

#include "engine/ActionList.h"
#include "engine/BackupFormat.h"
#include "engine/BackupText.h"
#include "engine/Vind.h"
#include "platform/ProcessCheck.h"
#include "shared/foundation/FileHelpers.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Lock.h"
#include "shared/foundation/Logger.h"
#include "shared/foundation/Util.h"

#include <boost/filesystem/operations.hpp>
#include <tinyxml.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <regex>
#include <system_error>

namespace fs = boost::filesystem;

const char* const CBackup::kFolderName = "Backups";
const char* const CBackup::kFileName = "backup.xml";

namespace
{
using Format = CBackupFormat;

const char* const kSender = "Backup";

void Log(const std::string& text)
{
    if (gLogger != nullptr)
    {
        gLogger->Log(kSender, text, 1);
    }
}

std::string Number(unsigned value)
{
    return std::to_string(value);
}

// Why a file could not be written, in the operator's words.
std::string WriteErrorText(int error)
{
    switch (error)
    {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return "the disk is full";
    case ENOENT:
        return "the folder is missing";
    case ENOTDIR:
        return "a part of the folder's path is not a folder";
    case EACCES:
    case EPERM:
    case EROFS:
        return "writing there is not allowed";
    case EISDIR:
        return "a folder stands in the file's place";
    default:
        return std::system_category().message(error);
    }
}

// The document as the library prints it to a file, cut into its lines.
bool PrintLines(const TiXmlDocument& document, std::vector<std::string>& lines)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&buffer, &size);
    if (memory == nullptr)
    {
        return false;
    }
    const bool saved = document.SaveFile(memory);
    const bool closed = std::fclose(memory) == 0;
    const std::string text = buffer != nullptr ? std::string(buffer, size) : std::string();
    std::free(buffer);
    if (!saved || !closed)
    {
        return false;
    }
    const std::vector<std::string> printed = Util::SplitLines(text);
    lines.insert(lines.end(), printed.begin(), printed.end());
    return true;
}

// True when the process that a temporary file's name gives may still be writing it.
bool IsWriterRunning(const std::string& process)
{
    errno = 0;
    const unsigned long long number = std::strtoull(process.c_str(), nullptr, 10);
    return errno != ERANGE && IsProcessRunning(number);
}

void AddTextElement(TiXmlElement* parent, const char* name, const std::string& value)
{
    TiXmlElement* element = new TiXmlElement(name);
    if (!value.empty())
    {
        TiXmlText* text = new TiXmlText(value);
        // The reader drops texts of white space only, but keeps CDATA sections.
        text->SetCDATA(CBackupText::IsBlank(value));
        element->LinkEndChild(text);
    }
    parent->LinkEndChild(element);
}
}

CBackup::CBackup()
{
    // The engine switches this off before its threads start; only a backup made without an
    // engine still finds it on.
    if (TiXmlBase::IsWhiteSpaceCondensed())
    {
        TiXmlBase::SetCondenseWhiteSpace(false);
    }
    if (gDataDirectory.empty() || !gDataDirectory.is_absolute())
    {
        return;
    }
    mFolder = gDataDirectory / kFolderName;
    boost::system::error_code error;
    if (!fs::is_directory(mFolder, error))
    {
        error.clear();
        if (!fs::create_directory(mFolder, error) || error)
        {
            Log("Could not create \"" + mFolder.generic_string() + "\": " + error.message());
            ReportFolderError();
        }
    }
}

void CBackup::ReportFolderError()
{
    std::fputs("Could not create \"Backups\" directory\n", stdout);
    std::fflush(stdout);
}

fs::path CBackup::GetFilePath() const
{
    return mFolder.empty() ? fs::path() : mFolder / kFileName;
}

fs::path CBackup::FilePath()
{
    if (gDataDirectory.empty() || !gDataDirectory.is_absolute())
    {
        return fs::path();
    }
    return gDataDirectory / kFolderName / kFileName;
}

std::size_t CBackup::RemoveStaleTemporaryFiles() const
{
    if (mFolder.empty())
    {
        return 0;
    }
    // The checked writer's name for its temporary file: the file's name, the process, a number.
    static const std::regex kTemporaryName(std::regex_replace(std::string(kFileName), std::regex("\\."), "\\.")
                                           + "\\.([0-9]+)-[0-9]+\\.tmp");
    // This runs before any backup of this process: a file named with this process's own number
    // was left by an earlier run that had the same number (a container's program is often
    // process 1), and would stand in the way of this process's first temporary file.
    const std::string self = std::to_string(::getpid());
    std::size_t removed = 0;
    boost::system::error_code error;
    for (fs::directory_iterator entry(mFolder, error), end; !error && entry != end; entry.increment(error))
    {
        const fs::path path = entry->path();
        const std::string name = path.filename().string();
        std::smatch match;
        boost::system::error_code status;
        // A writer still running (another copy of the program on this data folder) keeps its file.
        if (!std::regex_match(name, match, kTemporaryName) || !fs::is_regular_file(path, status)
            || (match[1].str() != self && IsWriterRunning(match[1].str())))
        {
            continue;
        }
        boost::system::error_code removal;
        if (fs::remove(path, removal))
        {
            Log("Removed \"" + path.generic_string() + "\", left by a backup that did not end");
            ++removed;
        }
        else
        {
            Log("Could not remove \"" + path.generic_string() + "\": " + removal.message());
        }
    }
    return removed;
}

std::string CBackup::DescribeFileLeft()
{
    boost::system::error_code error;
    return fs::is_regular_file(FilePath(), error) ? "The backup file from before is kept" : "No backup file was written";
}

bool CBackup::Save(CVind& unit)
{
    std::string reason;
    const bool written = Write(unit, reason);
    if (!written)
    {
        // Named like every other outcome: the sentence, the unit, then the file.
        unit.ReportFailure("Backup failed: " + reason + ". " + DescribeFileLeft() + "\n" + unit.GetDisplayName() + "\n"
                           + GetFilePath().generic_string());
    }
    return written;
}

bool CBackup::PrintLines(const std::string& firmware, TiXmlElement* settings, TiXmlElement* actions,
                         std::vector<std::string>& lines)
{
    TiXmlDocument document;
    TiXmlElement* root = new TiXmlElement(Format::kRoot);
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    document.LinkEndChild(root);
    root->SetAttribute(Format::kDevice, Format::kDeviceName);
    root->SetAttribute(Format::kFirmware, firmware);
    root->LinkEndChild(settings);
    root->LinkEndChild(actions);
    root->LinkEndChild(new TiXmlElement(Format::kScenes));
    CBackupText::EncodeTree(&document);
    return ::PrintLines(document, lines);
}

bool CBackup::Write(CVind& unit, std::string& reason)
{
    const std::string name = "Backup of unit " + unit.GetIpAddress().ToString();
    const fs::path path = GetFilePath();
    if (path.empty())
    {
        Log(name + " not written: there is no data folder");
        reason = "there is no data folder";
        return false;
    }
    try
    {
        TiXmlElement* settings = new TiXmlElement(Format::kSettings);
        TiXmlElement* actions = new TiXmlElement(Format::kActions);
        std::string firmware;
        {
            // The transport thread changes the values and the lists read here.
            CLock lock(unit.GetLock());
            firmware = unit.GetVersion().ToShortString();
            WriteSettings(settings, unit);
            WriteActionLists(actions, unit);
        }
        // The library's own saving does not check the file's close, so a full disk would
        // pass for a backup. The checked writer writes beside the old file, checks every
        // write, the sync and the close, and only then puts the new file in its place.
        std::vector<std::string> lines;
        if (!PrintLines(firmware, settings, actions, lines))
        {
            Log(name + " could not be written: the document could not be printed");
            reason = "the backup could not be made";
            return false;
        }
        if (!WriteLinesToFile(path.generic_string(), lines))
        {
            reason = WriteErrorText(errno);
            Log(name + " could not be written to \"" + path.generic_string() + "\": the previous file is kept");
            return false;
        }
        Log(name + " written to \"" + path.generic_string() + "\"");
        return true;
    }
    catch (const std::exception& failure)
    {
        Log(name + " failed: " + failure.what());
        reason = failure.what();
        return false;
    }
}

void CBackup::WriteSettings(TiXmlElement* settings, const CVind& unit)
{
    if (settings == nullptr)
    {
        return;
    }
    // In the description's order.
    AddTextElement(settings, Format::kIp, unit.GetIpAddress().ToString());
    AddTextElement(settings, Format::kSubnet, unit.GetSubnetMask().ToString());
    AddTextElement(settings, Format::kMac, unit.GetMacAddress().ToString());
    AddTextElement(settings, Format::kPcbSerial, Number(unit.GetPcbSerial()));
    AddTextElement(settings, Format::kLabel, unit.GetLabel());
    AddTextElement(settings, Format::kMemories, Number(unit.GetMemories()));
    AddTextElement(settings, Format::kDuplicate, unit.GetDuplicate() ? "true" : "false");
}

void CBackup::WriteActionLists(TiXmlElement* actions, const CVind& unit)
{
    if (actions == nullptr)
    {
        return;
    }
    for (unsigned i = 0; i < unit.GetActionListCount(); ++i)
    {
        TiXmlElement* element = new TiXmlElement(Format::kActionList);
        unit.GetActionList(i)->WriteXml(element);
        actions->LinkEndChild(element);
    }
}
