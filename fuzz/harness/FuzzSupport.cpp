// Helpers shared by the fuzz harnesses.
#include "harness/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include <boost/filesystem/operations.hpp>

namespace fuzz
{
namespace
{
struct CScratch
{
    std::string path;
    CScratch()
    {
        // Memory-backed when possible: some harnesses write a file per input.
        const char* tmp = std::getenv("TMPDIR");
        std::string base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
        // /dev/shm is used only when TMPDIR is unset or empty and /dev/shm is writable; a
        // non-empty TMPDIR always wins.
        if ((tmp == nullptr || *tmp == '\0') && ::access("/dev/shm", W_OK) == 0)
        {
            base = "/dev/shm";
        }
        std::string pattern = base + "/tarvo-fuzz-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so the string's own buffer is passed; failure
        // aborts the process.
        if (::mkdtemp(&pattern[0]) == nullptr)
        {
            std::perror("mkdtemp");
            std::abort();
        }
        path = pattern;
    }
    ~CScratch()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        boost::system::error_code ignored;
        boost::filesystem::remove_all(path, ignored);
    }
};
}  // namespace

const std::string& ScratchFolder()
{
    // Function-local static, so the folder is made on the first call only and removed at normal
    // program exit.
    static CScratch scratch;
    return scratch.path;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // Checked after close so that a failed flush counts too.
    if (!file)
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

std::vector<std::string> SplitRecords(const std::uint8_t* data, std::size_t size, char separator)
{
    // Starts with one record, so empty input gives {""} and "a\nb\n" gives {"a", "b", ""}.
    std::vector<std::string> records(1);
    for (std::size_t i = 0; i < size; ++i)
    {
        const char c = static_cast<char>(data[i]);
        if (c == separator)
        {
            records.emplace_back();
        }
        else
        {
            records.back() += c;
        }
    }
    return records;
}
}  // namespace fuzz
