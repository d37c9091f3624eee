// The application utilities: the platform's folders, local address and link opening.
#include "shared/foundation/UtilsApplication.h"

#include "shared/foundation/Globals.h"
#include "shared/foundation/UtilsApplicationImplLinux.h"

// Defined beside gUtilsApplication so that whatever reads it also links the object that sets it.
TOperatingSystem gOperatingSystem = OS_UNKNOWN;
CUtilsApplication gUtilsApplication;

CUtilsApplication::CUtilsApplication() : mImpl(new CUtilsApplicationImplLinux)
{
    gOperatingSystem = OS_LINUX;
}

CUtilsApplication::~CUtilsApplication() = default;

void CUtilsApplication::SetupFolders(TApplication application, boost::filesystem::path& applicationFolder,
                                     boost::filesystem::path& dataFolder,
                                     boost::filesystem::path& commonFolder, const std::string& executablePath)
{
    if (mImpl)
        mImpl->SetupFolders(application, applicationFolder, dataFolder, commonFolder, executablePath);
}

std::string CUtilsApplication::GetIpAddress()
{
    return mImpl ? mImpl->GetIpAddress() : "error";
}

void CUtilsApplication::Open(const std::string& target)
{
    if (mImpl)
        mImpl->Open(target);
}
