// Reading a backup file whole: its summary and the restore's commands, or why it is refused.
#include "engine/BackupFile.h"

#include "engine/BackupCommands.h"
#include "engine/BackupFormat.h"
#include "engine/BackupScan.h"
#include "engine/BackupText.h"
#include "engine/ReplyText.h"
#include "platform/RegularFile.h"
#include "shared/foundation/FileHelpers.h"
#include "shared/foundation/XmlInput.h"
#include "shared/values/SHA1.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace fs = boost::filesystem;

namespace
{
using Format = CBackupFormat;

// A number of bytes in megabytes, rounded up, for the operator.
std::string Megabytes(std::uintmax_t bytes)
{
    return std::to_string((bytes + 999999) / 1000000) + " MB";
}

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

bool CBackupFile::Read(const fs::path& path, CRead& read, const std::atomic<bool>* stop)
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
        return refuse("the file is " + Megabytes(size) + ", larger than any backup ("
                      + Megabytes(Format::kMaxFileBytes) + ")");
    };
    if (static_cast<std::uintmax_t>(info.st_size) > Format::kMaxFileBytes)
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
        if (data.size() > Format::kMaxFileBytes)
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
    if (!CBackupScan::ScanText(data, problem))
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
    if (depth > Format::kMaxNestingDepth)
    {
        return refuse("the file nests its elements " + std::to_string(depth) + " deep, more than "
                      + std::to_string(Format::kMaxNestingDepth));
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
    if (!CBackupCommands::GetCommands(document, read.commands, &read.error, &read.summary))
    {
        return refuse(read.error);
    }
    read.summary.fingerprint = Fingerprint(size, info, digest);
    read.summary.writtenAt = LocalTime(info);
    return true;
}
