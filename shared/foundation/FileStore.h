// A store of shipped files in a common folder: checking that it is current and installing it.
#pragma once

#include <string>
#include <vector>

#include <boost/filesystem/path.hpp>

// A store's paths: its folder with "Factory" (copies of the shipped files, renewed by every
// installation), "User" (the operator's own files, never emptied) and the version file (the
// program version that last installed it).
struct SFileStore
{
    boost::filesystem::path folder;
    boost::filesystem::path factory;
    boost::filesystem::path user;
    boost::filesystem::path versionFile;
};

// What InstallFileStore did.
enum class EFileStoreInstall
{
    Complete,    // every step succeeded and the version file marks the store
    Link,        // the store's folder is a link: nothing was touched
    NoFolder,    // the store's folder could not be made
    Incomplete,  // a step failed: the version file is not written, so it is installed again
    Unmarked     // every step succeeded but the version file could not be written
};

// True when the store's folders and version file are there (links do not count) and the version
// file names this program's version or a newer one. False for an empty folder path.
bool IsFileStoreCurrent(const SFileStore& store);

// Makes the store's folders, deletes the version file, empties Factory (a link in its place is
// removed, never followed), copies the shipped folder's files matching the pattern into it and,
// only when all of that succeeded, writes the program's version to the version file. A failed
// step does not stop the later ones; each failure is appended to problems as a log line.
EFileStoreInstall InstallFileStore(const SFileStore& store, const boost::filesystem::path& shippedFolder,
                                   const std::string& pattern, std::vector<std::string>& problems);
