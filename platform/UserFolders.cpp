// The user's home and Documents folders, found without a shell or a helper program.
#include "platform/UserFolders.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// A user-dirs.dirs larger than this is not a settings file; it is not read.
static const std::streamsize kMaxUserDirsBytes = 64 * 1024;

static bool IsAbsolute(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

static std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The folder joined with a path that starts with '/'; the root folder adds nothing.
static std::string JoinFolder(const std::string& folder, const std::string& rest)
{
    return (folder == "/" ? std::string() : folder) + rest;
}

static std::string GetPasswdHome()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size));
    struct passwd entry;
    struct passwd* found = nullptr;
    int rc;
    while ((rc = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (rc != 0 || !found || !found->pw_dir)
        return "";
    return found->pw_dir;
}

std::string GetHomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && IsAbsolute(home))
        return WithoutTrailingSlashes(home);
    const std::string passwdHome = GetPasswdHome();
    if (IsAbsolute(passwdHome))
        return WithoutTrailingSlashes(passwdHome);
    return "";
}

// The value of a shell-style assignment: double-quoted with backslash escapes, or bare
// up to a blank or '#'. Sets leadingHome when it starts with an unescaped "$HOME".
static bool ReadAssignedValue(const std::string& raw, std::string& value, bool& leadingHome)
{
    value.clear();
    std::string::size_type i = 0;
    const bool quoted = !raw.empty() && raw[0] == '"';
    if (quoted)
        ++i;
    leadingHome = raw.compare(i, 5, "$HOME") == 0;
    for (; i < raw.size(); ++i)
    {
        const char c = raw[i];
        if (quoted && c == '"')
            return true;
        if (!quoted && (c == ' ' || c == '\t' || c == '#'))
            return true;
        if (c == '\\' && i + 1 < raw.size())
            value.push_back(raw[++i]);
        else
            value.push_back(c);
    }
    // An opening quote without its closing one is no value.
    return !quoted;
}

std::string ParseDocumentsFolder(const std::string& userDirs, const std::string& home)
{
    static const std::string kKey = "XDG_DOCUMENTS_DIR=";
    std::istringstream lines(userDirs);
    std::string line;
    bool found = false;
    std::string value;
    bool leadingHome = false;
    while (std::getline(lines, line))
    {
        const std::string::size_type start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, kKey.size(), kKey) != 0)
            continue;
        std::string candidate;
        bool candidateHome = false;
        found = ReadAssignedValue(line.substr(start + kKey.size()), candidate, candidateHome);
        value = candidate;
        leadingHome = candidateHome;
    }
    if (!found)
        return "";
    if (leadingHome)
    {
        const std::string rest = value.substr(5);
        if (!rest.empty() && rest[0] != '/')
            return "";  // $HOMEWORK is another variable, not the home folder
        if (home.empty())
            return "";
        value = rest.empty() ? home : JoinFolder(home, rest);
    }
    if (!IsAbsolute(value))
        return "";
    return WithoutTrailingSlashes(value);
}

static std::string ReadSmallFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "";
    std::string content(static_cast<size_t>(kMaxUserDirsBytes), '\0');
    file.read(&content[0], kMaxUserDirsBytes);
    content.resize(static_cast<size_t>(file.gcount()));
    return content;
}

std::string GetDocumentsFolder(const std::string& home)
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const std::string configFolder =
        (configHome && IsAbsolute(configHome)) ? WithoutTrailingSlashes(configHome) : JoinFolder(home, "/.config");
    std::string documents = ParseDocumentsFolder(ReadSmallFile(configFolder + "/user-dirs.dirs"), home);
    if (documents.empty())
        documents = JoinFolder(home, "/Documents");

    struct stat info;
    if (::stat(documents.c_str(), &info) != 0)
        ::mkdir(documents.c_str(), 0777);
    return documents;
}
