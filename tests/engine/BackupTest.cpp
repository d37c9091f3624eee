// The backup file a unit's backup writes, and how a backup or restore ends and is heard.
#include "engine/BackupTestSupport.h"

#include <csignal>
#include <sys/resource.h>

namespace fs = boost::filesystem;

TEST_F(BackupTest, TheFileOfAUnitWithoutListsHasTheFixedLayout)
{
    CVind unit(nullptr, kUnitAddress);
    FillUnit(unit);
    ASSERT_TRUE(mBackup->Save(unit));
    EXPECT_EQ(ReadFile(File()),
              "<?xml version=\"1.0\" ?>\n"
              "<backup device=\"Kalvind\" version_firmware=\"1.05\">\n"
              "    <settings>\n"
              "        <ip>127.0.0.20</ip>\n"
              "        <subnet>255.255.255.0</subnet>\n"
              "        <mac>02:00:00:0A:0B:0C</mac>\n"
              "        <pcb_serial>1234</pcb_serial>\n"
              "        <label>Stage left</label>\n"
              "        <memories>16</memories>\n"
              "        <duplicate>false</duplicate>\n"
              "    </settings>\n"
              "    <actions />\n"
              "    <scenes />\n"
              "</backup>\n");
    EXPECT_EQ(mLog->CountContaining("Backup of unit 127.0.0.20 written to \"" + File().generic_string() + "\""), 1u);

    // Restored: "samcl", then the three settings commands in the order of the file.
    std::vector<std::string> commands;
    std::string error;
    ASSERT_TRUE(ReadBackupCommands(commands, error));
    EXPECT_EQ(commands, (std::vector<std::string>{"samcl", "slablStage left", "sseme16", "ssedu0"}));

    // A second backup replaces the first completely.
    unit.SetLabel("");
    unit.SetDuplicate(true);
    ASSERT_TRUE(mBackup->Save(unit));
    const std::string second = ReadFile(File());
    EXPECT_NE(second.find("        <label />\n"), std::string::npos) << second;
    EXPECT_NE(second.find("<duplicate>true</duplicate>"), std::string::npos);
    EXPECT_EQ(second.find("Stage left"), std::string::npos);
    ASSERT_TRUE(ReadBackupCommands(commands, error));
    EXPECT_EQ(commands, (std::vector<std::string>{"samcl", "slabl", "sseme16", "ssedu1"}));
    EXPECT_FALSE(fs::exists(File().generic_string() + ".tmp"));
}

TEST_F(BackupTest, TheUnitsRequestsSaveAndRestore)
{
    CVind unit(nullptr, kUnitAddress);
    FillUnit(unit);
    unit.Receive(MakeUnitRequest(TMessageId::ccBackup));
    // Nothing is written from the values held at the press: only a whole read after it counts.
    unit.PollAt(0.025f, 0);
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(unit.GetServiceWork(), SERVICE_BACKUP);
    AnswerWholeRead(unit, "Read after the press");
    EXPECT_EQ(unit.GetServiceWork(), SERVICE_IDLE);
    EXPECT_NE(ReadFile(File()).find("<label>Read after the press</label>"), std::string::npos);
    Request(unit, TMessageId::ccRestore);
    EXPECT_EQ(mLog->CountContaining("Restore of unit 127.0.0.20 from \"" + File().generic_string()
                                    + "\": 4 commands queued"),
              1u);
    EXPECT_NE(unit.GetServiceWork(), SERVICE_IDLE);
}

TEST_F(BackupTest, LabelsOfAnyBytesComeBackExactly)
{
    const std::string labels[] = {
        "  blanks around  ", " ", "\t\r\n", " \v\f ", "quote \" apostrophe ' <tag> & amp;",
        "control \x01\x02\x1b\x7f", "latin \xe9\xe8 utf8 \xc3\xa9", "&#x41;",
    };
    for (const std::string& label : labels)
    {
        CVind unit(nullptr, kUnitAddress);
        unit.SetLabel(label);
        ASSERT_TRUE(mBackup->Save(unit));
        std::vector<std::string> commands;
        std::string error;
        ASSERT_TRUE(ReadBackupCommands(commands, error)) << error;
        ASSERT_GE(commands.size(), 2u);
        EXPECT_EQ(commands[1], "slabl" + label);
    }
}

// What a backup cut short by the end of the program left beside the file goes when the engine
// starts; nothing else in the folder does.
TEST_F(BackupTest, TheEngineRemovesStaleTemporaryBackupFilesAtStart)
{
    const fs::path folder = File().parent_path();
    // Process numbers stay below the system's bound: one at the bound never runs. The first
    // process runs: its writer may still be at work. This process has written no backup yet: a
    // file with its number was left by an earlier run that had the same number.
    std::string bound = ReadFile("/proc/sys/kernel/pid_max");
    bound.erase(bound.find_last_not_of("\n") + 1);
    const std::string self = std::to_string(::getpid());
    const std::vector<std::string> stale = {"backup.xml." + bound + "-0.tmp", "backup.xml.4194305-12.tmp",
                                            "backup.xml.0-1.tmp", "backup.xml.99999999999999999999999-3.tmp",
                                            "backup.xml." + self + "-0.tmp"};
    const std::vector<std::string> kept = {"backup.xml",         "backup.xml.tmp",     "backup.xml.1-2.tmp.keep",
                                           "other.xml.1-2.tmp",  "backup.xml.a-2.tmp", "backup.xml.1-2.tmp~",
                                           "backupxxml.1-2.tmp", "backup.xml.1-2.tmp"};
    for (const std::string& name : stale)
    {
        WriteFile(folder / name, "<backup>");
    }
    for (const std::string& name : kept)
    {
        WriteFile(folder / name, "keep");
    }
    fs::create_directory(folder / "backup.xml.5-6.tmp");

    std::unique_ptr<CEngine> engine(new CEngine(MakeLoopbackSettings(0x7F000001u, 9)));
    EXPECT_TRUE(WaitUntil([&]() {
        return std::none_of(stale.begin(), stale.end(), [&](const std::string& name) { return fs::exists(folder / name); });
    }));
    engine.reset();
    for (const std::string& name : kept)
    {
        EXPECT_EQ(ReadFile(folder / name), "keep") << name;
    }
    EXPECT_TRUE(fs::is_directory(folder / "backup.xml.5-6.tmp"));
    EXPECT_EQ(mLog->CountContaining("left by a backup that did not end"), stale.size());
}

TEST_F(BackupTest, WithoutADataFolderNothingIsWritten)
{
    CVind unit(nullptr, kUnitAddress);
    gDataDirectory.clear();
    CBackup backup;
    EXPECT_TRUE(backup.GetFilePath().empty());
    EXPECT_FALSE(backup.Save(unit));
    EXPECT_EQ(RestoreConfirmed(unit), 0u);
    // The backup's and the restore's own lines, and each refusal as shown.
    EXPECT_EQ(mLog->CountContaining("there is no data folder"), 4u);
}

TEST_F(BackupTest, AFolderThatCannotBeMadeIsReported)
{
    WriteFile(fs::path(mTemp.Path()) / "file", "");
    gDataDirectory = fs::path(mTemp.Path()) / "file";
    testing::internal::CaptureStdout();
    CBackup backup;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not create \"Backups\" directory\n");
    CVind unit(nullptr, kUnitAddress);
    EXPECT_FALSE(backup.Save(unit));
    EXPECT_GE(mLog->CountContaining("could not be written"), 1u);
}

namespace
{
// Files may grow to `bytes` only, and going beyond fails with EFBIG instead of ending the process.
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(rlim_t bytes)
    {
        mSignal = std::signal(SIGXFSZ, SIG_IGN);
        mSet = ::getrlimit(RLIMIT_FSIZE, &mSaved) == 0;
        rlimit limit = mSaved;
        limit.rlim_cur = bytes;
        mSet = mSet && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~CFileSizeLimit()
    {
        if (mSet)
        {
            ::setrlimit(RLIMIT_FSIZE, &mSaved);
        }
        std::signal(SIGXFSZ, mSignal);
    }
    bool IsSet() const { return mSet; }

private:
    rlimit mSaved{};
    bool mSet = false;
    void (*mSignal)(int) = SIG_DFL;
};
}

TEST_F(BackupSoundTest, AFullDiskKeepsThePreviousBackupAndIsHeard)
{
    ASSERT_TRUE(mBackup->Save(*mUnit));
    const std::string previous = ReadFile(File());
    ASSERT_GT(previous.size(), 300u);
    EXPECT_EQ(Beeps(), 0u);

    mUnit->SetLabel("A label long enough that the new file cannot fit where the old one did");
    bool saved = true;
    {
        CFileSizeLimit limit(64);
        ASSERT_TRUE(limit.IsSet());
        saved = mBackup->Save(*mUnit);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(File()), previous);
    // Nothing is left beside it.
    std::size_t files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(File().parent_path()))
    {
        ++files;
        EXPECT_EQ(entry.path().filename(), "backup.xml");
    }
    EXPECT_EQ(files, 1u);
    EXPECT_EQ(mLog->CountContaining("Backup of unit 127.0.0.20 could not be written to \"" + File().generic_string()
                                    + "\": the previous file is kept"),
              1u);
    EXPECT_EQ(mLog->CountContaining("127.0.0.20 written to"), 1u);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(mReasons, std::vector<std::string>{"Backup failed: the disk is full. The backup file from before is "
                                                 "kept\nA label long enough that... (127.0.0.20)\n"
                                                 + File().generic_string()});
}

// A count that does not read answers nothing: the read waits for one that does, and no backup
// is written from the lists the unit held before. A signed count is no count: it does not wrap
// into one beyond the bounds that fails the backup.
TEST_F(BackupSoundTest, ACountThatDoesNotReadLeavesTheReadOpen)
{
    for (const char* count : {"gamcomany", "gamco-1"})
    {
        SCOPED_TRACE(count);
        fs::remove(File());
        mUnit->Receive(MakeUnitRequest(TMessageId::ccBackup));
        AnswerWholeRead(*mUnit, "Stage left", count);
        EXPECT_EQ(Beeps(), 0u);
        EXPECT_TRUE(mSuccesses.empty());
        EXPECT_FALSE(fs::exists(File()));
        for (int answer = 0; answer < 2; ++answer)
        {
            Answer(*mUnit, "gamco0");
            mUnit->PollAt(0.025f, 0);
        }
        EXPECT_EQ(Beeps(), 0u);
        EXPECT_EQ(mSuccesses, std::vector<std::string>{"Backup written: 0 lists, 0 actions, 0 tasks\nStage left "
                                                       "(127.0.0.20)\n" + File().generic_string()});
    }
}

TEST_F(BackupSoundTest, EveryFailedBackupOrRestoreIsHeardWithItsReasonAndSuccessIsToldOnceChecked)
{
    // Success: the outcome is shown once checked, the backup after a whole read of the unit, the
    // restore after the unit was read back.
    const std::string path = "\n" + File().generic_string();
    mUnit->Receive(MakeUnitRequest(TMessageId::ccBackup));
    AnswerWholeRead(*mUnit, "Stage left");
    EXPECT_EQ(Beeps(), 0u);
    EXPECT_EQ(mSuccesses, std::vector<std::string>{"Backup written: 0 lists, 0 actions, 0 tasks\nStage left (127.0.0.20)" + path});
    Request(*mUnit, TMessageId::ccRestore);
    Answer(*mUnit, "gamco0");  // the clearing is confirmed
    mUnit->PollAt(0.025f, 0);
    AnswerWholeRead(*mUnit, "Stage left");
    EXPECT_EQ(Beeps(), 0u);
    EXPECT_EQ(mSuccesses, std::vector<std::string>{"Restore complete: checked all 0 lists, "
                                                   "0 actions and 0 tasks\nStage left (127.0.0.20)"});

    // A missing file and ones that do not read or hold more than a unit can.
    const std::string where = "\nStage left (127.0.0.20)" + path;
    struct Case
    {
        const char* content;  // null: no file
        std::string reason;
    };
    const Case cases[] = {
        {nullptr, "Restore refused: there is no backup file" + where},
        {"<backup><settings>", "Restore refused: the file is not whole XML: an element is not closed, or closed by "
                               "another's end tag" + where},
        {"<restore />", "Restore refused: the file has no \"backup\" element" + where},
    };
    for (const Case& c : cases)
    {
        fs::remove(File());
        if (c.content != nullptr)
        {
            WriteFile(File(), c.content);
        }
        Request(*mUnit, TMessageId::ccRestore);
        EXPECT_EQ(Beeps(), 1u);
        EXPECT_EQ(mReasons, std::vector<std::string>{c.reason});
    }
    WriteFile(File(), Document(ListsDocument({{CBackupFormat::kMaxCount + 1}})));
    Request(*mUnit, TMessageId::ccRestore);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(mReasons, std::vector<std::string>{"Restore refused: the backup holds more than 1024 lists, actions of a "
                                                 "list or tasks of an action" + where});

    // A folder that cannot be written to.
    fs::remove(File());
    fs::remove(File().parent_path());
    WriteFile(File().parent_path(), "a file in place of the folder");
    mUnit->Receive(MakeUnitRequest(TMessageId::ccBackup));
    AnswerWholeRead(*mUnit, "Stage left");
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(mReasons, std::vector<std::string>{"Backup failed: a part of the folder's path is not a folder. No "
                                                 "backup file was written\nStage left (127.0.0.20)"
                                                 + path});

    // No data folder.
    gDataDirectory.clear();
    mUnit->Receive(MakeUnitRequest(TMessageId::ccBackup));
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(mReasons, std::vector<std::string>{"Backup failed: there is no data folder\nStage left (127.0.0.20)"});
    Request(*mUnit, TMessageId::ccRestore);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(mReasons, std::vector<std::string>{"Restore refused: there is no data folder\nStage left (127.0.0.20)"});
}

// While a backup runs, the unit answers what it does and how far it is, and notifies each change;
// afterwards it is idle again.
TEST_F(BackupSoundTest, AServiceWorkAndItsProgressAreAnsweredAndNotified)
{
    const auto ask = [&]() {
        mProbe.Clear();
        mUnit->Receive(MakeUnitRequest(TMessageId::ccGetServiceWork));
        mUnit->Receive(MakeUnitRequest(TMessageId::ccGetServiceProgress));
        mEngine->DeliverToProxy();
        const auto work = mProbe.GetReplies(TModuleId::Vind, TMessageId::ccGetServiceWork);
        const auto progress = mProbe.GetReplies(TModuleId::Vind, TMessageId::ccGetServiceProgress);
        EXPECT_EQ(work.size(), 1u);
        EXPECT_EQ(progress.size(), 1u);
        return std::make_pair(work.empty() ? 99u : work[0].GetArgument1().GetUnsigned(),
                              progress.empty() ? -1.0f : progress[0].GetArgument1().GetFloat());
    };
    EXPECT_EQ(ask(), std::make_pair(std::uint32_t(SERVICE_IDLE), 0.0f));
    mUnit->Receive(MakeUnitRequest(TMessageId::ccBackup));
    mEngine->DeliverToProxy();
    EXPECT_EQ(mProbe.CountNotify(TModuleId::Vind, NOTIFY_SERVICE_WORK), 1u);
    EXPECT_EQ(ask(), std::make_pair(std::uint32_t(SERVICE_BACKUP), 0.0f));
    // Half of the poll values answered: half of what was asked so far.
    for (const char* reply : {"gtoem0", "gverf1.05.2", "gverp2.01.0", "gsubn255.255.255.0", "gdate2024-01-01",
                              "gtime12:00:00", "gpser1234", "gseme16", "gsedu0"})
    {
        Answer(*mUnit, reply);
    }
    mUnit->PollAt(0.025f, 0);
    mEngine->DeliverToProxy();
    EXPECT_GE(mProbe.CountNotify(TModuleId::Vind, NOTIFY_SERVICE_WORK), 1u);
    const auto half = ask();
    EXPECT_EQ(half.first, std::uint32_t(SERVICE_BACKUP));
    EXPECT_FLOAT_EQ(half.second, 9.0f / 17.0f);
    AnswerWholeRead(*mUnit, "Stage left");
    mEngine->DeliverToProxy();
    EXPECT_GE(mProbe.CountNotify(TModuleId::Vind, NOTIFY_SERVICE_WORK), 2u);
    EXPECT_EQ(ask(), std::make_pair(std::uint32_t(SERVICE_IDLE), 0.0f));
}
