// The Linux application utilities: folders under the user's Documents, links through xdg-open.
#pragma once

#include "shared/foundation/UtilsApplicationImpl.h"

class CUtilsApplicationImplLinux : public CUtilsApplicationImpl
{
public:
    // Application folder: the running executable's folder (the executable path's folder
    // when that cannot be read). Data folder Documents/<brand>/<application> and common
    // folder Documents/<brand>/Common, each created when missing. With no home folder
    // both stay empty and standard error says why.
    void SetupFolders(TApplication application, boost::filesystem::path& applicationFolder,
                      boost::filesystem::path& dataFolder, boost::filesystem::path& commonFolder,
                      const std::string& executablePath) override;
    std::string GetIpAddress() override;
    // Opens http:// and https:// links; anything else is refused and logged.
    void Open(const std::string& target) override;
};

// The folder part of an executable path: every '\' made '/', the last component removed.
// "C:\Apps\Tarvo.exe" gives "C:/Apps"; a path without a folder part gives "".
std::string GetExecutableFolder(const std::string& executablePath);
