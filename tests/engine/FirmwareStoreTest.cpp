// The firmware store on disk and the firmware list's answers to the front end.
#include "engine/Firmware.h"
#include "engine/FirmwareManager.h"

#include "EngineProbe.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include "shared/foundation/Globals.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace
{
// A data folder and an application folder with three shipped files, for one test.
class FirmwareStoreTest : public ::testing::Test
{
protected:
    // gApplicationDirectory is saved before CProbeLog is made, and gDataDirectory after it. That
    // way each save pairs with its restore in TearDown.
    void SetUp() override
    {
        mSavedApplication = gApplicationDirectory;
        mLog.reset(new CProbeLog());  // a logger without files; it clears the data folder
        // This reads the folder after the log has cleared it. TearDown first puts back that empty
        // value, then destroys the log, whose destructor restores the folder from before the test;
        // the two steps must stay in this order.
        mSavedData = gDataDirectory;
        mData = fs::path(mTemp.Path()) / "data";
        mApplication = fs::path(mTemp.Path()) / "app";
        fs::create_directories(mData);
        fs::create_directories(mApplication / "firmware");
        // Two firmware files of 100 and 2500 bytes, with names in different letter cases, and a
        // text file. The tests expect only the two .bin files in the store.
        WriteFile(mApplication / "firmware" / "a.bin", std::string(100, 'a'));
        WriteFile(mApplication / "firmware" / "FW.BIN", std::string(2500, 'f'));
        WriteFile(mApplication / "firmware" / "notes.txt", "not firmware");
        gDataDirectory = mData;
        gApplicationDirectory = mApplication;
        // The engine's thread never starts: the test plays it, makes the firmware list itself and
        // delivers the replies to a probe.
        mEngine.reset(new CEngine(WithoutThreads()));
        mEngine->SetProxy(&mProbe);
    }

    void TearDown() override
    {
        // The engine is destroyed before the globals are restored. Each test's managers are locals
        // and already gone by this point.
        mEngine.reset();
        gDataDirectory = mSavedData;
        mLog.reset();
        gApplicationDirectory = mSavedApplication;
    }

    fs::path Store(const char* relative) const { return mData / relative; }

    std::unique_ptr<CFirmwareManager> MakeManager()
    {
        return std::unique_ptr<CFirmwareManager>(new CFirmwareManager(mEngine.get()));
    }

    // Gives the entries' file names in list order. The tests rely on that order: factory entries
    // first, user entries last.
    static std::vector<std::string> Names(const CFirmwareManager& manager)
    {
        std::vector<std::string> names;
        for (unsigned i = 0; i < manager.GetCount(); ++i)
        {
            names.push_back(fs::path(manager.GetFirmware(i)->GetPath()).filename().string());
        }
        return names;
    }


    // The probe is cleared first, so the result holds only what was queued since the previous
    // delivery.
    std::vector<CMessage> Deliver()
    {
        mProbe.Clear();
        mEngine->DeliverToProxy();
        return mProbe.GetMessages();
    }

    // mTemp is declared first, so it is destroyed last. mEngine is declared after mProbe, so the
    // engine goes before the receiver it points to.
    CTempDir mTemp;
    fs::path mData;
    fs::path mApplication;
    fs::path mSavedData;
    fs::path mSavedApplication;
    std::unique_ptr<CProbeLog> mLog;
    CProbeReceiver mProbe;
    std::unique_ptr<CEngine> mEngine;
};
}

TEST_F(FirmwareStoreTest, FirstStartBuildsTheStoreAndListsTheShippedFiles)
{
    std::unique_ptr<CFirmwareManager> manager = MakeManager();

    EXPECT_TRUE(fs::is_directory(Store("Firmware")));
    EXPECT_TRUE(fs::is_directory(Store("Firmware/Factory")));
    EXPECT_TRUE(fs::is_directory(Store("Firmware/User")));
    // The first build writes this version text. The rebuild cases below compare against it.
    EXPECT_EQ(ReadFile(Store("Firmware/version.txt")), "1.01.3\n");
    // notes.txt is not copied, so only the two .bin files reach Factory.
    EXPECT_EQ(FilesIn(Store("Firmware/Factory")), (std::set<std::string>{"a.bin", "FW.BIN"}));
    EXPECT_EQ(ReadFile(Store("Firmware/Factory/FW.BIN")), std::string(2500, 'f'));

    std::vector<std::string> names = Names(*manager);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"FW.BIN", "a.bin"}));
    for (unsigned i = 0; i < manager->GetCount(); ++i)
    {
        EXPECT_EQ(fs::path(manager->GetFirmware(i)->GetPath()).parent_path(), Store("Firmware/Factory"));
    }
    // Exactly one loading line: constructing a manager reads the store once.
    EXPECT_EQ(mLog->CountContaining("Loading from \"" + Store("Firmware").generic_string() + "\""), 1u);
    EXPECT_EQ(mLog->CountContaining("2 firmwares loaded"), 1u);
    // The list notification is queued during construction but reaches the probe only when Deliver
    // runs.
    EXPECT_EQ(mProbe.CountNotify(TModuleId::FirmwareManager, NOTIFY_LIST), 0u);
    Deliver();
    EXPECT_EQ(mProbe.CountNotify(TModuleId::FirmwareManager, NOTIFY_LIST), 1u);
}

TEST_F(FirmwareStoreTest, VersionFileDecidesWhetherTheStoreIsRebuilt)
{
    struct Case
    {
        const char* versionText;  // null: the version file is a folder that is not empty
        bool rebuilt;
    };
    // The store is kept when the version file reads as this version or newer. It is rebuilt when
    // the text is older, empty, unreadable as a version, or not a file. For example, "1.02.0"
    // keeps old.bin in Factory, while "1.01.2" removes it.
    const Case cases[] = {
        {"1.01.3\n", false}, {"1.02.0\n", false}, {"2.00.0\n", false}, {"1.01.2\n", true},
        {"", true},          {"abc\n", true},     {"1.x.3\n", true},   {nullptr, true},
    };
    // The first manager builds the store. The User file added after it must survive every case,
    // whether rebuilt or not.
    MakeManager();
    WriteFile(Store("Firmware/User/mine.bin"), "operator's own");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.versionText != nullptr ? c.versionText : "(a folder)");
        // remove_all also clears away the folder that the last case makes in place of the version
        // file.
        fs::remove_all(Store("Firmware/version.txt"));
        if (c.versionText != nullptr)
        {
            WriteFile(Store("Firmware/version.txt"), c.versionText);
        }
        else
        {
            fs::create_directory(Store("Firmware/version.txt"));
            WriteFile(Store("Firmware/version.txt/inside"), "");
        }
        // old.bin stands for what a previous build left in Factory: it survives only when the
        // store is kept.
        WriteFile(Store("Firmware/Factory/old.bin"), "left from before");

        std::unique_ptr<CFirmwareManager> manager = MakeManager();

        EXPECT_EQ(fs::exists(Store("Firmware/Factory/old.bin")), !c.rebuilt);
        EXPECT_TRUE(fs::exists(Store("Firmware/User/mine.bin")));
        if (c.versionText == nullptr)
        {
            // Left alone, and the failure logged: the next start tries again.
            EXPECT_TRUE(fs::is_directory(Store("Firmware/version.txt")));
            // Only the last case puts a folder there, so the log holds this failure line exactly
            // once.
            EXPECT_EQ(mLog->CountContaining("Failed to delete file: " + Store("Firmware/version.txt").generic_string()),
                      1u);
        }
        else if (c.rebuilt)
        {
            EXPECT_EQ(ReadFile(Store("Firmware/version.txt")), "1.01.3\n");
        }
        // Factory first, then User.
        const std::vector<std::string> names = Names(*manager);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.back(), "mine.bin");
        // A kept store lists a.bin, FW.BIN, old.bin and mine.bin, which is 4. A rebuilt one has
        // lost old.bin, which gives 3.
        EXPECT_EQ(names.size(), c.rebuilt ? 3u : 4u);
    }
}

TEST_F(FirmwareStoreTest, AMissingFolderRebuildsAndKeepsTheOperatorsFiles)
{
    // Each round removes one part of a complete store. Any missing part rebuilds Factory and
    // restores the version file and User, while files already in User are kept.
    for (const char* removed : {"Firmware/User", "Firmware/Factory", "Firmware/version.txt"})
    {
        SCOPED_TRACE(removed);
        // The first round builds the store, and later rounds start from the store the previous
        // round rebuilt, so all three parts are present before one is removed.
        MakeManager();
        WriteFile(Store("Firmware/Factory/old.bin"), "left from before");
        if (std::string(removed) != "Firmware/User")
        {
            WriteFile(Store("Firmware/User/mine.bin"), "operator's own");
        }
        fs::remove_all(Store(removed));

        std::unique_ptr<CFirmwareManager> manager = MakeManager();

        EXPECT_FALSE(fs::exists(Store("Firmware/Factory/old.bin")));
        EXPECT_EQ(FilesIn(Store("Firmware/Factory")), (std::set<std::string>{"a.bin", "FW.BIN"}));
        EXPECT_TRUE(fs::is_directory(Store("Firmware/User")));
        EXPECT_EQ(ReadFile(Store("Firmware/version.txt")), "1.01.3\n");
        if (std::string(removed) != "Firmware/User")
        {
            EXPECT_TRUE(fs::exists(Store("Firmware/User/mine.bin")));
        }
    }
}

TEST_F(FirmwareStoreTest, AFailedCopyLeavesNoVersionFileSoTheNextStartBuildsAgain)
{
    // Files may grow to 1000 bytes only: the 2500-byte shipped file cannot be copied.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignoring it
    // makes the write fail with an error instead, so the manager sees a failed copy.
    void (*savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::unique_ptr<CFirmwareManager> manager = MakeManager();
    // Limit and handler are put back right after construction, so the rest of the test and the
    // later tests write freely.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_EQ(mLog->CountContaining("Failed to copy file: " + (mApplication / "firmware" / "FW.BIN").generic_string()),
              1u);
    // After a failed copy no version file is written, so the store is not marked current. The
    // 100-byte a.bin was still copied.
    EXPECT_FALSE(fs::exists(Store("Firmware/version.txt")));
    EXPECT_TRUE(fs::exists(Store("Firmware/Factory/a.bin")));
    manager.reset();

    // With normal limits the missing version file forces a rebuild, which copies FW.BIN whole.
    manager = MakeManager();
    EXPECT_EQ(ReadFile(Store("Firmware/version.txt")), "1.01.3\n");
    EXPECT_EQ(ReadFile(Store("Firmware/Factory/FW.BIN")), std::string(2500, 'f'));
    EXPECT_EQ(manager->GetCount(), 2u);
}

TEST_F(FirmwareStoreTest, AFailedRebuildOfACurrentlyMarkedStoreIsRetriedAtTheNextStart)
{
    // A store marked current but missing its Factory folder is rebuilt; when that rebuild fails,
    // the old version file must not stay behind to mark the half-built store current.
    MakeManager();
    // Removing Factory while the version file still marks the store current forces a rebuild at
    // the next construction.
    fs::remove_all(Store("Firmware/Factory"));
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    MakeManager();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    // The version file that existed before the failed rebuild is gone, and Factory exists but
    // holds only part of the files.
    EXPECT_FALSE(fs::exists(Store("Firmware/version.txt")));
    EXPECT_TRUE(fs::is_directory(Store("Firmware/Factory")));

    // Nothing marks the store current, so this construction rebuilds it completely.
    std::unique_ptr<CFirmwareManager> manager = MakeManager();
    EXPECT_EQ(ReadFile(Store("Firmware/version.txt")), "1.01.3\n");
    EXPECT_EQ(ReadFile(Store("Firmware/Factory/FW.BIN")), std::string(2500, 'f'));
    EXPECT_EQ(manager->GetCount(), 2u);
}

TEST_F(FirmwareStoreTest, WithoutAnAbsoluteDataFolderNothingIsTouched)
{
    const fs::path cwd = fs::current_path();
    // The working folder moves into the temporary folder, so a relative data folder would resolve
    // there and anything created would be caught by the checks.
    fs::current_path(mTemp.Path());
    // Both the empty folder and the relative folder are refused: the list stays empty and nothing
    // is created.
    for (const char* folder : {"", "relative/data"})
    {
        SCOPED_TRACE(folder);
        gDataDirectory = folder;
        std::unique_ptr<CFirmwareManager> manager = MakeManager();
        EXPECT_EQ(manager->GetCount(), 0u);
        EXPECT_FALSE(fs::exists(fs::path(mTemp.Path()) / "Firmware"));
        EXPECT_FALSE(fs::exists(fs::path(mTemp.Path()) / "relative"));
    }
    fs::current_path(cwd);
    // At least one "No data folder" line is expected per case.
    EXPECT_GE(mLog->CountContaining("No data folder"), 2u);
    // gDataDirectory never pointed at mData in this test, so no store appears there either.
    EXPECT_FALSE(fs::exists(Store("Firmware")));
}

TEST_F(FirmwareStoreTest, LinksInTheStoreAreNeverFollowed)
{
    // A linked store is left alone, and so is what the link points to.
    const fs::path elsewhere = fs::path(mTemp.Path()) / "elsewhere";
    fs::create_directories(elsewhere / "Factory");
    WriteFile(elsewhere / "Factory" / "keep.bin", "not ours");
    // The store itself is a link to a folder outside the data folder. The manager writes nothing
    // through it: keep.bin stays, no version file appears there, and one log line reports the
    // link.
    fs::create_symlink(elsewhere, Store("Firmware"));
    MakeManager();
    EXPECT_TRUE(fs::exists(elsewhere / "Factory" / "keep.bin"));
    EXPECT_FALSE(fs::exists(elsewhere / "version.txt"));
    EXPECT_EQ(mLog->CountContaining("is a link"), 1u);

    // A linked Factory is removed as a link; the folder it pointed to keeps its files.
    fs::remove(Store("Firmware"));
    // Only User is real. With no version file the store is rebuilt, and the linked Factory is
    // replaced by a real folder.
    fs::create_directories(Store("Firmware/User"));
    fs::create_symlink(elsewhere / "Factory", Store("Firmware/Factory"));
    std::unique_ptr<CFirmwareManager> manager = MakeManager();
    EXPECT_TRUE(fs::exists(elsewhere / "Factory" / "keep.bin"));
    EXPECT_FALSE(fs::is_symlink(Store("Firmware/Factory")));
    EXPECT_EQ(FilesIn(Store("Firmware/Factory")), (std::set<std::string>{"a.bin", "FW.BIN"}));
    EXPECT_EQ(manager->GetCount(), 2u);
}

TEST_F(FirmwareStoreTest, AFileInPlaceOfTheStoreIsLoggedNotFatal)
{
    // A plain file named Firmware blocks creating the folder. The manager logs the failure, lists
    // nothing and leaves the file's content as it was.
    WriteFile(Store("Firmware"), "a file, not a folder");
    std::unique_ptr<CFirmwareManager> manager = MakeManager();
    // The expected text includes the opening parenthesis that follows the path in the log line.
    EXPECT_EQ(mLog->CountContaining("Failed to create directory: " + Store("Firmware").generic_string() + " ("), 1u);
    EXPECT_EQ(manager->GetCount(), 0u);
    EXPECT_EQ(ReadFile(Store("Firmware")), "a file, not a folder");
}

TEST_F(FirmwareStoreTest, RequestsAreAnsweredFromTheList)
{
    std::unique_ptr<CFirmwareManager> manager = MakeManager();
    // A known last-write date, noon UTC so that the date is the same in every time zone's UTC.
    struct tm noon = {};
    noon.tm_year = 2021 - 1900;
    noon.tm_mon = 2;
    noon.tm_mday = 4;
    noon.tm_hour = 12;
    // timegm reads the fields as UTC. tm_mon counts from zero, so 2 here matches month 3 in the
    // gregorian date checked below.
    const std::time_t written = timegm(&noon);
    fs::last_write_time(Store("Firmware/Factory/FW.BIN"), written);
    // A new manager reads the entry again with the changed write time; the first one read the file
    // before the change.
    manager.reset();
    manager = MakeManager();  // the store is current: the list is read again, nothing copied
    // This clears the notifications queued by construction, so the next delivery holds only the
    // reply.
    Deliver();

    CMessage count = MakeRequest(TModuleId::FirmwareManager, TMessageId::GetCount);
    // Index2 7 must come back unchanged in the reply.
    count.SetIndex2(7);
    manager->Dispatch(count);
    std::vector<CMessage> replies = Deliver();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].GetModule(), TModuleId::FirmwareManager);
    EXPECT_EQ(replies[0].GetId(), TMessageId::GetCount);
    EXPECT_EQ(replies[0].GetIndex2(), 7);
    EXPECT_EQ(replies[0].GetArgument1().GetUnsigned(), 2u);

    // This test does not fix the order of the two factory entries, so the index of FW.BIN is
    // looked up.
    int big = -1;
    for (unsigned i = 0; i < manager->GetCount(); ++i)
    {
        if (fs::path(manager->GetFirmware(i)->GetPath()).filename() == "FW.BIN")
        {
            big = static_cast<int>(i);
        }
    }
    ASSERT_GE(big, 0);
    // The label reply carries the full path, the date reply the file's write date, and the size
    // reply the size in bytes. Each keeps module Firmware and the entry's index.
    manager->Dispatch(MakeRequest(TModuleId::Firmware, TMessageId::GetLabel, big));
    manager->Dispatch(MakeRequest(TModuleId::Firmware, TMessageId::ccGetDate, big));
    manager->Dispatch(MakeRequest(TModuleId::Firmware, TMessageId::ccGetSize, big));
    replies = Deliver();
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0].GetArgument1().GetString(), Store("Firmware/Factory/FW.BIN").generic_string());
    EXPECT_EQ(replies[1].GetArgument1().GetDate(), CDate(boost::gregorian::date(2021, 3, 4)));
    EXPECT_EQ(replies[2].GetArgument1().GetUnsigned(), 2500u);
    for (const CMessage& reply : replies)
    {
        EXPECT_EQ(reply.GetModule(), TModuleId::Firmware);
        EXPECT_EQ(reply.GetIndex1(), big);
    }

    // No entry at the count, none at -1, no answer to other requests.
    manager->Dispatch(MakeRequest(TModuleId::Firmware, TMessageId::GetLabel, 2));
    // Index 2 equals the count and -1 is before the first entry. A path request, a Refresh with
    // nothing changed, and a request of another module all go unanswered.
    manager->Dispatch(MakeRequest(TModuleId::Firmware, TMessageId::GetLabel, -1));
    manager->Dispatch(MakeRequest(TModuleId::Firmware, TMessageId::ccGetPath, 0));
    manager->Dispatch(MakeRequest(TModuleId::FirmwareManager, TMessageId::Refresh));
    manager->Dispatch(MakeRequest(TModuleId::Vind, TMessageId::GetCount));
    EXPECT_TRUE(Deliver().empty());
}

TEST_F(FirmwareStoreTest, ClearEmptiesTheListAndNotifiesOnce)
{
    std::unique_ptr<CFirmwareManager> manager = MakeManager();
    Deliver();
    // Clear releases both entries and sends one list notification.
    manager->Dispatch(MakeRequest(TModuleId::FirmwareManager, TMessageId::Clear));
    Deliver();
    EXPECT_EQ(manager->GetCount(), 0u);
    EXPECT_EQ(mProbe.CountNotify(TModuleId::FirmwareManager, NOTIFY_LIST), 1u);
    // Each entry was out of the list when it said goodbye.
    std::vector<CMessage> releases;
    for (const CMessage& message : mProbe.GetMessages())
    {
        if (message.GetModule() == TModuleId::Firmware)
        {
            releases.push_back(message);
        }
    }
    ASSERT_EQ(releases.size(), 2u);
    for (const CMessage& release : releases)
    {
        EXPECT_EQ(release.GetArgument1().GetUnsigned(), static_cast<std::uint32_t>(NOTIFY_RELEASE));
        // Each release carries index1 -1, because its entry had already left the list.
        EXPECT_EQ(release.GetIndex1(), -1);
    }

    // A second Clear on an empty list sends nothing: no release and no list notification.
    manager->Dispatch(MakeRequest(TModuleId::FirmwareManager, TMessageId::Clear));
    EXPECT_TRUE(Deliver().empty());
    manager->Dispatch(MakeRequest(TModuleId::FirmwareManager, TMessageId::GetCount));
    std::vector<CMessage> replies = Deliver();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].GetArgument1().GetUnsigned(), 0u);

    // Destroying the manager sends its own release. It sends no list notification, because the
    // list was already empty.
    manager.reset();
    Deliver();
    EXPECT_EQ(mProbe.CountNotify(TModuleId::FirmwareManager, NOTIFY_LIST), 0u);
    EXPECT_EQ(mProbe.CountNotify(TModuleId::FirmwareManager, NOTIFY_RELEASE), 1u);
}

TEST_F(FirmwareStoreTest, RefreshListsTheStoreAgainAndNotifiesOnlyAChange)
{
    std::unique_ptr<CFirmwareManager> manager = MakeManager();
    Deliver();
    // Dispatches Refresh and returns only the messages it caused, since Deliver clears the probe
    // first.
    const auto refresh = [&]() {
        manager->Dispatch(MakeRequest(TModuleId::FirmwareManager, TMessageId::Refresh));
        return Deliver();
    };
    const auto listNotifications = [&]() { return mProbe.CountNotify(TModuleId::FirmwareManager, NOTIFY_LIST); };

    // Unchanged: no message at all.
    EXPECT_TRUE(refresh().empty());

    // A file put into User after the start appears, after the factory files.
    WriteFile(Store("Firmware/User/mine.bin"), std::string(10, 'm'));
    // The new user file makes one list notification, and the entry is listed after the two factory
    // entries.
    refresh();
    EXPECT_EQ(listNotifications(), 1u);
    std::vector<std::string> names = Names(*manager);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[2], "mine.bin");
    EXPECT_TRUE(refresh().empty());

    // A file that changed its size is read again.
    WriteFile(Store("Firmware/User/mine.bin"), std::string(20, 'm'));
    // A size change from 10 to 20 bytes counts as a change, and the entry is read again with the
    // new size.
    refresh();
    EXPECT_EQ(listNotifications(), 1u);
    ASSERT_EQ(manager->GetCount(), 3u);
    EXPECT_EQ(manager->GetFirmware(2)->GetSize(), 20u);

    // A removed file leaves the list; the old entries said goodbye outside the list.
    fs::remove(Store("Firmware/Factory/a.bin"));
    // Removing a.bin leaves FW.BIN and mine.bin. Any release sent for the old entries carries
    // index1 -1.
    const std::vector<CMessage> messages = refresh();
    EXPECT_EQ(listNotifications(), 1u);
    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"FW.BIN", "mine.bin"}));
    for (const CMessage& message : messages)
    {
        if (message.GetModule() == TModuleId::Firmware)
        {
            EXPECT_EQ(message.GetIndex1(), -1);
        }
    }
    // The count reply confirms the two entries left after the removal.
    manager->Dispatch(MakeRequest(TModuleId::FirmwareManager, TMessageId::GetCount));
    const std::vector<CMessage> replies = Deliver();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].GetArgument1().GetUnsigned(), 2u);
}

TEST(FirmwareCompare, PathsOrderNameByName)
{
    struct Case
    {
        const char* first;
        const char* second;
        bool before;
    };
    // Paths are compared name by name, so a path whose names all begin another comes first, and
    // equal paths are not before each other. "/a/z/x.bin" comes before "/a.b/a.bin" because name
    // "a" is before "a.b". A plain character comparison would order them the other way, since '/'
    // sorts after '.'. Upper case comes before lower case.
    const Case cases[] = {
        {"/a/b.bin", "/a/c.bin", true},     {"/a/c.bin", "/a/b.bin", false},
        {"/a/b.bin", "/a/b.bin", false},    {"/a", "/a/b.bin", true},
        {"/a/b.bin", "/a", false},          {"/a/z/x.bin", "/a.b/a.bin", true},  // "a" before "a.b"
        {"/A/x.bin", "/a/x.bin", true},
    };
    for (const Case& c : cases)
    {
        // The entries are made with no engine, only to compare their paths.
        CFirmware first(nullptr, c.first);
        CFirmware second(nullptr, c.second);
        EXPECT_EQ(first.CompareByPath(second), c.before) << c.first << " vs " << c.second;
        // The free function takes pointers and must agree with the member comparison in every
        // case.
        EXPECT_EQ(CompareFirmwareByPath(&first, &second), c.before);
    }
}

TEST(FirmwareEntry, AMissingFileHasNoSizeAndTheDefaultDate)
{
    // The path does not exist: the entry reports size 0, the default date and index -1.
    CFirmware missing(nullptr, "/nonexistent/folder/x.bin");
    EXPECT_EQ(missing.GetSize(), 0u);
    EXPECT_EQ(missing.GetDate(), CDate());
    EXPECT_EQ(missing.GetIndex(), -1);
}
