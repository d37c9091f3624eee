// Backup of a unit's settings and action lists to an XML file, and their restore as set commands.
#include "engine/Backup.h"

#include "engine/Action.h"
#include "engine/ActionList.h"
#include "engine/BackupText.h"
#include "engine/LabelItem.h"
#include "engine/ReplyText.h"
#include "engine/Task.h"
#include "engine/Vind.h"
#include "platform/ProcessCheck.h"
#include "shared/foundation/FileHelpers.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Lock.h"
#include "shared/foundation/Logger.h"
#include "shared/foundation/Util.h"
#include "shared/foundation/XmlInput.h"
#include "shared/values/Macro.h"
#include "shared/values/Message.h"

#include <boost/filesystem/operations.hpp>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <memory>
#include <regex>
#include <strings.h>
#include <system_error>
#include <unistd.h>

namespace fs = boost::filesystem;

const char* const CBackup::kFolderName = "Backups";
const char* const CBackup::kFileName = "backup.xml";
const char* const CBackup::kDeviceName = "Kalvind";

namespace
{
const char* const kSender = "Backup";
// Most bytes of a value from the file that a refusal quotes.
constexpr std::size_t kShownValueBytes = 16;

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

// A command of numbers and a text; one that would be longer than the limit is cut there.
std::string Formatted(const std::string& head, const std::string& text)
{
    std::string command = head + text;
    if (command.size() > CBackup::kMaxFormattedCommandLength)
    {
        Log("Restore: a command of " + std::to_string(command.size()) + " characters is cut to "
            + std::to_string(CBackup::kMaxFormattedCommandLength) + ": " + command.substr(0, 10) + "...");
        command.resize(CBackup::kMaxFormattedCommandLength);
    }
    return command;
}

// "%u %u" of L and A, with the word in front and a blank after.
std::string Head(const char* word, unsigned list, unsigned action)
{
    return word + Number(list) + " " + Number(action) + " ";
}

std::string Head(const char* word, unsigned list, unsigned action, unsigned task)
{
    return word + Number(list) + " " + Number(action) + " " + Number(task) + " ";
}

// The element's first child when it is text; empty otherwise.
std::string ElementText(const TiXmlElement* element)
{
    const TiXmlNode* child = element->FirstChild();
    const TiXmlText* text = child != nullptr ? child->ToText() : nullptr;
    return text != nullptr ? text->ValueStr() : std::string();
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

// A number of bytes in megabytes, rounded up, for the operator.
std::string Megabytes(std::uintmax_t bytes)
{
    return std::to_string((bytes + 999999) / 1000000) + " MB";
}

// Counts the start tags in the text from `position` on, up to a tag that may still be cut by the
// end of what was read so far; returns where the counting stopped.
std::size_t CountStartTags(const std::string& text, std::size_t position, bool atEnd, std::size_t& tags)
{
    while ((position = text.find('<', position)) != std::string::npos)
    {
        if (position + 1 >= text.size())
        {
            return atEnd ? text.size() : position;
        }
        const unsigned char next = static_cast<unsigned char>(text[position + 1]);
        if (std::isalpha(next) || next == '_' || next == ':')
        {
            ++tags;
        }
        ++position;
    }
    return text.size();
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
    const bool printed = document.SaveFile(memory);
    const bool closed = std::fclose(memory) == 0;
    const std::string text = buffer != nullptr ? std::string(buffer, size) : std::string();
    std::free(buffer);
    if (!printed || !closed)
    {
        return false;
    }
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
        {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

// Numbers as a unit gives them: digits, for a signed value a minus in front, for a fraction a
// point and digits after it. Nothing is a number too: a value the unit never gave stays empty.
bool IsNumberText(const std::string& text, bool signedOrFraction)
{
    std::size_t pos = signedOrFraction && !text.empty() && text[0] == '-' ? 1 : 0;
    const auto digits = [&]() {
        const std::size_t start = pos;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))
        {
            ++pos;
        }
        return pos > start;
    };
    if (text.empty())
    {
        return true;
    }
    if (!digits())
    {
        return false;
    }
    if (signedOrFraction && pos < text.size() && text[pos] == '.')
    {
        ++pos;
        if (!digits())
        {
            return false;
        }
    }
    return pos == text.size();
}

// The first of the element's attributes that holds no number, as "name \"value\" is not a
// number"; empty when every one present does.
std::string FirstNonNumber(const TiXmlElement& element, std::initializer_list<const char*> names)
{
    for (const char* name : names)
    {
        const std::string* value = element.Attribute(std::string(name));
        if (value != nullptr && !IsNumberText(*value, true))
        {
            return std::string(name) + " \"" + Util::CutEnd(*value, kShownValueBytes) + "\" is not a number";
        }
    }
    return std::string();
}

// What in the "actions" elements holds no number where the unit gives one, with its place after
// it (counted from 1, the lists across every "actions" element as the restore numbers them): the
// reason comes first, as a long line is cut at its end.
std::string FindNonNumberInLists(const TiXmlElement& root)
{
    unsigned list = 0;
    for (const TiXmlElement* actions = root.FirstChildElement("actions"); actions != nullptr;
         actions = actions->NextSiblingElement("actions"))
    {
        for (const TiXmlElement* actionList = actions->FirstChildElement("actionlist"); actionList != nullptr;
             actionList = actionList->NextSiblingElement("actionlist"))
        {
            const std::string inList = " (list " + Number(++list);
            unsigned action = 0;
            for (const TiXmlElement* element = actionList->FirstChildElement("action"); element != nullptr;
                 element = element->NextSiblingElement("action"))
            {
                const std::string inAction = inList + ", action " + Number(++action);
                std::string found = FirstNonNumber(*element, {"type"});
                if (!found.empty())
                {
                    return found + inAction + ")";
                }
                for (const TiXmlElement* trigger = element->FirstChildElement("trigger"); trigger != nullptr;
                     trigger = trigger->NextSiblingElement("trigger"))
                {
                    if (!(found = FirstNonNumber(*trigger, {"type", "value", "flank"})).empty())
                    {
                        return "trigger " + found + inAction + ")";
                    }
                }
                unsigned task = 0;
                for (const TiXmlElement* tasks = element->FirstChildElement("tasks"); tasks != nullptr;
                     tasks = tasks->NextSiblingElement("tasks"))
                {
                    for (const TiXmlElement* item = tasks->FirstChildElement("task"); item != nullptr;
                         item = item->NextSiblingElement("task"))
                    {
                        ++task;
                        found = FirstNonNumber(*item, {"type", "feature", "function", "paramter0", "paramter1"});
                        if (!found.empty())
                        {
                            return found + inAction + ", task " + Number(task) + ")";
                        }
                    }
                }
            }
        }
    }
    return std::string();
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

bool CBackup::Save(CVind& unit)
{
    std::string reason;
    const bool written = Write(unit, reason);
    if (!written)
    {
        unit.ReportFailure("Backup failed: " + reason + "\n" + GetFilePath().generic_string());
    }
    return written;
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
        TiXmlDocument document;
        TiXmlElement* root = new TiXmlElement("backup");
        TiXmlElement* settings = new TiXmlElement("settings");
        TiXmlElement* actions = new TiXmlElement("actions");
        TiXmlElement* scenes = new TiXmlElement("scenes");
        {
            // The transport thread changes the values and the lists read here.
            CLock lock(unit.GetLock());
            root->SetAttribute("device", unit.GetTypeName());
            root->SetAttribute("version_firmware", unit.GetVersion().ToShortString());
            WriteSettings(settings, unit);
            WriteActionLists(actions, unit);
        }
        root->LinkEndChild(settings);
        root->LinkEndChild(actions);
        root->LinkEndChild(scenes);
        document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
        document.LinkEndChild(root);
        CBackupText::EncodeTree(&document);

        // The library's own saving does not check the file's close, so a full disk would
        // pass for a backup. The checked writer writes beside the old file, checks every
        // write, the sync and the close, and only then puts the new file in its place.
        std::vector<std::string> lines;
        if (!PrintLines(document, lines))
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

std::size_t CBackup::Restore(CVind* unit)
{
    if (unit == nullptr)
    {
        Log("Restore: there is no unit");
        return 0;
    }
    const std::string name = "Restore of unit " + unit->GetIpAddress().ToString() + " from \""
                             + GetFilePath().generic_string() + "\"";
    std::vector<std::string> commands;
    std::string error;
    if (!ReadCommands(commands, error))
    {
        Log(name + " failed, nothing sent: " + error);
        unit->ReportFailure("Restore refused: " + error + "\n" + GetFilePath().generic_string());
        return 0;
    }
    const std::size_t count = commands.size();
    std::string busy;
    if (!unit->StartRestore(std::move(commands), busy))
    {
        Log(name + " failed, nothing sent: " + busy);
        unit->ReportFailure("Restore refused: " + busy + "\n" + unit->GetDisplayName());
        return 0;
    }
    Log(name + ": " + std::to_string(count) + " commands queued");
    return count;
}

bool CBackup::ReadCommands(std::vector<std::string>& commands, std::string& error) const
{
    commands.clear();
    const fs::path path = GetFilePath();
    if (path.empty())
    {
        error = "there is no data folder";
        return false;
    }
    boost::system::error_code status;
    if (!fs::exists(path, status))
    {
        error = "there is no backup file";
        return false;
    }
    // A file larger than any backup is not read at all.
    const std::uintmax_t size = fs::file_size(path, status);
    if (!status && size > kMaxFileBytes)
    {
        error = "the file is " + Megabytes(size) + ", larger than any backup (" + Megabytes(kMaxFileBytes) + ")";
        return false;
    }
    // Read whole and parsed from memory: the library's file loading would turn the carriage
    // returns of CDATA sections into line feeds.
    std::FILE* file = std::fopen(path.generic_string().c_str(), "rb");
    if (file == nullptr)
    {
        error = std::string("the file cannot be opened: ") + std::system_category().message(errno);
        return false;
    }
    std::string data;
    char buffer[65536];
    std::size_t count = 0;
    std::size_t counted = 0;
    std::size_t tags = 0;
    // The elements are counted as the file comes in: one with far more than a backup can hold
    // is refused before much of it is in memory.
    while (tags <= kMaxElements && data.size() <= kMaxFileBytes
           && (count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
    {
        data.append(buffer, count);
        counted = CountStartTags(data, counted, false, tags);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    counted = CountStartTags(data, counted, true, tags);
    if (failed)
    {
        error = "the file cannot be read";
        return false;
    }
    if (tags > kMaxElements || data.size() > kMaxFileBytes)
    {
        error = "the file holds more elements than any backup (" + std::to_string(kMaxElements) + ")";
        return false;
    }

    // The parser recurses for every level of nesting: a deep file is refused before it can
    // overflow the stack.
    std::size_t depth = 0;
    std::string problem;
    if (!MeasureXmlNesting(data, depth, problem))
    {
        error = "the file is not XML: " + problem;
        return false;
    }
    if (depth > kMaxNestingDepth)
    {
        error = "the file nests its elements " + std::to_string(depth) + " deep, more than "
                + std::to_string(kMaxNestingDepth);
        return false;
    }
    TiXmlDocument document;
    ParseXmlInput(document, data, TIXML_DEFAULT_ENCODING);
    std::string().swap(data);
    if (document.Error())
    {
        error = std::string("the file is not XML: ") + document.ErrorDesc() + " (line "
                + std::to_string(document.ErrorRow()) + ")";
        return false;
    }
    CBackupText::DecodeTree(&document);
    return GetCommands(document, commands, &error);
}

bool CBackup::GetCommands(const TiXmlDocument& document, std::vector<std::string>& commands, std::string* error)
{
    commands.clear();
    const TiXmlElement* root = document.FirstChildElement("backup");
    if (root == nullptr)
    {
        if (error != nullptr)
        {
            *error = "the file has no \"backup\" element";
        }
        return false;
    }
    if (!CheckAsWritten(*root, error))
    {
        return false;
    }
    commands.push_back("samcl");
    // The lists are numbered across every "actions" element, as the unit creates them.
    unsigned nextList = 0;
    CItemCount count;
    for (const TiXmlElement* child = root->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        if (child->ValueStr() == "settings")
        {
            RestoreSettings(child, commands);
        }
        else if (child->ValueStr() == "actions")
        {
            nextList = RestoreActionLists(child, commands, nextList, &count);
        }
    }
    // A restore that the unit could not hold, or whose lists could not be read back, would
    // leave it with part of them: nothing is sent.
    std::string beyond;
    if (nextList > kMaxCount || count.largest > kMaxCount)
    {
        beyond = "the backup holds more than " + std::to_string(kMaxCount)
                 + " lists, actions of a list or tasks of an action";
    }
    else if (count.items > kMaxItems)
    {
        beyond = "the backup holds " + std::to_string(count.items) + " lists, actions and tasks, more than "
                 + std::to_string(kMaxItems);
    }
    if (!beyond.empty())
    {
        commands.clear();
        if (error != nullptr)
        {
            *error = beyond;
        }
        return false;
    }
    return true;
}

bool CBackup::CheckAsWritten(const TiXmlElement& root, std::string* error)
{
    const std::string* device = root.Attribute(std::string("device"));
    std::string problem;
    if (root.FirstChildElement() == nullptr)
    {
        problem = "the file's backup is empty";
    }
    else if (device == nullptr)
    {
        problem = "the file does not name the kind of unit it is of";
    }
    else if (*device != kDeviceName)
    {
        problem = "the file is the backup of another kind of unit (\"" + Util::CutEnd(*device, kShownValueBytes) + "\")";
    }
    else if (root.FirstChildElement("settings") == nullptr)
    {
        problem = "the file has no \"settings\" element";
    }
    else if (root.FirstChildElement("actions") == nullptr)
    {
        problem = "the file has no \"actions\" element";
    }
    for (const TiXmlElement* settings = root.FirstChildElement("settings"); problem.empty() && settings != nullptr;
         settings = settings->NextSiblingElement("settings"))
    {
        for (const TiXmlElement* memories = settings->FirstChildElement("memories"); memories != nullptr;
             memories = memories->NextSiblingElement("memories"))
        {
            if (!IsNumberText(ElementText(memories), false))
            {
                problem = "memories \"" + Util::CutEnd(ElementText(memories), kShownValueBytes) + "\" is not a number";
                break;
            }
        }
    }
    if (problem.empty())
    {
        problem = FindNonNumberInLists(root);
    }
    if (!problem.empty() && error != nullptr)
    {
        *error = problem;
    }
    return problem.empty();
}

void CBackup::RestoreSettings(const TiXmlElement* settings, std::vector<std::string>& commands)
{
    if (settings == nullptr)
    {
        return;
    }
    for (const TiXmlElement* child = settings->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        const std::string text = ElementText(child);
        if (child->ValueStr() == "label")
        {
            commands.push_back("slabl" + text);
        }
        else if (child->ValueStr() == "duplicate")
        {
            commands.push_back(strcasecmp(text.c_str(), "true") == 0 ? "ssedu1" : "ssedu0");
        }
        else if (child->ValueStr() == "memories")
        {
            std::uint32_t memories = 0;
            if (ReadUnsigned(text, memories))
            {
                commands.push_back("sseme" + Number(memories));
            }
        }
    }
}

unsigned CBackup::RestoreActionLists(const TiXmlElement* actions, std::vector<std::string>& commands,
                                     unsigned firstList, CItemCount* count)
{
    CItemCount ignored;
    CItemCount& counted = count != nullptr ? *count : ignored;
    if (actions == nullptr)
    {
        return firstList;
    }
    unsigned listIndex = firstList;
    for (const TiXmlElement* element = actions->FirstChildElement("actionlist"); element != nullptr;
         element = element->NextSiblingElement("actionlist"), ++listIndex)
    {
        // A fresh list for every element: a missing "source" or "enabled" means the defaults,
        // never the values of the list before.
        CActionList list(nullptr);
        list.ReadXml(element);
        const bool touchPanel = list.IsTouchPanel();
        const unsigned l = listIndex;
        counted.items += 1 + list.GetActionCount();
        counted.largest = std::max<std::uint32_t>(counted.largest, list.GetActionCount());

        commands.push_back("samad" + list.GetSource());
        if (!list.GetEnabled())
        {
            commands.push_back("salen" + Number(l) + " 0");
        }
        for (unsigned a = 0; a < list.GetActionCount(); ++a)
        {
            const CAction* action = list.GetAction(a);
            counted.items += action->GetTaskCount();
            counted.largest = std::max<std::uint32_t>(counted.largest, action->GetTaskCount());
            commands.push_back("salad" + Number(l));
            commands.push_back(Formatted(Head("sacla", l, a), action->GetLabel()));
            if (!touchPanel)
            {
                commands.push_back(Formatted(Head("sactt", l, a), action->GetTriggerType()));
                commands.push_back(Formatted(Head("sactv", l, a), action->GetTriggerValue()));
                commands.push_back(Formatted(Head("sactf", l, a), action->GetTriggerFlank()));
            }
            else
            {
                commands.push_back(Formatted(Head("sacty", l, a), action->GetType()));
                commands.push_back(Formatted(Head("saccl", l, a), action->GetColour().ToString()));
            }
            for (unsigned t = 0; t < action->GetTaskCount(); ++t)
            {
                const CTask* task = action->GetTask(t);
                commands.push_back(Formatted(Head("sacad", l, a), task->GetType()));
                commands.push_back(Formatted(Head("satfe", l, a, t), task->GetFeature()));
                commands.push_back(Formatted(Head("satfu", l, a, t), task->GetFunction()));
                commands.push_back(Formatted(Head("satp0", l, a, t), task->GetParameter0()));
                commands.push_back(Formatted(Head("satp1", l, a, t), task->GetParameter1()));
            }
        }
    }
    return listIndex;
}

void CBackup::RestoreScenes(const TiXmlElement* scenes, std::vector<std::string>& commands)
{
    if (scenes == nullptr)
    {
        return;
    }
    unsigned sceneIndex = 0;
    for (const TiXmlElement* element = scenes->FirstChildElement("scene"); element != nullptr;
         element = element->NextSiblingElement("scene"), ++sceneIndex)
    {
        // A scene without a label sends an empty one, not the label of the scene before.
        CLabelItem scene(nullptr);
        scene.ReadLabel(element);
        commands.push_back(Formatted("sscla" + Number(sceneIndex) + " ", scene.GetLabel()));
    }
}

void CBackup::WriteSettings(TiXmlElement* settings, const CVind& unit)
{
    if (settings == nullptr)
    {
        return;
    }
    AddTextElement(settings, "ip", unit.GetIpAddress().ToString());
    AddTextElement(settings, "subnet", unit.GetSubnetMask().ToString());
    AddTextElement(settings, "mac", unit.GetMacAddress().ToString());
    AddTextElement(settings, "pcb_serial", Number(unit.GetPcbSerial()));
    AddTextElement(settings, "label", unit.GetLabel());
    AddTextElement(settings, "memories", Number(unit.GetMemories()));
    AddTextElement(settings, "duplicate", unit.GetDuplicate() ? "true" : "false");
}

void CBackup::WriteActionLists(TiXmlElement* actions, const CVind& unit)
{
    if (actions == nullptr)
    {
        return;
    }
    for (unsigned i = 0; i < unit.GetActionListCount(); ++i)
    {
        TiXmlElement* element = new TiXmlElement("actionlist");
        unit.GetActionList(i)->WriteXml(element);
        actions->LinkEndChild(element);
    }
}
