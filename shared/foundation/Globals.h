// Program-wide facts settled before or at start-up and only read afterwards.
#pragma once

#include <boost/filesystem/path.hpp>

#include "shared/foundation/Application.h"
#include "shared/foundation/OperatingSystem.h"
#include "shared/values/Version.h"

// The application identity: APPLICATION_TARVO at load; the front end sets it once at
// start-up, before the folders are set up (GetApplicationFromExecutable).
extern TApplication gApplication;

// The operating system this build runs on: OS_LINUX once gUtilsApplication exists,
// which is before main runs.
extern TOperatingSystem gOperatingSystem;

// The program version, 1.01.3: a constant of the program.
extern const CVersion gVersion;

// Service mode: 0 at start; main sets 1 when an argument equals "-superuser" exactly.
extern unsigned char gSuperuser;

// The folders, in generic form, filled once by CUtilsApplication::SetupFolders:
// - gApplicationDirectory: the running executable's folder (its resource folders lie there);
// - gDataDirectory: Documents/<brand>/<application>, for log files, firmware store, backups;
// - gCommonDirectory: Documents/<brand>/Common, shared by the identities of one brand.
// They are never relative. An empty gDataDirectory or gCommonDirectory means that no
// home folder could be found: whatever builds on that folder must then do nothing
// rather than work in the current folder.
extern boost::filesystem::path gApplicationDirectory;
extern boost::filesystem::path gDataDirectory;
extern boost::filesystem::path gCommonDirectory;
