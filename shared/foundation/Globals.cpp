// Program-wide facts settled before or at start-up and only read afterwards.
#include "shared/foundation/Globals.h"

TApplication gApplication = APPLICATION_TARVO;
const CVersion gVersion(1, 1, 3);
unsigned char gSuperuser = 0;
boost::filesystem::path gApplicationDirectory;
boost::filesystem::path gDataDirectory;
boost::filesystem::path gCommonDirectory;
