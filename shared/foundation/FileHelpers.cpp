// Folder listing, path and file-name helpers, line files and name-value lines.
#include "shared/foundation/FileHelpers.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/filesystem/operations.hpp>

#include "shared/foundation/Application.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Tokenizer.h"
#include "shared/foundation/UtilitiesLog.h"

// The system's text for an error number (safe on any thread, unlike strerror).
static std::string ErrnoText(int error)
{
    return std::system_category().message(error);
}

// The text after a name's last '.'; empty when it has none or when that '.' leads the name.
static std::string GetNameExtension(const std::string& name)
{
    const std::string::size_type dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return "";
    return name.substr(dot + 1);
}

int GetFileList(const boost::filesystem::path& folder, const std::string& pattern,
                std::vector<std::string>& list, bool filesOnly)
{
    const std::string wanted = GetNameExtension(boost::filesystem::path(pattern).filename().string());
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return static_cast<int>(list.size());

    // Plain POSIX listing: its errors are errno values, reported here and never thrown.
    DIR* directory = ::opendir(folder.c_str());
    if (!directory)
    {
        LogUtilities("Could not list folder \"" + folder.generic_string() + "\": " + ErrnoText(errno));
        return static_cast<int>(list.size());
    }
    for (;;)
    {
        errno = 0;
        const struct dirent* entry = ::readdir(directory);
        if (!entry)
        {
            if (errno != 0)
                LogUtilities("Could not list folder \"" + folder.generic_string() + "\": " + ErrnoText(errno));
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = (folder / name).generic_string();
        // The entry's own type, links followed; one that cannot be inspected is skipped.
        if (::stat(path.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
        {
            if (!filesOnly && name != ".svn")
                list.push_back(path);
        }
        else if (S_ISREG(info.st_mode))
        {
            if (wanted == "*" || boost::algorithm::iequals(wanted, GetNameExtension(name)))
                list.push_back(path);
        }
    }
    ::closedir(directory);
    return static_cast<int>(list.size());
}

std::string RemoveExtension(const std::string& text)
{
    const std::string::size_type dot = text.rfind('.');
    return dot == std::string::npos ? text : text.substr(0, dot);
}

void RemoveLastPathComponent(std::string& text)
{
    const std::string::size_type slash = text.rfind('\\');
    if (slash != std::string::npos)
        text.erase(slash);
}

std::string GetFileName(const std::string& path, bool withExtension)
{
    const std::string::size_type slash = path.find_last_of("\\/");
    const std::string::size_type start = (slash == std::string::npos) ? 0 : slash + 1;
    std::string leaf = path.substr(start);
    if (!withExtension)
    {
        const std::string::size_type dot = leaf.rfind('.');
        if (dot != std::string::npos)
            leaf.erase(dot);
    }
    return leaf;
}

std::string GetQuotedText(const std::string& text)
{
    const std::string::size_type first = text.find('"');
    if (first == std::string::npos)
        return text;
    const std::string::size_type last = text.rfind('"');
    if (last == first)
        return text.substr(first + 1);
    return text.substr(first + 1, last - first - 1);
}

void KeepLastQuotedText(std::string& text)
{
    const std::string::size_type last = text.rfind('"');
    if (last == std::string::npos)
    {
        text.clear();
        return;
    }
    const std::string::size_type before = (last == 0) ? std::string::npos : text.rfind('"', last - 1);
    if (before == std::string::npos)
        text.erase(last);
    else
        text = text.substr(before + 1, last - before - 1);
}

// Writes all of the buffer, going on after short writes.
static bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

template <typename TList>
static bool WriteLinesThroughTemporary(const std::string& path, const TList& lines)
{
    static std::atomic<unsigned> counter(0);
    const std::string temporary =
        path + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
    // errno still tells the caller why once the log line is written.
    auto fail = [&path](const char* step) {
        const int error = errno;
        LogUtilities("Could not write file \"" + path + "\" (" + step + "): " + ErrnoText(error));
        errno = error;
        return false;
    };

    // The new file keeps the old one's permissions; a new name gets the usual ones.
    mode_t mode = 0666;
    struct stat old;
    const bool replacing = (::stat(path.c_str(), &old) == 0);
    if (replacing)
        mode = old.st_mode & 07777;

    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return fail("create");
    bool ok = true;
    const char* step = "";
    if (replacing && ::fchmod(fd, mode) != 0)
    {
        ok = false;
        step = "permissions";
    }
    std::string text;
    for (auto line = lines.begin(); ok && line != lines.end(); ++line)
    {
        text.assign(*line);
        text.push_back('\n');
        if (!WriteAll(fd, text.data(), text.size()))
        {
            ok = false;
            step = "write";
        }
    }
    // The data must be on disk before the rename makes it the file.
    if (ok && ::fsync(fd) != 0)
    {
        ok = false;
        step = "sync";
    }
    const int savedErrno = errno;
    if (::close(fd) != 0 && ok)
    {
        ok = false;
        step = "close";
    }
    else
    {
        errno = savedErrno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0)
    {
        ok = false;
        step = "rename";
    }
    if (!ok)
    {
        fail(step);
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
    }
    return ok;
}

bool WriteLinesToFile(const std::string& path, const std::vector<std::string>& lines)
{
    return WriteLinesThroughTemporary(path, lines);
}

bool WriteLinesToFile(const std::string& path, const std::deque<std::string>& lines)
{
    return WriteLinesThroughTemporary(path, lines);
}

template <typename TList>
static void ReadLines(const std::string& path, TList& lines)
{
    lines.clear();
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return;
    std::string line;
    for (;;)
    {
        int c = std::fgetc(file);
        if (c == EOF)
            c = 4;
        if (c == '\n' || c == 4)
        {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
            if (c == 4)
                break;
        }
        else
        {
            line.push_back(static_cast<char>(c));
        }
    }
    std::fclose(file);
}

void ReadLinesFromFile(const std::string& path, std::vector<std::string>& lines)
{
    ReadLines(path, lines);
}

void ReadLinesFromFile(const std::string& path, std::deque<std::string>& lines)
{
    ReadLines(path, lines);
}

bool ReadBool(CTokenizer& tokenizer)
{
    tokenizer.NextToken();
    return tokenizer.GetBool();
}

static void AddNameValue(std::vector<std::string>& lines, const std::string& name, int indentLevel,
                         int column, const std::string& value)
{
    std::string line;
    for (int i = 0; i < indentLevel; ++i)
        line += "    ";
    line += name;
    if (static_cast<int>(line.size()) < column)
        line.append(static_cast<size_t>(column) - line.size(), ' ');
    line += "= ";
    line += value;
    lines.push_back(line);
}

void AddNameValueLine(std::vector<std::string>& lines, unsigned int value, const std::string& name,
                      int indentLevel, int column)
{
    AddNameValue(lines, name, indentLevel, column, std::to_string(value));
}

void AddNameValueLine(std::vector<std::string>& lines, float value, const std::string& name,
                      int indentLevel, int column)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%f", static_cast<double>(value));
    AddNameValue(lines, name, indentLevel, column, text);
}

void AddNameValueLine(std::vector<std::string>& lines, const std::string& value, const std::string& name,
                      int indentLevel, int column)
{
    AddNameValue(lines, name, indentLevel, column, "\"" + value + "\"");
}

void AddNameValueLine(std::vector<std::string>& lines, const char* value, const std::string& name,
                      int indentLevel, int column)
{
    AddNameValueLine(lines, std::string(value ? value : ""), name, indentLevel, column);
}

void AddNameValueLine(std::vector<std::string>& lines, bool value, const std::string& name,
                      int indentLevel, int column)
{
    AddNameValue(lines, name, indentLevel, column, value ? "ON" : "OFF");
}

void AddNameValueLine(std::vector<std::string>& lines, const std::string& name, int indentLevel, int column)
{
    AddNameValue(lines, name, indentLevel, column, GetApplicationName(gApplication));
}

namespace
{
std::string Describe(const boost::system::error_code& error)
{
    return error ? " (" + error.message() + ")" : std::string();
}
}

boost::filesystem::file_type GetEntryType(const boost::filesystem::path& path)
{
    boost::system::error_code error;
    return boost::filesystem::symlink_status(path, error).type();
}

bool IsRealFolder(const boost::filesystem::path& path)
{
    return GetEntryType(path) == boost::filesystem::directory_file;
}

bool MakeRealFolder(const boost::filesystem::path& path, std::vector<std::string>& problems)
{
    const boost::filesystem::file_type type = GetEntryType(path);
    if (type == boost::filesystem::directory_file)
    {
        return true;
    }
    if (type == boost::filesystem::symlink_file)
    {
        problems.push_back("Failed to create directory: " + path.generic_string() + " (a link is in its place)");
        return false;
    }
    boost::system::error_code error;
    if (!boost::filesystem::create_directory(path, error) || error)
    {
        problems.push_back("Failed to create directory: " + path.generic_string() + Describe(error));
        return false;
    }
    return true;
}

bool CopyFilesInto(const std::vector<std::string>& files, const boost::filesystem::path& folder,
                   std::vector<std::string>& problems)
{
    bool complete = true;
    for (const std::string& source : files)
    {
        boost::system::error_code error;
        boost::filesystem::copy_file(source, folder / boost::filesystem::path(source).filename(),
                                     boost::filesystem::copy_options::none, error);
        if (error)
        {
            problems.push_back("Failed to copy file: " + source + Describe(error));
            complete = false;
        }
    }
    return complete;
}
