// The data folder layout under the user's Documents, its failure messages, and link opening.
#include "shared/foundation/UtilsApplication.h"

#include <climits>
#include <cstdlib>
#include <fstream>

#include <pwd.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace fs = boost::filesystem;

// A temporary home folder with no user-dirs.dirs and XDG_CONFIG_HOME unset.
class DataFolders : public ::testing::Test {
protected:
    // Member order matters: mHome is built before mHomeEnv reads its path, and members are
    // destroyed in reverse, so HOME is restored before the temporary folder goes away.
    CTempDir mHome;
    CScopedEnv mHomeEnv{"HOME", mHome.Path()};
    CScopedEnv mConfigEnv{"XDG_CONFIG_HOME", nullptr};
    // Outputs of SetupFolders, written through its reference arguments; they keep their values
    // between calls within one test.
    fs::path mApplication;
    fs::path mData;
    fs::path mCommon;

    // Runs the set-up and returns what it printed on standard output.
    std::string Setup(TApplication application, const std::string& executable = "C:\\Apps\\Tarvo.exe")
    {
        ::testing::internal::CaptureStdout();
        // The default executable path is in Windows form; the application folder test shows that
        // the running program's location is used, not this path.
        gUtilsApplication.SetupFolders(application, mApplication, mData, mCommon, executable);
        return ::testing::internal::GetCapturedStdout();
    }

    // Creates the folder first so the file can be written into it; the content is written as
    // given.
    void WriteUserDirs(const std::string& folder, const std::string& content)
    {
        fs::create_directories(folder);
        std::ofstream(folder + "/user-dirs.dirs") << content;
    }
};

TEST_F(DataFolders, TarvoLayoutUnderDocuments)
{
    // Empty standard output means no step printed a failure message.
    EXPECT_EQ("", Setup(APPLICATION_TARVO));
    // Tarvo's brand folder is spelled out here, while Hovrik's comes from GetCompanyName; both
    // then hold the application folder and a shared Common folder side by side.
    const fs::path brand = fs::path(mHome.Path()) / "Documents" / "Feldrune";
    EXPECT_EQ(brand / "Tarvo", mData);
    EXPECT_EQ(brand / "Common", mCommon);
    EXPECT_TRUE(fs::is_directory(brand));
    EXPECT_TRUE(fs::is_directory(mData));
    EXPECT_TRUE(fs::is_directory(mCommon));
    EXPECT_TRUE(mData.is_absolute());
}

TEST_F(DataFolders, HovrikUsesItsOwnNameAndBrand)
{
    EXPECT_EQ("", Setup(APPLICATION_HOVRIK, "/usr/bin/HOVRIK"));
    const fs::path brand = fs::path(mHome.Path()) / "Documents" / GetCompanyName(APPLICATION_HOVRIK);
    EXPECT_EQ(brand / "Hovrik", mData);
    EXPECT_EQ(brand / "Common", mCommon);
    EXPECT_TRUE(fs::is_directory(mData));
    EXPECT_TRUE(fs::is_directory(mCommon));
}

TEST_F(DataFolders, ApplicationFolderIsTheRunningExecutablesFolder)
{
    // "tarvo" has no folder part, so the result cannot come from the given path.
    Setup(APPLICATION_TARVO, "tarvo");
    // Not the folder part of the given path ("" here) but where this program lies.
    const fs::path running = fs::read_symlink("/proc/self/exe");
    ASSERT_TRUE(mApplication.is_absolute()) << mApplication;
    // equivalent compares the files themselves, so a symbolic link or a different spelling of the
    // same folder still passes.
    EXPECT_TRUE(fs::equivalent(mApplication / running.filename(), running));
}

TEST_F(DataFolders, ExistingFoldersAreKeptSilently)
{
    EXPECT_EQ("", Setup(APPLICATION_TARVO));
    // A file is placed inside the data folder; the second setup must neither print a failure nor
    // remove it.
    std::ofstream(mData.string() + "/keep.txt") << "x";
    EXPECT_EQ("", Setup(APPLICATION_TARVO));
    EXPECT_TRUE(fs::exists(mData / "keep.txt"));
}

TEST_F(DataFolders, UserDirsDocumentsFolderIsUsed)
{
    // Entries use the "$HOME/..." form, so the temporary home stands in for $HOME; only the
    // Documents entry decides the data folder.
    WriteUserDirs(mHome / ".config",
                  "# written by the desktop\n"
                  "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                  "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    EXPECT_EQ("", Setup(APPLICATION_TARVO));
    EXPECT_EQ(fs::path(mHome.Path()) / "Papers" / "Feldrune" / "Tarvo", mData);
    EXPECT_TRUE(fs::is_directory(mData));
    // The default Documents folder must not be made as well when user-dirs.dirs names another one.
    EXPECT_FALSE(fs::exists(mHome / "Documents"));
}

TEST_F(DataFolders, XdgConfigHomeLocatesUserDirs)
{
    CTempDir config;
    CTempDir documents;
    WriteUserDirs(config.Path(), "XDG_DOCUMENTS_DIR=\"" + documents.Path() + "\"\n");
    // Overrides the fixture's unset value for this test only; this local is destroyed at the end
    // of the body, before the fixture's members.
    CScopedEnv configEnv("XDG_CONFIG_HOME", config.Path());
    EXPECT_EQ("", Setup(APPLICATION_TARVO));
    EXPECT_EQ(fs::path(documents.Path()) / "Feldrune" / "Tarvo", mData);
    EXPECT_TRUE(fs::is_directory(mData));
}

TEST_F(DataFolders, RelativeUserDirsEntryFallsBackToHomeDocuments)
{
    // A relative entry is ignored rather than resolved against the working folder, which the last
    // check confirms.
    WriteUserDirs(mHome / ".config", "XDG_DOCUMENTS_DIR=\"Papers\"\n");
    EXPECT_EQ("", Setup(APPLICATION_TARVO));
    EXPECT_EQ(fs::path(mHome.Path()) / "Documents" / "Feldrune" / "Tarvo", mData);
    EXPECT_FALSE(fs::exists(fs::current_path() / "Papers"));
}

TEST_F(DataFolders, FileInPlaceOfTheDataFolderIsReported)
{
    fs::create_directories(mHome / "Documents/Feldrune");
    std::ofstream(mHome / "Documents/Feldrune/Tarvo") << "not a folder";
    // Only the application data step fails here; the brand folder exists, so the Common folder is
    // still made.
    EXPECT_EQ("Could not create Application Data directory\n", Setup(APPLICATION_TARVO));
    // The path stays set; its users find no folder there.
    EXPECT_EQ(fs::path(mHome.Path()) / "Documents/Feldrune/Tarvo", mData);
    EXPECT_TRUE(fs::is_directory(mCommon));
}

TEST_F(DataFolders, FileInPlaceOfTheBrandFolderReportsEveryStep)
{
    fs::create_directories(mHome / "Documents");
    std::ofstream(mHome / "Documents/Feldrune") << "not a folder";
    // With the brand folder blocked by a file, all three steps fail and report in this order:
    // Data, Common Data, Application Data.
    EXPECT_EQ("Could not create Data directory\n"
              "Could not create Common Data directory\n"
              "Could not create Application Data directory\n",
              Setup(APPLICATION_TARVO));
}

// With neither HOME nor a user-database entry, the data folders stay empty and standard
// error says so; nothing is made in the working folder.
TEST(DataFoldersDeathTest, NoHomeLeavesDataFoldersEmpty)
{
    // Changing the user id requires root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to become a user without a user-database entry";
    // Counts up from 54321 to the first id with no user-database entry, so the child cannot find a
    // home folder through getpwuid either.
    uid_t stranger = 54321;
    while (::getpwuid(stranger) != nullptr)
        ++stranger;
    CTempDir work;
    // Opens the folder to everyone so the child can still enter and read it after it drops to the
    // stranger id.
    fs::permissions(work.Path(), fs::all_all);
    // The block runs in a child process, so unsetenv, chdir and the id changes leave the test
    // runner alone; exit 2 marks a failed set-up step and 1 a wrong result. setgid comes before
    // setuid because once root is given up, the group can no longer be changed.
    EXPECT_EXIT(
        {
            unsetenv("HOME");
            if (::chdir(work.Path().c_str()) != 0 || ::setgid(stranger) != 0 || ::setuid(stranger) != 0)
                std::_Exit(2);
            fs::path application;
            fs::path data("stale");
            fs::path common("stale");
            gUtilsApplication.SetupFolders(APPLICATION_TARVO, application, data, common, "tarvo");
            const bool nothingMade = fs::is_empty(".");
            std::_Exit(data.empty() && common.empty() && !application.empty() && nothingMade ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "No home folder found");
}

TEST(UtilsApplicationOpen, RefusesWhatIsNotAWebLink)
{
    CTempDir bin;
    // PATH names only an empty temporary folder, so no program can be found by name during the
    // call.
    CScopedEnv path("PATH", bin.Path());
    ::testing::internal::CaptureStderr();
    gUtilsApplication.Open("file:///etc/passwd");
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Searched for rather than compared, so other text on standard error around the message is
    // allowed.
    EXPECT_NE(std::string::npos, log.find("[Utilities] Could not open \"file:///etc/passwd\"")) << log;
}
