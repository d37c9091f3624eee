// The Linux application utilities: folders under the user's Documents, links through xdg-open.
#include "shared/foundation/UtilsApplicationImplLinux.h"

#include <algorithm>
#include <cstdio>

#include <boost/filesystem/operations.hpp>

#include "platform/DesktopOpen.h"
#include "platform/ExecutablePath.h"
#include "platform/LocalAddress.h"
#include "platform/UserFolders.h"
#include "shared/foundation/UtilitiesLog.h"

// Creates the folder when it is missing or not a folder; prints the message when that fails.
static void CreateFolder(const boost::filesystem::path& folder, const char* failure)
{
    boost::system::error_code ec;
    if (boost::filesystem::is_directory(folder, ec))
        return;
    boost::filesystem::create_directory(folder, ec);
    if (ec)
    {
        std::fputs(failure, stdout);
        std::fflush(stdout);
    }
}

std::string GetExecutableFolder(const std::string& executablePath)
{
    std::string path = executablePath;
    std::replace(path.begin(), path.end(), '\\', '/');
    return boost::filesystem::path(path).parent_path().generic_string();
}

void CUtilsApplicationImplLinux::SetupFolders(TApplication application,
                                              boost::filesystem::path& applicationFolder,
                                              boost::filesystem::path& dataFolder,
                                              boost::filesystem::path& commonFolder,
                                              const std::string& executablePath)
{
    const std::string home = GetHomeFolder();
    if (home.empty())
    {
        // Never fall back to the working folder: the data folders stay empty and every
        // user of them (logs, firmware store, backups) then does nothing.
        std::fputs("No home folder found: HOME is not an absolute path and the user database gives "
                   "none for this user. Log files, the firmware store and backups are disabled.\n",
                   stderr);
        dataFolder.clear();
        commonFolder.clear();
    }
    else
    {
        const boost::filesystem::path brandFolder =
            boost::filesystem::path(GetDocumentsFolder(home)) / GetCompanyName(application);
        CreateFolder(brandFolder, "Could not create Data directory\n");
        commonFolder = brandFolder / "Common";
        CreateFolder(commonFolder, "Could not create Common Data directory\n");
        dataFolder = brandFolder / GetApplicationName(application);
        CreateFolder(dataFolder, "Could not create Application Data directory\n");
    }

    // From the running executable, so a program started through PATH finds its resources.
    const std::string running = GetRunningExecutablePath();
    applicationFolder = GetExecutableFolder(running.empty() ? executablePath : running);
}

std::string CUtilsApplicationImplLinux::GetIpAddress()
{
    return GetLocalIpAddress();
}

void CUtilsApplicationImplLinux::Open(const std::string& target)
{
    std::string error;
    if (!OpenWithDesktopHandler(target, error))
        LogUtilities("Could not open \"" + target + "\": " + error);
}
