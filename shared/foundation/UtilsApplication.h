// The application utilities: the platform's folders, local address and link opening.
#pragma once

#include <memory>
#include <string>

#include <boost/filesystem/path.hpp>

#include "shared/foundation/Application.h"
#include "shared/foundation/UtilsApplicationImpl.h"

class CUtilsApplication
{
public:
    // Creates the Linux implementation and sets gOperatingSystem to OS_LINUX.
    CUtilsApplication();
    ~CUtilsApplication();
    CUtilsApplication(const CUtilsApplication&) = delete;
    CUtilsApplication& operator=(const CUtilsApplication&) = delete;

    // Called once at start-up with gApplication, the three folder globals and the
    // executable path as the program was started (argv[0]).
    void SetupFolders(TApplication application, boost::filesystem::path& applicationFolder,
                      boost::filesystem::path& dataFolder, boost::filesystem::path& commonFolder,
                      const std::string& executablePath);
    // "error" when there is no implementation.
    std::string GetIpAddress();
    void Open(const std::string& target);

private:
    std::unique_ptr<CUtilsApplicationImpl> mImpl;
};

// Built before main runs, destroyed after it returns.
extern CUtilsApplication gUtilsApplication;
