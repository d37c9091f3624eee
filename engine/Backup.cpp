// Backup of a unit's settings and action lists to an XML file, and their restore as set commands.
#include "engine/Backup.h"

#include "engine/Action.h"
#include "engine/ActionList.h"
#include "engine/BackupText.h"
#include "engine/LabelItem.h"
#include "engine/ReplyText.h"
#include "engine/Task.h"
#include "engine/UnitImage.h"
#include "engine/Vind.h"
#include "platform/ProcessCheck.h"
#include "platform/RegularFile.h"
#include "shared/foundation/FileHelpers.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Lock.h"
#include "shared/foundation/Logger.h"
#include "shared/foundation/Util.h"
#include "shared/foundation/XmlInput.h"
#include "shared/values/Macro.h"
#include "shared/values/Message.h"

#include "shared/values/SHA1.h"

#include <boost/filesystem/operations.hpp>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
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

// A command of numbers and a text, whole: the restore's work cuts it to what a command carries.
std::string Formatted(const std::string& head, const std::string& text)
{
    return head + text;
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

// A line number of the text for the operator: the line `position` stands on, counted from 1.
std::size_t LineAt(const std::string& text, std::size_t position)
{
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(
                                                       std::min(position, text.size())), '\n'));
}

std::string AtLine(const std::string& text, std::size_t position)
{
    return " (line " + Util::GroupThousands(LineAt(text, position)) + ")";
}

// A piece of the file quoted in a refusal: its bytes up to the bound, non-printing ones as "?".
std::string Quoted(const std::string& text)
{
    std::string shown = Util::CutEnd(Util::ReplaceInvalidUtf8(text), kShownValueBytes);
    for (char& c : shown)
    {
        if (static_cast<unsigned char>(c) < 0x20)
        {
            c = '?';
        }
    }
    return "\"" + shown + "\"";
}

// A reference as the writer makes it: one of the five named ones, or a control character
// other than the zero byte in hexadecimal ("&#x01;"). `length` is the bytes it takes.
bool IsWrittenReference(const std::string& text, std::size_t at, std::size_t& length)
{
    static const char* const kNamed[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
    for (const char* named : kNamed)
    {
        const std::size_t size = std::strlen(named);
        if (text.compare(at, size, named) == 0)
        {
            length = size;
            return true;
        }
    }
    // "&#x" and one or two hexadecimal digits, then ";".
    if (text.compare(at, 3, "&#x") != 0)
    {
        return false;
    }
    unsigned value = 0;
    std::size_t pos = at + 3;
    for (; pos < text.size() && pos < at + 5 && std::isxdigit(static_cast<unsigned char>(text[pos])); ++pos)
    {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[pos])));
        value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    if (pos == at + 3 || pos >= text.size() || text[pos] != ';')
    {
        return false;
    }
    length = pos + 1 - at;
    return value > 0 && value < 0x20;
}

// Steps over one character of text or of an attribute value at `at`: a reference the writer
// makes, a well-formed UTF-8 character, or a byte that is neither zero nor a control character
// other than blanks and line ends. False with the reason otherwise.
bool StepCharacter(const std::string& text, std::size_t& at, std::string& problem)
{
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c == '&')
    {
        std::size_t length = 0;
        if (!IsWrittenReference(text, at, length))
        {
            // Quoted up to its ";", or up to where it ends without one.
            std::size_t end = text.find_first_of(";<>\"' \n", at + 1);
            end = end == std::string::npos ? text.size() : end + (text[end] == ';' ? 1 : 0);
            problem = "the file holds " + Quoted(text.substr(at, end - at)) + ", a reference a backup never holds"
                      + AtLine(text, at);
            return false;
        }
        at += length;
        return true;
    }
    if (c == 0)
    {
        problem = "the file holds a zero byte, which a backup never does" + AtLine(text, at);
        return false;
    }
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
    {
        problem = "the file holds a control character unescaped, which a backup never does" + AtLine(text, at);
        return false;
    }
    if (c < 0x80)
    {
        ++at;
        return true;
    }
    std::uint32_t codePoint = 0;
    const std::size_t length = Util::ReadUtf8Character(text, at, codePoint);
    if (length == 0)
    {
        problem = "the file holds bytes that are not UTF-8 text, which a backup never does" + AtLine(text, at);
        return false;
    }
    at += length;
    return true;
}

std::string TextTooLong(const std::string& text, std::size_t at)
{
    return "the file holds a text longer than any value a unit gives (" + Util::GroupThousands(CBackup::kMaxTextBytes)
           + " bytes)" + AtLine(text, at);
}

// A start tag from its '<' to its '>': the name, then quoted attributes, at most the bound of them.
bool ScanStartTag(const std::string& text, std::size_t& at, std::string& problem)
{
    const std::size_t tag = at;
    ++at;
    while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])) && text[at] != '>'
           && text[at] != '/')
    {
        ++at;
    }
    std::size_t attributes = 0;
    for (;;)
    {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        {
            ++at;
        }
        if (at >= text.size())
        {
            problem = "the file ends inside a tag" + AtLine(text, tag);
            return false;
        }
        if (text[at] == '>')
        {
            ++at;
            return true;
        }
        if (text[at] == '/' && at + 1 < text.size() && text[at + 1] == '>')
        {
            at += 2;
            return true;
        }
        const std::size_t name = at;
        while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])) && text[at] != '='
               && text[at] != '>' && text[at] != '/')
        {
            ++at;
        }
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        {
            ++at;
        }
        if (at == name || at >= text.size() || text[at] != '=')
        {
            problem = "the file holds an attribute without a value" + AtLine(text, name);
            return false;
        }
        ++at;
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        {
            ++at;
        }
        if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
        {
            problem = "the file holds an attribute value without quotes" + AtLine(text, name);
            return false;
        }
        if (++attributes > CBackup::kMaxAttributes)
        {
            problem = "the file holds an element with more attributes than any backup's ("
                      + std::to_string(CBackup::kMaxAttributes) + ")" + AtLine(text, tag);
            return false;
        }
        const char quote = text[at++];
        const std::size_t value = at;
        while (at < text.size() && text[at] != quote)
        {
            if (text[at] == '<')
            {
                problem = "the file holds a \"<\" inside an attribute value" + AtLine(text, at);
                return false;
            }
            if (!StepCharacter(text, at, problem))
            {
                return false;
            }
            if (at - value > CBackup::kMaxWrittenTextBytes)
            {
                problem = TextTooLong(text, value);
                return false;
            }
        }
        if (at >= text.size())
        {
            problem = "the file ends inside an attribute value" + AtLine(text, value);
            return false;
        }
        ++at;
    }
}

// The markup at `at` that is not a tag: a declaration, a comment or a CDATA section, stepped
// over (the CDATA's bytes counted into `run`); a document type and anything else is refused.
bool ScanOtherMarkup(const std::string& text, std::size_t& at, std::size_t& run, std::string& problem)
{
    const auto startsWith = [&](const char* prefix) { return text.compare(at, std::strlen(prefix), prefix) == 0; };
    const auto skipTo = [&](const char* end, const char* what) {
        const std::size_t found = text.find(end, at);
        if (found == std::string::npos)
        {
            problem = std::string("the file ends inside ") + what + AtLine(text, at);
            return false;
        }
        at = found + std::strlen(end);
        return true;
    };
    if (startsWith("<?"))
    {
        return skipTo("?>", "a declaration");
    }
    if (startsWith("<!--"))
    {
        return skipTo("-->", "a comment");
    }
    if (startsWith("<![CDATA["))
    {
        const std::size_t start = at;
        at += 9;
        while (at < text.size() && text.compare(at, 3, "]]>") != 0)
        {
            // Markup inside a CDATA section is text: only its bytes are checked. The writer puts a
            // text of white space only in a CDATA section, the vertical tab and form feed too.
            if (text[at] == '&' || text[at] == '<' || text[at] == '>' || text[at] == '\v' || text[at] == '\f')
            {
                ++at;
            }
            else if (!StepCharacter(text, at, problem))
            {
                return false;
            }
            if (run + (at - start) > CBackup::kMaxWrittenTextBytes)
            {
                problem = TextTooLong(text, start);
                return false;
            }
        }
        run += at - start;
        return skipTo("]]>", "a CDATA section");
    }
    if (startsWith("<!DOCTYPE"))
    {
        problem = "the file declares a document type (\"<!DOCTYPE\"), which a backup never does" + AtLine(text, at);
        return false;
    }
    problem = "the file holds " + Quoted(text.substr(at, 12)) + ", markup a backup never holds" + AtLine(text, at);
    return false;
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

// Where in the lists an element stands, for a refusal: " (list 1, action 2, task 3)".
struct CPlace
{
    unsigned list = 0;
    unsigned action = 0;
    unsigned task = 0;

    std::string Text() const
    {
        if (list == 0)
        {
            return std::string();
        }
        std::string text = " (list " + Number(list);
        if (action != 0)
        {
            text += ", action " + Number(action);
        }
        if (task != 0)
        {
            text += ", task " + Number(task);
        }
        return text + ")";
    }
};

bool IsBlankText(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

bool Named(const char* name, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return std::strcmp(n, name) == 0; });
}

// Checks one element as the writer makes it: only the given attributes, each value at most a
// reply's value long; only the given child elements, each at most once unless `repeated`; text
// only when `holdsText` (then nothing else inside), white space between elements otherwise.
// Comments pass. Returns the reason when it is not so, empty when it is.
std::string CheckElement(const TiXmlElement& element, std::initializer_list<const char*> attributes,
                         std::initializer_list<const char*> children, bool repeated, bool holdsText,
                         const CPlace& place)
{
    const std::string name = "\"" + element.ValueStr() + "\"";
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next())
    {
        if (!Named(attribute->Name(), attributes))
        {
            return "the file's " + name + " has an attribute " + Quoted(attribute->NameTStr())
                   + " that a backup never has" + place.Text();
        }
        if (attribute->ValueStr().size() > CBackup::kMaxTextBytes)
        {
            return "the " + std::string(attribute->Name()) + " of " + name + " is "
                   + Util::GroupThousands(attribute->ValueStr().size()) + " bytes long, longer than any value a unit gives ("
                   + Util::GroupThousands(CBackup::kMaxTextBytes) + ")" + place.Text();
        }
    }
    std::vector<std::string> seen;
    std::size_t texts = 0;
    for (const TiXmlNode* child = element.FirstChild(); child != nullptr; child = child->NextSibling())
    {
        if (const TiXmlElement* inner = child->ToElement())
        {
            if (holdsText || !Named(inner->Value(), children))
            {
                return "the file's " + name + " holds an element " + Quoted(inner->ValueStr())
                       + " that a backup never holds there" + place.Text();
            }
            if (!repeated && std::find(seen.begin(), seen.end(), inner->ValueStr()) != seen.end())
            {
                return "the file's " + name + " holds " + Quoted(inner->ValueStr()) + " twice" + place.Text();
            }
            seen.push_back(inner->ValueStr());
        }
        else if (const TiXmlText* text = child->ToText())
        {
            if (holdsText)
            {
                if (++texts > 1)
                {
                    return "the file's " + name + " holds its text in pieces" + place.Text();
                }
                if (text->ValueStr().size() > CBackup::kMaxTextBytes)
                {
                    return "the " + element.ValueStr() + " is " + Util::GroupThousands(text->ValueStr().size())
                           + " bytes long, longer than any value a unit gives ("
                           + Util::GroupThousands(CBackup::kMaxTextBytes) + ")";
                }
            }
            else if (!IsBlankText(text->ValueStr()))
            {
                return "the file's " + name + " holds text where a backup holds none" + place.Text();
            }
        }
        else if (child->ToComment() == nullptr)
        {
            return "the file's " + name + " holds markup a backup never holds" + place.Text();
        }
    }
    return std::string();
}

// "memories" as "%u" reads it, empty when a unit could have given it: a number with a sign, or
// one that does not fit 32 bits, could not have come from a unit.
std::string CheckMemories(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
    {
        ++at;
    }
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
    {
        return "memories " + Quoted(text) + " has a sign, which a unit's memories never have";
    }
    std::uint64_t value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
    {
        value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
        if (value > 0xFFFFFFFFull)
        {
            return "memories " + Quoted(text) + " is more than a unit holds (4,294,967,295)";
        }
    }
    return std::string();
}

// The lists of an "actions" element as the writer makes them.
std::string CheckLists(const TiXmlElement& actions)
{
    CPlace place;
    std::string problem = CheckElement(actions, {}, {"actionlist"}, true, false, place);
    for (const TiXmlElement* list = actions.FirstChildElement(); problem.empty() && list != nullptr;
         list = list->NextSiblingElement())
    {
        ++place.list;
        place.action = 0;
        problem = CheckElement(*list, {"enabled", "source"}, {"action"}, true, false, place);
        for (const TiXmlElement* action = list->FirstChildElement(); problem.empty() && action != nullptr;
             action = action->NextSiblingElement())
        {
            ++place.action;
            place.task = 0;
            problem = CheckElement(*action, {"label", "type", "colour"}, {"trigger", "tasks"}, false, false, place);
            const TiXmlElement* trigger = action->FirstChildElement("trigger");
            if (problem.empty() && trigger != nullptr)
            {
                problem = CheckElement(*trigger, {"type", "value", "flank"}, {}, false, false, place);
            }
            const TiXmlElement* tasks = action->FirstChildElement("tasks");
            if (problem.empty() && tasks != nullptr)
            {
                problem = CheckElement(*tasks, {}, {"task"}, true, false, place);
            }
            for (const TiXmlElement* task = tasks != nullptr ? tasks->FirstChildElement() : nullptr;
                 problem.empty() && task != nullptr; task = task->NextSiblingElement())
            {
                ++place.task;
                problem = CheckElement(*task, {"type", "feature", "function", "paramter0", "paramter1"}, {}, false,
                                       false, place);
            }
        }
    }
    return problem;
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
    TiXmlElement* root = new TiXmlElement("backup");
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    document.LinkEndChild(root);
    root->SetAttribute("device", kDeviceName);
    root->SetAttribute("version_firmware", firmware);
    root->LinkEndChild(settings);
    root->LinkEndChild(actions);
    root->LinkEndChild(new TiXmlElement("scenes"));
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
        TiXmlElement* settings = new TiXmlElement("settings");
        TiXmlElement* actions = new TiXmlElement("actions");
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

namespace
{
std::string RestoreName(const CVind& unit)
{
    return "Restore of unit " + unit.GetIpAddress().ToString() + " from \"" + CBackup::FilePath().generic_string()
           + "\"";
}

// A refusal as the operator sees it: the reason, the unit, and the file when there is one.
void ReportRefusal(CVind& unit, const std::string& reason, bool namesFile)
{
    const std::string path = CBackup::FilePath().generic_string();
    unit.ReportFailure("Restore refused: " + reason + "\n" + unit.GetDisplayName()
                       + (namesFile && !path.empty() ? "\n" + path : std::string()));
}
}

std::size_t CBackup::StartRestore(CVind& unit, CRead read, const std::string& confirmed)
{
    const std::string name = RestoreName(unit);
    if (!read.error.empty())
    {
        Log(name + " failed, nothing sent: " + read.error);
        ReportRefusal(unit, read.error, true);
        return 0;
    }
    if (confirmed != read.summary.fingerprint)
    {
        const std::string reason = "the backup file was replaced after it was confirmed; it now holds "
                                   + read.summary.Describe();
        Log(name + " failed, nothing sent: " + reason);
        ReportRefusal(unit, reason, false);
        return 0;
    }
    const std::size_t count = read.commands.size();
    std::string busy;
    if (!unit.StartRestore(std::move(read.commands), busy))
    {
        Log(name + " failed, nothing sent: " + busy);
        ReportRefusal(unit, busy, false);
        return 0;
    }
    Log(name + ": " + std::to_string(count) + " commands queued");
    return count;
}

void CBackup::AnswerExamination(CVind& unit, const CMessage& request, const CRead& read)
{
    if (!read.error.empty())
    {
        Log(RestoreName(unit) + " refused: " + read.error);
        ReportRefusal(unit, read.error, true);
        return;
    }
    CMessage reply(request);
    reply.ClearArguments();
    reply.SetArgument1(read.summary.ToText());
    CMacro macro;
    macro.Add(reply);
    unit.PostReply(macro);
}

bool CBackup::ReadCommands(std::vector<std::string>& commands, std::string& error) const
{
    CRead read;
    const bool readWhole = ReadFile(GetFilePath(), read);
    commands = std::move(read.commands);
    error = read.error;
    return readWhole;
}

namespace
{
// What stands at the file's place when it is no regular file, in the operator's words; empty
// for a regular file.
std::string NotAFile(mode_t mode)
{
    if (S_ISREG(mode))
    {
        return std::string();
    }
    if (S_ISDIR(mode))
    {
        return "a folder stands where the backup file should be";
    }
    if (S_ISFIFO(mode))
    {
        return "a pipe (FIFO) stands where the backup file should be";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode))
    {
        return "a device stands where the backup file should be";
    }
    if (S_ISSOCK(mode))
    {
        return "a socket stands where the backup file should be";
    }
    return "something other than a file stands where the backup file should be";
}

std::string MissingFileText(int error)
{
    switch (error)
    {
    case ENOENT:
        return "there is no backup file";
    case ENOTDIR:
        return "a part of the folder's path is not a folder";
    case EACCES:
    case EPERM:
        return "reading the file is not allowed";
    case ELOOP:
        return "the file is a link that leads round in a circle";
    default:
        return "the file cannot be opened: " + ErrorText(error);
    }
}

std::string Fingerprint(std::uintmax_t size, const struct stat& info, SHA1& digest)
{
    std::uint32_t words[SHA1::kWordCount] = {};
    digest.Result(words);
    char hex[SHA1::kWordCount * 8 + 1] = {};
    for (unsigned i = 0; i < SHA1::kWordCount; ++i)
    {
        std::snprintf(hex + 8 * i, 9, "%08x", static_cast<unsigned>(words[i]));
    }
    const std::int64_t nanoseconds =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return std::to_string(size) + " " + std::to_string(nanoseconds) + " " + hex;
}

std::string LocalTime(const struct stat& info)
{
    std::tm local{};
    const std::time_t seconds = info.st_mtim.tv_sec;
    char text[32] = {};
    if (localtime_r(&seconds, &local) == nullptr || std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local) == 0)
    {
        return "at an unknown time";
    }
    return text;
}

// Why the library could not parse the file, in the operator's words where they are known.
std::string ParseErrorText(const TiXmlDocument& document)
{
    const std::string line = document.ErrorRow() > 0 ? " (line " + std::to_string(document.ErrorRow()) + ")" : "";
    switch (document.ErrorId())
    {
    case TiXmlBase::TIXML_ERROR_READING_ELEMENT_VALUE:
    case TiXmlBase::TIXML_ERROR_READING_END_TAG:
        return "the file is not whole XML: an element is not closed, or closed by another's end tag" + line;
    case TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY:
        return "the file holds no XML element";
    default:
        return std::string("the file is not XML: ") + document.ErrorDesc() + line;
    }
}

class CFileCloser
{
public:
    explicit CFileCloser(int handle) : mHandle(handle) {}
    ~CFileCloser() { ::close(mHandle); }
    CFileCloser(const CFileCloser&) = delete;
    CFileCloser& operator=(const CFileCloser&) = delete;

private:
    int mHandle;
};
}

bool CBackup::ReadFile(const fs::path& path, CRead& read, const std::atomic<bool>* stop)
{
    read = CRead();
    const auto refuse = [&read](const std::string& reason) {
        read.commands.clear();
        read.error = reason;
        return false;
    };
    const auto stopped = [stop]() { return stop != nullptr && stop->load(); };
    const char* const kStopped = "the read was stopped";
    if (path.empty())
    {
        return refuse("there is no data folder");
    }
    // Nothing but a regular file is opened at all: no device or pipe.
    int handle = -1;
    struct stat info;
    int error = 0;
    switch (OpenRegularFile(path.string(), handle, info, error))
    {
    case REGULAR_OPENED:
        break;
    case REGULAR_NOT_FOUND:
        return refuse(MissingFileText(error));
    case REGULAR_NOT_STATED:
        return refuse("the file cannot be read: " + ErrorText(error));
    case REGULAR_NOT_A_FILE:
        return refuse(NotAFile(info.st_mode));
    case REGULAR_NOT_OPENED:
        return refuse(error == EACCES || error == EPERM ? MissingFileText(error)
                                                        : "the file cannot be opened: " + ErrorText(error));
    }
    CFileCloser closer(handle);
    const auto tooLarge = [&](std::uintmax_t size) {
        return refuse("the file is " + Megabytes(size) + ", larger than any backup (" + Megabytes(kMaxFileBytes) + ")");
    };
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileBytes)
    {
        return tooLarge(static_cast<std::uintmax_t>(info.st_size));
    }
    // Read whole and parsed from memory: the library's file loading would turn the carriage
    // returns of CDATA sections into line feeds.
    std::string data;
    data.reserve(static_cast<std::size_t>(info.st_size) + kXmlInputPadding);
    SHA1 digest;
    std::vector<char> buffer(1 << 16);
    for (;;)
    {
        if (stopped())
        {
            return refuse(kStopped);
        }
        const ssize_t count = ::read(handle, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
        {
            continue;
        }
        if (count < 0)
        {
            return refuse("the file cannot be read: " + ErrorText(errno));
        }
        if (count == 0)
        {
            break;
        }
        data.append(buffer.data(), static_cast<std::size_t>(count));
        digest.Input(buffer.data(), static_cast<std::size_t>(count));
        // A file that grows while it is read stops at the bound.
        if (data.size() > kMaxFileBytes)
        {
            return tooLarge(data.size());
        }
    }
    if (data.empty())
    {
        return refuse("the file is empty");
    }
    const std::uintmax_t size = data.size();
    std::string problem;
    if (!ScanText(data, problem))
    {
        return refuse(problem);
    }
    // The parser recurses for every level of nesting: a deep file is refused before it can
    // overflow the stack.
    std::size_t depth = 0;
    if (!MeasureXmlNesting(data, depth, problem))
    {
        return refuse("the file is not XML: " + problem);
    }
    if (depth > kMaxNestingDepth)
    {
        return refuse("the file nests its elements " + std::to_string(depth) + " deep, more than "
                      + std::to_string(kMaxNestingDepth));
    }
    if (stopped())
    {
        return refuse(kStopped);
    }
    TiXmlDocument document;
    {
        // Parsed in place: the scan has made sure that no zero byte stands inside.
        data.append(kXmlInputPadding, '\0');
        ParsePaddedXml(document, data.data(), TIXML_DEFAULT_ENCODING);
        std::string().swap(data);
    }
    if (document.Error())
    {
        return refuse(ParseErrorText(document));
    }
    if (stopped())
    {
        return refuse(kStopped);
    }
    CBackupText::DecodeTree(&document);
    if (!GetCommands(document, read.commands, &read.error, &read.summary))
    {
        return refuse(read.error);
    }
    read.summary.fingerprint = Fingerprint(size, info, digest);
    read.summary.writtenAt = LocalTime(info);
    return true;
}

bool CBackup::ScanText(const std::string& text, std::string& problem)
{
    const auto byte = [&text](std::size_t at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0x100u; };
    // Text in two or four bytes per character starts with a byte-order mark or has zero bytes
    // between the letters of its first tag.
    if ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF) || byte(0) == 0
        || byte(1) == 0)
    {
        problem = "the file is UTF-16 or UTF-32 text; a backup is UTF-8";
        return false;
    }
    std::size_t at = byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF ? 3 : 0;
    std::size_t elements = 0;
    std::size_t run = 0;  // bytes of the text since the last tag
    while (at < text.size())
    {
        const char c = text[at];
        if (c == '<')
        {
            const char next = at + 1 < text.size() ? text[at + 1] : '\0';
            if (next == '/')
            {
                const std::size_t end = text.find('>', at);
                if (end == std::string::npos)
                {
                    problem = "the file ends inside a tag" + AtLine(text, at);
                    return false;
                }
                at = end + 1;
                run = 0;
            }
            else if (next == '!' || next == '?')
            {
                if (!ScanOtherMarkup(text, at, run, problem))
                {
                    return false;
                }
            }
            else
            {
                if (++elements > kMaxElements)
                {
                    problem = "the file holds more elements than any backup (" + Util::GroupThousands(kMaxElements) + ")";
                    return false;
                }
                if (!ScanStartTag(text, at, problem))
                {
                    return false;
                }
                run = 0;
            }
            continue;
        }
        if (c == '>')
        {
            problem = "the file holds a \">\" outside a tag, which a backup never does" + AtLine(text, at);
            return false;
        }
        const std::size_t start = at;
        if (!StepCharacter(text, at, problem))
        {
            return false;
        }
        run += at - start;
        if (run > kMaxWrittenTextBytes)
        {
            problem = TextTooLong(text, at);
            return false;
        }
    }
    if (elements == 0)
    {
        problem = "the file holds no XML element";
        return false;
    }
    return true;
}

bool CBackup::GetCommands(const TiXmlDocument& document, std::vector<std::string>& commands, std::string* error,
                          CBackupSummary* summary)
{
    commands.clear();
    std::string problem;
    const TiXmlElement* root = nullptr;
    std::size_t elements = 0;
    for (const TiXmlNode* node = document.FirstChild(); node != nullptr; node = node->NextSibling())
    {
        if (const TiXmlElement* element = node->ToElement())
        {
            ++elements;
            if (root == nullptr && element->ValueStr() == "backup")
            {
                root = element;
            }
        }
        else if (node->ToDeclaration() == nullptr && node->ToComment() == nullptr
                 && (node->ToText() == nullptr || !IsBlankText(node->ValueStr())) && problem.empty())
        {
            problem = "the file holds markup a backup never holds beside its \"backup\" element";
        }
    }
    if (root == nullptr)
    {
        problem = "the file has no \"backup\" element";
    }
    else if (elements > 1)
    {
        problem = "the file holds " + std::to_string(elements) + " elements at its top; a backup holds one, \"backup\"";
    }
    if (problem.empty())
    {
        CheckAsWritten(*root, &problem);
    }
    if (!problem.empty())
    {
        if (error != nullptr)
        {
            *error = problem;
        }
        return false;
    }
    commands.push_back("samcl");
    unsigned lists = 0;
    CItemCount count;
    const TiXmlElement* settings = root->FirstChildElement("settings");
    RestoreSettings(settings, commands);
    lists = RestoreActionLists(root->FirstChildElement("actions"), commands, 0, &count);
    // A restore that the unit could not hold, or whose lists could not be read back, would
    // leave it with part of them: nothing is sent.
    std::string beyond;
    if (lists > kMaxCount || count.largest > kMaxCount)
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
    if (summary != nullptr)
    {
        summary->hasSettings = settings != nullptr;
        const TiXmlElement* label = settings != nullptr ? settings->FirstChildElement("label") : nullptr;
        const TiXmlElement* ip = settings != nullptr ? settings->FirstChildElement("ip") : nullptr;
        summary->label = label != nullptr ? ElementText(label) : std::string();
        summary->ip = ip != nullptr ? ElementText(ip) : std::string();
        summary->lists = lists;
        summary->actions = count.actions;
        summary->tasks = count.tasks;
        summary->uncarried = CUnitImage::FromCommands(commands).DescribeUncarried();
    }
    return true;
}

bool CBackup::CheckAsWritten(const TiXmlElement& root, std::string* error)
{
    const std::string* device = root.Attribute(std::string("device"));
    const TiXmlElement* settings = root.FirstChildElement("settings");
    const TiXmlElement* actions = root.FirstChildElement("actions");
    const TiXmlElement* scenes = root.FirstChildElement("scenes");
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
        problem = "the file is the backup of another kind of unit (" + Quoted(*device) + ")";
    }
    else
    {
        problem = CheckElement(root, {"device", "version_firmware"}, {"settings", "actions", "scenes"}, false, false,
                               CPlace());
    }
    if (problem.empty() && actions == nullptr)
    {
        problem = "the file has no \"actions\" element";
    }
    if (problem.empty())
    {
        // The writer's order: "settings", "actions", "scenes".
        std::size_t position = 0;
        std::size_t settingsAt = 0;
        std::size_t actionsAt = 0;
        std::size_t scenesAt = 0;
        for (const TiXmlElement* child = root.FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
        {
            ++position;
            (child == settings ? settingsAt : child == actions ? actionsAt : scenesAt) = position;
        }
        if ((settings != nullptr && settingsAt > actionsAt) || (scenes != nullptr && scenesAt < actionsAt))
        {
            problem = "the file's \"settings\", \"actions\" and \"scenes\" stand in another order than a backup's";
        }
    }
    if (problem.empty() && settings != nullptr)
    {
        problem = CheckElement(*settings, {}, {"ip", "subnet", "mac", "pcb_serial", "label", "memories", "duplicate"},
                               false, false, CPlace());
        for (const TiXmlElement* value = settings->FirstChildElement(); problem.empty() && value != nullptr;
             value = value->NextSiblingElement())
        {
            problem = CheckElement(*value, {}, {}, false, true, CPlace());
            if (problem.empty() && value->ValueStr() == "memories")
            {
                problem = CheckMemories(ElementText(value));
            }
        }
    }
    if (problem.empty() && scenes != nullptr)
    {
        problem = CheckElement(*scenes, {}, {"scene"}, true, false, CPlace());
        for (const TiXmlElement* scene = scenes->FirstChildElement(); problem.empty() && scene != nullptr;
             scene = scene->NextSiblingElement())
        {
            problem = CheckElement(*scene, {"label"}, {}, false, false, CPlace());
        }
    }
    if (problem.empty())
    {
        problem = CheckLists(*actions);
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
        counted.actions += list.GetActionCount();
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
            counted.tasks += action->GetTaskCount();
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
                // The flank is in the file and the unit holds it: it is restored too.
                commands.push_back(Formatted(Head("sactf", l, a), action->GetTriggerFlank()));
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
