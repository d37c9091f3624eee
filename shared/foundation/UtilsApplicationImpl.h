// The platform side of the application utilities: folders, local address, opening links.
#pragma once

#include <string>

#include <boost/filesystem/path.hpp>

#include "shared/foundation/Application.h"

class CUtilsApplicationImpl
{
public:
    virtual ~CUtilsApplicationImpl() = default;

    // Fills the application, data and common folders and creates the data folders.
    virtual void SetupFolders(TApplication application, boost::filesystem::path& applicationFolder,
                              boost::filesystem::path& dataFolder, boost::filesystem::path& commonFolder,
                              const std::string& executablePath) = 0;
    virtual std::string GetIpAddress() = 0;
    // Opens the target with the desktop's default handler.
    virtual void Open(const std::string& target) = 0;
};
