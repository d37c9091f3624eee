// Small file helpers of the tests: whole files written and read as bytes, the names in a folder.
#pragma once

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <boost/filesystem.hpp>

// Writes the bytes as the whole file.
inline void WriteFile(const boost::filesystem::path& path, const std::string& bytes)
{
    std::ofstream file(path.string(), std::ios::binary);
    file << bytes;
}

// The whole file as bytes; empty when it cannot be read.
inline std::string ReadFile(const boost::filesystem::path& path)
{
    std::ifstream file(path.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The names of the entries of the folder; empty when it is not a folder.
inline std::set<std::string> FilesIn(const boost::filesystem::path& folder)
{
    std::set<std::string> names;
    if (boost::filesystem::is_directory(folder))
    {
        for (const boost::filesystem::directory_entry& entry : boost::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
    }
    return names;
}
