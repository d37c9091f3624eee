// Identity names and brands, and the identity and folder taken from the executable's path.
#include "shared/foundation/Application.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/OperatingSystem.h"
#include "shared/foundation/UtilsApplicationImplLinux.h"

#include <set>

#include <gtest/gtest.h>

// These are the globals' values before any code sets them: the default identity, Linux, no
// superuser, the built-in version and three empty directories.
TEST(ApplicationIdentity, ValuesAtLoad)
{
    EXPECT_EQ(APPLICATION_TARVO, gApplication);
    EXPECT_EQ(OS_LINUX, gOperatingSystem);
    EXPECT_EQ(0, gSuperuser);
    EXPECT_EQ("1.01.3", gVersion.ToString());
    EXPECT_TRUE(gApplicationDirectory.empty());
    EXPECT_TRUE(gDataDirectory.empty());
    EXPECT_TRUE(gCommonDirectory.empty());
}

TEST(ApplicationIdentity, NamesAndBrands)
{
    EXPECT_EQ("Tarvo", GetApplicationName(APPLICATION_TARVO));
    EXPECT_EQ("Hovrik", GetApplicationName(APPLICATION_HOVRIK));
    EXPECT_EQ("Unknown", GetApplicationName(APPLICATION_UNKNOWN));
    // A value with no identity gives an empty string, whereas APPLICATION_UNKNOWN has its own
    // name.
    EXPECT_EQ("", GetApplicationName(static_cast<TApplication>(18)));
    EXPECT_EQ("", GetApplicationName(static_cast<TApplication>(-1)));

    // The look-up ignores case but needs the whole name. A shortened name gives
    // APPLICATION_UNKNOWN, the same result as the name "Unknown".
    EXPECT_EQ(APPLICATION_TARVO, GetApplicationFromName("TARVO"));
    EXPECT_EQ(APPLICATION_HOVRIK, GetApplicationFromName("hovrik"));
    EXPECT_EQ(APPLICATION_UNKNOWN, GetApplicationFromName("Unknown"));
    EXPECT_EQ(APPLICATION_UNKNOWN, GetApplicationFromName("Tarv"));

    // The two identities have different, non-empty brands, and a value with no identity has none.
    EXPECT_EQ("Feldrune", GetCompanyName(APPLICATION_TARVO).string());
    EXPECT_FALSE(GetCompanyName(APPLICATION_HOVRIK).empty());
    EXPECT_NE("Feldrune", GetCompanyName(APPLICATION_HOVRIK).string());
    EXPECT_TRUE(GetCompanyName(static_cast<TApplication>(18)).empty());
}

TEST(ApplicationIdentity, EveryIdentityHasNameBrandAndOneOfFourWebAddresses)
{
    std::set<std::string> names;
    std::set<std::string> addresses;
    // The loop walks every integer from the first to the last enumerator, so a gap in the
    // enumeration would show up as an empty brand or a repeated empty name.
    for (int a = APPLICATION_ARVANE; a <= APPLICATION_UNKNOWN; ++a)
    {
        const TApplication application = static_cast<TApplication>(a);
        EXPECT_FALSE(GetCompanyName(application).empty()) << a;
        names.insert(GetApplicationName(application));
        addresses.insert(GetWebAddress(application));
    }
    // The sets drop duplicates, so 18 means every identity has a distinct name, while the web
    // addresses fall into 4 shared values.
    EXPECT_EQ(18u, names.size());
    EXPECT_EQ(4u, addresses.size());
    EXPECT_EQ("", GetWebAddress(static_cast<TApplication>(18)));
}

TEST(OperatingSystemName, TableAndLookUp)
{
    EXPECT_EQ("Windows", GetOperatingSystemName(OS_WINDOWS));
    EXPECT_EQ("Mac OS", GetOperatingSystemName(OS_MAC_OS));
    EXPECT_EQ("Linux", GetOperatingSystemName(OS_LINUX));
    EXPECT_EQ("Embedded", GetOperatingSystemName(OS_EMBEDDED));
    EXPECT_EQ("Unknown", GetOperatingSystemName(OS_UNKNOWN));
    // Unlike GetApplicationName, an out-of-table operating system gives "Unknown" rather than an
    // empty string.
    EXPECT_EQ("Unknown", GetOperatingSystemName(static_cast<TOperatingSystem>(7)));
    EXPECT_EQ(OS_LINUX, GetOperatingSystemFromName("linux"));
    EXPECT_EQ(OS_MAC_OS, GetOperatingSystemFromName("MAC OS"));
    EXPECT_EQ(OS_UNKNOWN, GetOperatingSystemFromName("Unknown"));
    EXPECT_EQ(OS_UNKNOWN, GetOperatingSystemFromName("BeOS"));
}

// The stem is the last path part, split at either slash or backslash, with only the final
// extension removed: "hovrik.bin.exe" keeps "hovrik.bin", and ".hovrik" leaves nothing. Only the
// stem decides the identity, matched without regard to case. Any other stem, including an empty
// one, gives APPLICATION_TARVO.
TEST(ApplicationIdentity, FromExecutablePath)
{
    const struct { const char* path; TApplication expected; const char* stem; } cases[] = {
        {"C:\\Apps\\Tarvo.exe", APPLICATION_TARVO, "Tarvo"},
        {"tarvo", APPLICATION_TARVO, "tarvo"},
        {"/usr/local/bin/tarvo", APPLICATION_TARVO, "tarvo"},
        {"hovrik", APPLICATION_HOVRIK, "hovrik"},
        {"HOVRIK", APPLICATION_HOVRIK, "HOVRIK"},
        {"HOVRIK.EXE", APPLICATION_HOVRIK, "HOVRIK"},
        {"C:\\Program Files\\Hovrik.exe", APPLICATION_HOVRIK, "Hovrik"},
        {"./build/HoVrIk", APPLICATION_HOVRIK, "HoVrIk"},
        {"/opt/tarvo.d/hovrik", APPLICATION_HOVRIK, "hovrik"},
        {"/opt/hovrik/tarvo", APPLICATION_TARVO, "tarvo"},
        {"hovrik.bin.exe", APPLICATION_TARVO, "hovrik.bin"},
        {"hovrikx", APPLICATION_TARVO, "hovrikx"},
        {".hovrik", APPLICATION_TARVO, ""},
        {"", APPLICATION_TARVO, ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.expected, GetApplicationFromExecutable(c.path)) << c.path;
        EXPECT_EQ(c.stem, GetExecutableStem(c.path)) << c.path;
    }
}

// The folder is everything before the last slash of either kind, with backslashes turned into
// forward slashes. A file at the root keeps "/", and a bare name or an empty path gives "".
TEST(ApplicationIdentity, ExecutableFolderRule)
{
    const struct { const char* path; const char* folder; } cases[] = {
        {"C:\\Apps\\Tarvo.exe", "C:/Apps"},
        {"C:/Apps/sub\\Tarvo.exe", "C:/Apps/sub"},
        {"/usr/local/bin/tarvo", "/usr/local/bin"},
        {"./tarvo", "."},
        {"/tarvo", "/"},
        {"tarvo", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.folder, GetExecutableFolder(c.path)) << c.path;
}
