// A store of shipped files in a common folder: checking that it is current and installing it.
#include "shared/foundation/FileStore.h"

#include <exception>

#include <boost/filesystem/operations.hpp>

#include "shared/foundation/FileHelpers.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/TextWriter.h"
#include "shared/foundation/Tokenizer.h"
#include "shared/values/Version.h"

namespace fs = boost::filesystem;

namespace
{
// Turns an error code into " (message)" to append to a log line, or an empty string when there was
// no error.
std::string Describe(const boost::system::error_code& error)
{
    return error ? " (" + error.message() + ")" : std::string();
}
}

bool IsFileStoreCurrent(const SFileStore& store)
{
    if (store.folder.empty())
        return false;
    // A link in place of a folder fails IsRealFolder, so a store reached through links always
    // reads as not current.
    if (!IsRealFolder(store.folder) || !IsRealFolder(store.factory) || !IsRealFolder(store.user)
        || GetEntryType(store.versionFile) != fs::regular_file)
        return false;
    CTokenizer tokenizer(store.versionFile.generic_string());
    if (tokenizer.IsFailed())
        return false;
    // Only the first token of the version file is read as the stored version.
    tokenizer.NextToken();
    try
    {
        const CVersion stored(tokenizer.GetToken());
        // A store written by this version or a newer one counts as current, so an older program
        // never reinstalls it.
        return gVersion <= stored;
    }
    catch (const std::exception&)
    {
        // Not a version: the store is installed again.
        return false;
    }
}

EFileStoreInstall InstallFileStore(const SFileStore& store, const fs::path& shippedFolder,
                                   const std::string& pattern, std::vector<std::string>& problems)
{
    if (GetEntryType(store.folder) == fs::symlink_file)
        return EFileStoreInstall::Link;
    if (!MakeRealFolder(store.folder, problems))
        return EFileStoreInstall::NoFolder;

    // The version file goes first: until the last step has succeeded the store is not current.
    boost::system::error_code error;
    // A version file that is already missing is not an error here, so a fresh store installs
    // without problems.
    fs::remove(store.versionFile, error);
    bool complete = true;
    if (error)
    {
        problems.push_back("Failed to delete file: " + store.versionFile.generic_string() + Describe(error));
        complete = false;
    }

    error.clear();
    fs::remove_all(store.factory, error);
    if (error)
    {
        problems.push_back("Failed to delete directory: " + store.factory.generic_string() + Describe(error));
        complete = false;
    }
    // MakeRealFolder is called before "&& complete" so that it still runs after an earlier
    // failure; the other order would skip it.
    complete = MakeRealFolder(store.factory, problems) && complete;
    complete = MakeRealFolder(store.user, problems) && complete;

    std::vector<std::string> shipped;
    GetFileList(shippedFolder, pattern, shipped, true);
    // With recursive listing, CopyFilesInto gets every matching file under the shipped folder.
    complete = CopyFilesInto(shipped, store.factory, problems) && complete;
    // The version file stays absent, so the next check finds the store not current and installs it
    // again.
    if (!complete)
        return EFileStoreInstall::Incomplete;

    // The version file marks a finished installation.
    CTextWriter writer(store.versionFile.generic_string());
    writer.AddLine(gVersion.ToString());
    if (!writer.Write())
    {
        problems.push_back("Failed to write file: " + store.versionFile.generic_string());
        // The copied files are in place, but without the version file the store still reads as not
        // current.
        return EFileStoreInstall::Unmarked;
    }
    return EFileStoreInstall::Complete;
}
