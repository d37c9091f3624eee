// Backup file of a unit and the command sequence of a restore.
#include "engine/Action.h"
#include "engine/ActionList.h"
#include "engine/Backup.h"
#include "engine/BackupCommands.h"
#include "engine/BackupFile.h"
#include "engine/BackupFormat.h"
#include "engine/BackupReader.h"
#include "engine/BackupSummary.h"
#include "engine/Task.h"
#include "engine/Vind.h"
#include "engine/VindTestSupport.h"

#include "EngineProbe.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include "engine/Engine.h"
#include "engine/VindManager.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Lock.h"
#include "tools/fakeunit/FakeAddress.h"
#include "tools/fakeunit/FakeUnitHost.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace fs = boost::filesystem;

namespace
{
// A unit that is never polled and never sends: only its stored values are read.
const CIpAddress kUnitAddress(127, 0, 0, 20, 9);

class BackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLog.reset(new CProbeLog());  // a logger without files; it clears the data folder
        mSavedData = gDataDirectory;
        gDataDirectory = fs::path(mTemp.Path());
        mBackup.reset(new CBackup());
    }

    void TearDown() override
    {
        mBackup.reset();
        gDataDirectory = mSavedData;
        mLog.reset();
    }

    fs::path File() const { return fs::path(mTemp.Path()) / "Backups" / "backup.xml"; }

    // The commands a restore of this file content queues.
    std::vector<std::string> CommandsOf(const std::string& content)
    {
        WriteFile(File(), content);
        std::vector<std::string> commands;
        std::string error;
        EXPECT_TRUE(ReadBackupCommands(commands, error)) << error;
        return commands;
    }

    static std::string Document(const std::string& inside)
    {
        return "<?xml version=\"1.0\" ?>\n<backup device=\"Kalvind\" version_firmware=\"1.05\">\n" + inside
               + "\n</backup>\n";
    }

    static void FillUnit(CVind& unit)
    {
        unit.SetLabel("Stage left");
        unit.SetSubnetMask(CIpAddress(255, 255, 255, 0));
        unit.SetMacAddress(CMacAddress(0x02, 0x00, 0x00, 0x0A, 0x0B, 0x0C));
        unit.SetPcbSerial(1234);
        unit.SetMemories(16);
        unit.SetDuplicate(false);
        unit.SetVersion(CVersion(1, 5, 2));
    }

    // Feeds the reply as the unit's once the questions queued before it have gone out: an answer
    // to a question still in the queue is not taken.
    static void Answer(CVind& unit, const std::string& reply)
    {
        ASSERT_TRUE(WaitUntil([&]() { return unit.GetQueuedCount() == 0; }));
        unit.ParseReply(reply);
    }

    // Answers a whole read of a unit without lists as the unit would (every poll value and the
    // list count); the engine thread's tick that follows ends the backup or the restore's check.
    static void AnswerWholeRead(CVind& unit, const std::string& label, const std::string& listCount = "gamco0")
    {
        for (const std::string& reply :
             {std::string("gtoem0"), std::string("gverf1.05.2"), std::string("gverp2.01.0"),
              std::string("gmaca02:00:00:0A:0B:0C"), std::string("gsubn255.255.255.0"), std::string("gdate2024-01-01"),
              std::string("gtime12:00:00"), "glabl" + label, std::string("gpser1234"), std::string("gseme16"),
              std::string("gsedu0"), std::string("gseup0"), std::string("gseop0"), std::string("gsela50"),
              std::string("gselo4"), std::string("gseut0"), listCount})
        {
            Answer(unit, reply);
        }
        unit.PollAt(0.025f, 0);
        // The count, read again at the end of the read, still holds.
        Answer(unit, listCount);
        unit.PollAt(0.025f, 0);
    }

    // Asks the unit for a restore, or its examination, and ticks it as the engine thread does
    // until the file has been read and the request answered. A restore names the fingerprint
    // given, or else the one the examination gives the file now.
    static void Request(CVind& unit, TMessageId id, const CArgument& argument = CArgument())
    {
        unit.Receive(argument.GetType() == ARGUMENT_STRING ? MakeUnitRequest(id, argument) : MakeConfirmedRequest(id));
        EXPECT_TRUE(WaitUntil([&]() {
            unit.PollAt(0.025f, 0);
            return !unit.IsBackupFileBeingRead();
        }));
    }

    CTempDir mTemp;
    fs::path mSavedData;
    std::unique_ptr<CProbeLog> mLog;
    std::unique_ptr<CBackup> mBackup;
};
}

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

TEST_F(BackupTest, SettingsTextsTurnIntoCommands)
{
    struct Case
    {
        const char* settings;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"<duplicate>TRUE</duplicate>", {"ssedu1"}},
        {"<duplicate>yes</duplicate>", {"ssedu0"}},
        {"<duplicate />", {"ssedu0"}},
        {"<memories>24</memories>", {"sseme24"}},
        {"<memories>4294967295</memories>", {"sseme4294967295"}},
        {"<memories />", {}},
        // As "%u" reads it: blanks before, the number, whatever follows it (a sign is refused).
        {"<memories>24 slots</memories>", {"sseme24"}},
        {"<memories> 7</memories>", {"sseme7"}},
        {"<memories>many</memories>", {}},
        {"<label />", {"slabl"}},
        {"<label>  Two  </label>", {"slabl  Two  "}},
        // Not restored: the addresses and the serial.
        {"<ip>1.2.3.4</ip><subnet>255.0.0.0</subnet><mac>01:02:03:04:05:06</mac><pcb_serial>9</pcb_serial>", {}},
        // Document order.
        {"<memories>1</memories><label>A</label>", {"sseme1", "slablA"}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> expected = {"samcl"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(CommandsOf(Document(std::string("<settings>") + c.settings + "</settings><actions />")), expected)
            << c.settings;
    }
}

TEST_F(BackupTest, ActionListsRestoreInTheirExactOrder)
{
    const std::string file = Document(
        "<settings><label>L</label></settings>"
        "<actions>"
        "<!-- a comment does not count -->"
        "<actionlist enabled=\"false\" source=\"Show\">"
        "  <action label=\"Go\"><trigger type=\"1\" value=\"12\" flank=\"0\" />"
        "    <tasks><task type=\"3\" feature=\"4\" function=\"5\" paramter0=\"6\" paramter1=\"7\" /></tasks>"
        "  </action>"
        "</actionlist>"
        "<actionlist enabled=\"true\" source=\"kestrivanol\">"
        "  <action label=\"Touch me\" type=\"2\" colour=\"0xFF8000\"><trigger flank=\"1\" /><tasks /></action>"
        "</actionlist>"
        "<actionlist />"
        "</actions>"
        "<scenes><scene label=\"not restored\" /></scenes>");
    EXPECT_EQ(CommandsOf(file), (std::vector<std::string>{
                                    "samcl", "slablL",
                                    // List 0: disabled, a trigger list.
                                    "samadShow", "salen0 0", "salad0", "sacla0 0 Go", "sactt0 0 1", "sactv0 0 12",
                                    "sactf0 0 0", "sacad0 0 3", "satfe0 0 0 4", "satfu0 0 0 5", "satp00 0 0 6",
                                    "satp10 0 0 7",
                                    // List 1: a touch-panel list: type, colour and the flank.
                                    "samadkestrivanol", "salad1", "sacla1 0 Touch me", "sacty1 0 2",
                                    "saccl1 0 0xFF8000", "sactf1 0 1",
                                    // List 2 has no attributes: an enabled list without source, not
                                    // the values of the list before.
                                    "samad"}));
}

// The restore's commands carry their texts whole; cutting them to what a command carries is the
// restore's work's, which compares the unit with the file.
TEST_F(BackupTest, ACommandCarriesItsTextWhole)
{
    const std::string longLabel(CBackupFormat::kMaxTextBytes, 'x');
    const std::vector<std::string> commands = CommandsOf(Document(
        "<settings /><actions><actionlist source=\"S\"><action label=\"" + longLabel + "\"><trigger /></action>"
        "</actionlist></actions>"));
    ASSERT_GE(commands.size(), 4u);
    EXPECT_EQ(commands[3], "sacla0 0 " + longLabel);
}

// A file that does not read is refused with what is wrong with it, as an operator would put it;
// nothing is sent. Whatever stands in the file's place is looked at without being opened, so a
// pipe without a writer does not hold the read up.
TEST_F(BackupTest, FilesThatDoNotReadAreRefusedWithWhatIsWrong)
{
    CVind unit(nullptr, kUnitAddress);
    const auto utf16 = [](const std::string& ascii) {
        std::string text = "\xFF\xFE";
        for (char c : ascii)
        {
            text += c;
            text += '\0';
        }
        return text;
    };
    struct Case
    {
        std::function<void(const fs::path&)> make;  // puts something at the file's place
        const char* cause;
    };
    const auto content = [](const std::string& text) { return [text](const fs::path& file) { WriteFile(file, text); }; };
    const auto link = [](const char* target) { return [target](const fs::path& file) { fs::create_symlink(target, file); }; };
    const Case cases[] = {
        {[](const fs::path&) {}, "there is no backup file"},
        {[](const fs::path& file) { fs::create_directory(file); }, "a folder stands where the backup file should be"},
        {link("/dev/zero"), "a device stands where the backup file should be"},
        {link("/dev/null"), "a device stands where the backup file should be"},
        {link("backup.xml"), "the file is a link that leads round in a circle"},
        {content(""), "the file is empty"},
        {content(" \n"), "the file holds no XML element"},
        {content(utf16("<?xml version=\"1.0\" ?><backup device=\"Kalvind\"><actions /></backup>")),
         "the file is UTF-16 or UTF-32 text; a backup is UTF-8"},
        {content("<backup><settings>"), "the file is not whole XML"},
        {content("<?xml version=\"1.0\" ?>\n<restore><settings><label>x</label></settings></restore>\n"),
         "the file has no \"backup\" element"},
        {content("<?xml version=\"1.0\" ?>\n<!DOCTYPE backup [<!ENTITY x \"y\">]>\n<backup device=\"Kalvind\">"
                 "<actions /></backup>"),
         "the file declares a document type (\"<!DOCTYPE\"), which a backup never does (line 2)"},
        // Ends on a UTF-8 lead byte: the XML library would read on past the end of the text.
        {content("<?xml version=\"1.0\" ?>\n<backup><settings><label>x\xC9"),
         "the file holds bytes that are not UTF-8 text, which a backup never does (line 2)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cause);
        fs::remove_all(File());
        c.make(File());
        const std::string line =
            "Restore of unit 127.0.0.20 from \"" + File().generic_string() + "\" failed, nothing sent: " + c.cause;
        const std::size_t before = mLog->CountContaining(line);
        EXPECT_EQ(RestoreConfirmed(unit), 0u);
        EXPECT_EQ(mLog->CountContaining(line), before + 1);
    }
}

// A pipe at the file's place is refused without being opened at all. A writer waits for a reader
// beside it: a reader's open would end that wait for good (and the writer, closing at once, would
// let such a read end instead of hang). Afterwards a signal ends the wait of a writer still waiting.
TEST_F(BackupTest, APipeAtTheFilesPlaceIsRefusedWithoutBeingOpened)
{
    fs::create_directories(File().parent_path());
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    struct sigaction wake = {};
    struct sigaction saved = {};
    wake.sa_handler = [](int) {};
    sigemptyset(&wake.sa_mask);  // without SA_RESTART: the writer's open ends with EINTR
    ASSERT_EQ(::sigaction(SIGUSR1, &wake, &saved), 0);
    enum { kWaiting, kInterrupted, kOpened };
    std::atomic<int> writerEnd{kWaiting};
    const std::string fifo = File().string();
    std::thread writer([&writerEnd, fifo]() {
        const int handle = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        if (handle >= 0)
        {
            ::close(handle);
        }
        writerEnd.store(handle >= 0 ? kOpened : kInterrupted);
    });

    CVind unit(nullptr, kUnitAddress);
    EXPECT_EQ(RestoreConfirmed(unit), 0u);
    EXPECT_EQ(mLog->CountContaining("failed, nothing sent: a pipe (FIFO) stands where the backup file should be"), 1u);
    // A signal that comes before the writer waits is lost: sent until the wait has ended.
    WaitUntilDone([&]() {
        ::pthread_kill(writer.native_handle(), SIGUSR1);
        return writerEnd.load() != kWaiting;
    });
    writer.join();
    ::sigaction(SIGUSR1, &saved, nullptr);
    EXPECT_EQ(writerEnd.load(), kInterrupted) << "the pipe was opened for reading";
}

TEST_F(BackupTest, AFileNestedDeeperThanTheBoundIsRefusedBeforeParsing)
{
    // "backup" and depth - 1 levels of "a" inside, closed.
    const auto nested = [](std::size_t depth) {
        std::string text = "<backup device=\"Kalvind\"><settings /><actions />";
        for (std::size_t i = 1; i < depth; ++i)
        {
            text += "<a>";
        }
        for (std::size_t i = 1; i < depth; ++i)
        {
            text += "</a>";
        }
        return text + "</backup>";
    };
    // At the bound the file is parsed (and refused for its unknown elements); one deeper it is not.
    std::vector<std::string> commands;
    std::string error;
    WriteFile(File(), nested(CBackupFormat::kMaxNestingDepth));
    EXPECT_FALSE(ReadBackupCommands(commands, error));
    EXPECT_EQ(error, "the file's \"backup\" holds an element \"a\" that a backup never holds there");
    WriteFile(File(), nested(CBackupFormat::kMaxNestingDepth + 1));
    EXPECT_FALSE(ReadBackupCommands(commands, error));
    EXPECT_TRUE(commands.empty());
    EXPECT_NE(error.find("nests its elements 17 deep"), std::string::npos) << error;

    // 40,000 levels overflowed the engine thread's stack inside the parser; such a file holds
    // more elements than any backup, too. One within that count is still refused for its depth.
    WriteFile(File(), nested(40001));
    CVind unit(nullptr, kUnitAddress);
    EXPECT_EQ(RestoreConfirmed(unit), 0u);
    EXPECT_EQ(mLog->CountContaining("failed, nothing sent: the file holds more elements than any backup (6,155)"),
              1u);
    // "settings" and "actions" beside the levels count as elements too.
    WriteFile(File(), nested(CBackupFormat::kMaxElements - 2));
    EXPECT_EQ(RestoreConfirmed(unit), 0u);
    EXPECT_EQ(mLog->CountContaining("failed, nothing sent: the file nests its elements "
                                    + std::to_string(CBackupFormat::kMaxElements - 2) + " deep"),
              1u);
    EXPECT_EQ(unit.GetServiceWork(), SERVICE_IDLE);
}

namespace
{
// A backup of lists with the given numbers of tasks per action; every list disabled.
std::string ListsDocument(const std::vector<std::vector<unsigned>>& lists)
{
    std::string text = "<settings /><actions>";
    for (const std::vector<unsigned>& actions : lists)
    {
        text += "<actionlist enabled=\"false\" source=\"S\">";
        for (const unsigned tasks : actions)
        {
            text += "<action label=\"a\"><trigger type=\"1\" value=\"2\" flank=\"0\" /><tasks>";
            for (unsigned t = 0; t < tasks; ++t)
            {
                text += "<task type=\"3\" feature=\"4\" function=\"5\" paramter0=\"6\" paramter1=\"7\" />";
            }
            text += "</tasks></action>";
        }
        text += "</actionlist>";
    }
    return text + "</actions>";
}
}

// What a download can bring in restores; a file one step beyond any bound is refused whole.
TEST_F(BackupTest, AFileBeyondTheDownloadsBoundsIsRefusedWhole)
{
    const unsigned most = CBackupFormat::kMaxCount;
    const unsigned items = CBackupFormat::kMaxItems;
    struct Case
    {
        const char* name;
        std::vector<std::vector<unsigned>> lists;
        bool restores;
    };
    const Case cases[] = {
        {"most lists", std::vector<std::vector<unsigned>>(most), true},
        {"one list more", std::vector<std::vector<unsigned>>(most + 1), false},
        {"most actions of a list", {std::vector<unsigned>(most, 0)}, true},
        {"one action more", {std::vector<unsigned>(most + 1, 0)}, false},
        {"most tasks of an action", {{most}}, true},
        {"one task more", {{most + 1}}, false},
        // One list and two actions: the rest of the items are tasks.
        {"most items", {{most - 1, items - 3 - (most - 1)}}, true},
        {"one item more", {{most, items - 3 - (most - 1)}}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFile(File(), Document(ListsDocument(c.lists)));
        std::vector<std::string> commands;
        std::string error;
        EXPECT_EQ(ReadBackupCommands(commands, error), c.restores) << error;
        EXPECT_EQ(commands.empty(), !c.restores);
        if (!c.restores)
        {
            EXPECT_NE(error.find("the backup holds"), std::string::npos) << error;
        }
    }
}

// A file larger than any backup is refused before it is read; so is one that holds far more
// elements than a backup, as soon as they are counted.
TEST_F(BackupTest, AFileLargerThanAnyBackupIsRefusedBeforeItIsRead)
{
    CVind unit(nullptr, kUnitAddress);
    {
        std::ofstream out(File().string(), std::ios::binary);
    }
    fs::resize_file(File(), CBackupFormat::kMaxFileBytes + 1);
    EXPECT_EQ(RestoreConfirmed(unit), 0u);
    EXPECT_EQ(mLog->CountContaining("failed, nothing sent: the file is "), 1u);
    // The restore's own line, and the refusal as shown.
    EXPECT_EQ(mLog->CountContaining(", larger than any backup ("), 2u);

    // 400,000 lists: about 12 MB.
    std::string lists = "<actions>";
    for (unsigned i = 0; i < 400000; ++i)
    {
        lists += "<actionlist enabled=\"true\" source=\"S\" />\n";
    }
    WriteFile(File(), Document(lists + "</actions>"));
    EXPECT_EQ(RestoreConfirmed(unit), 0u);
    EXPECT_EQ(mLog->CountContaining("failed, nothing sent: the file holds more elements than any backup"), 1u);
    EXPECT_EQ(unit.GetServiceWork(), SERVICE_IDLE);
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
// Two fake units on loopback: the first with action lists, the second empty.
class BackupRoundTripTest : public BackupTest
{
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        mSavedSuperuser = gSuperuser;
        gSuperuser = 1;
        CFakeUnitState source = CFakeUnitState::MakeDefault(1, CFakeAddress::FromText("127.0.0.2"));
        source.AddSampleActionLists();
        source.label = " Stage \"left\"\t";
        source.memories = 24;
        source.duplicate = true;
        ASSERT_EQ(mHost.AddUnit(source), 0) << mHost.GetLastError();
        ASSERT_EQ(mHost.AddUnit("127.0.0.3"), 1) << mHost.GetLastError();
        ASSERT_TRUE(mHost.Start("127.0.0.1", 0)) << mHost.GetLastError();
    }

    void TearDown() override
    {
        mHost.Stop();
        gSuperuser = mSavedSuperuser;
        BackupTest::TearDown();
    }

    CIpAddress AddressOf(size_t unit) const { return CIpAddress(mHost.GetBoundIp(unit), mHost.GetBoundPort(unit)); }

    CFakeUnitHost mHost;
    unsigned char mSavedSuperuser = 0;
};
}

TEST_F(BackupRoundTripTest, ARestoreGivesTheOtherUnitTheSameListsAndSettings)
{
    CVind source(nullptr, AddressOf(0));
    source.PollAt(0.025f, 0);
    // The whole poll and download is in once the second task's last value has arrived.
    WaitUntilDone([&]() {
        CLock lock(source.GetLock());
        const CActionList* list = source.GetActionList(1);
        const CAction* action = list != nullptr ? list->GetAction(0) : nullptr;
        const CTask* task = action != nullptr ? action->GetTask(1) : nullptr;
        return source.GetLabel() == " Stage \"left\"\t" && source.GetDuplicate() && task != nullptr
               && task->GetParameter1() == "12";
    });
    ASSERT_TRUE(mBackup->Save(source));
    EXPECT_EQ(ReadFile(File()),
              "<?xml version=\"1.0\" ?>\n"
              "<backup device=\"Kalvind\" version_firmware=\"1.05\">\n"
              "    <settings>\n"
              "        <ip>127.0.0.2</ip>\n"
              "        <subnet>255.255.255.0</subnet>\n"
              "        <mac>02:00:00:00:00:01</mac>\n"
              "        <pcb_serial>1001</pcb_serial>\n"
              "        <label> Stage &quot;left&quot;&#x09;</label>\n"
              "        <memories>24</memories>\n"
              "        <duplicate>true</duplicate>\n"
              "    </settings>\n"
              "    <actions>\n"
              "        <actionlist enabled=\"true\" source=\"Kestrivanol\">\n"
              "            <action label=\"Start\" type=\"2\" colour=\"0xFF8000\">\n"
              "                <trigger flank=\"1\" />\n"
              "                <tasks>\n"
              "                    <task type=\"3\" feature=\"4\" function=\"5\" paramter0=\"6\" paramter1=\"7\" />\n"
              "                </tasks>\n"
              "            </action>\n"
              "        </actionlist>\n"
              "        <actionlist enabled=\"false\" source=\"Show\">\n"
              "            <action label=\"Go\">\n"
              "                <trigger type=\"1\" value=\"12\" flank=\"0\" />\n"
              "                <tasks>\n"
              "                    <task type=\"3\" feature=\"4\" function=\"5\" paramter0=\"6\" paramter1=\"7\" />\n"
              "                    <task type=\"8\" feature=\"9\" function=\"10\" paramter0=\"11\" paramter1=\"12\" />\n"
              "                </tasks>\n"
              "            </action>\n"
              "        </actionlist>\n"
              "    </actions>\n"
              "    <scenes />\n"
              "</backup>\n");

    CVind target(nullptr, AddressOf(1));
    const std::vector<std::string> expected = {
        "samcl", "slabl Stage \"left\"\t", "sseme24", "ssedu1",
        "samadKestrivanol", "salad0", "sacla0 0 Start", "sacty0 0 2", "saccl0 0 0xFF8000", "sactf0 0 1",
        "sacad0 0 3", "satfe0 0 0 4", "satfu0 0 0 5", "satp00 0 0 6", "satp10 0 0 7",
        "samadShow", "salen1 0", "salad1", "sacla1 0 Go", "sactt1 0 1", "sactv1 0 12", "sactf1 0 0",
        "sacad1 0 3", "satfe1 0 0 4", "satfu1 0 0 5", "satp01 0 0 6", "satp11 0 0 7",
        "sacad1 0 8", "satfe1 0 1 9", "satfu1 0 1 10", "satp01 0 1 11", "satp11 0 1 12",
    };
    EXPECT_EQ(RestoreConfirmed(target), expected.size());
    // The restore ends once the unit was read back whole and holds what the file holds.
    WaitUntilDone([&]() { return target.GetServiceWork() == SERVICE_IDLE; });
    EXPECT_EQ(mLog->CountContaining("Unit " + AddressOf(1).ToStringWithPort()
                                    + ": Restore complete: checked all 2 lists, 2 actions and 3 tasks | "),
              1u);
    // Each set command went out once, in the file's order; the clearing and every append were
    // confirmed by reading the count back before the next command went.
    std::vector<std::string> withReadBacks;
    for (const std::string& command : expected)
    {
        withReadBacks.push_back(command);
        const std::string word = command.substr(0, 5);
        if (word == "samcl" || word == "samad")
        {
            withReadBacks.push_back("gamco");
        }
        else if (word == "salad")
        {
            withReadBacks.push_back("galco" + command.substr(5));
        }
        else if (word == "sacad")
        {
            withReadBacks.push_back("gacco" + command.substr(5, 3));
        }
    }
    std::vector<std::string> received;
    for (const CFakeDatagram& datagram : mHost.GetReceived(1))
    {
        EXPECT_NE(datagram.handling, FAKE_REJECTED) << datagram.GetText();
        // A read-back whose answer was late (a slow build) is asked again: a read may be repeated.
        const std::string text = datagram.GetText();
        if (text[0] == 'g' && !received.empty() && received.back() == text)
        {
            continue;
        }
        received.push_back(text);
    }
    ASSERT_GE(received.size(), withReadBacks.size());
    received.resize(withReadBacks.size());
    EXPECT_EQ(received, withReadBacks);
    EXPECT_EQ(mLog->CountContaining("Restore of unit " + AddressOf(1).ToString() + " from \"" + File().generic_string()
                                    + "\": " + std::to_string(expected.size()) + " commands queued"),
              1u);

    const CFakeUnitState original = mHost.GetUnit(0);
    const CFakeUnitState restored = mHost.GetUnit(1);
    EXPECT_EQ(restored.label, original.label);
    EXPECT_EQ(restored.memories, 24u);
    EXPECT_TRUE(restored.duplicate);
    ASSERT_EQ(restored.actionLists.size(), original.actionLists.size());
    for (size_t l = 0; l < original.actionLists.size(); ++l)
    {
        const CFakeActionList& want = original.actionLists[l];
        const CFakeActionList& got = restored.actionLists[l];
        EXPECT_EQ(got.source, want.source);
        EXPECT_EQ(got.enabled, want.enabled);
        ASSERT_EQ(got.actions.size(), want.actions.size());
        for (size_t a = 0; a < want.actions.size(); ++a)
        {
            const CFakeAction& wantAction = want.actions[a];
            const CFakeAction& gotAction = got.actions[a];
            EXPECT_EQ(gotAction.label, wantAction.label);
            EXPECT_EQ(gotAction.type, wantAction.type);
            EXPECT_EQ(gotAction.colour, wantAction.colour);
            EXPECT_EQ(gotAction.triggerType, wantAction.triggerType);
            EXPECT_EQ(gotAction.triggerValue, wantAction.triggerValue);
            EXPECT_EQ(gotAction.triggerFlank, wantAction.triggerFlank);
            ASSERT_EQ(gotAction.tasks.size(), wantAction.tasks.size());
            for (size_t t = 0; t < wantAction.tasks.size(); ++t)
            {
                EXPECT_EQ(gotAction.tasks[t].type, wantAction.tasks[t].type);
                EXPECT_EQ(gotAction.tasks[t].feature, wantAction.tasks[t].feature);
                EXPECT_EQ(gotAction.tasks[t].function, wantAction.tasks[t].function);
                EXPECT_EQ(gotAction.tasks[t].parameter0, wantAction.tasks[t].parameter0);
                EXPECT_EQ(gotAction.tasks[t].parameter1, wantAction.tasks[t].parameter1);
            }
        }
    }
}

namespace
{
// The lists of a fake unit as one text, for comparing two units.
std::string ListsOf(const CFakeUnitState& unit)
{
    std::string text;
    for (const CFakeActionList& list : unit.actionLists)
    {
        text += "list " + list.source + (list.enabled ? " on\n" : " off\n");
        for (const CFakeAction& action : list.actions)
        {
            text += " action " + action.label + "|" + action.triggerType + "|" + action.triggerValue + "|"
                    + action.triggerFlank + "\n";
            for (const CFakeTask& task : action.tasks)
            {
                text += "  task " + task.type + "|" + task.feature + "|" + task.function + "|" + task.parameter0 + "|"
                        + task.parameter1 + "\n";
            }
        }
    }
    return text;
}
}

// The largest backup a download allows (one disabled list, two actions, the rest tasks: the most
// commands) goes out whole, although it holds more commands than the unit's queue.
TEST_F(BackupRoundTripTest, TheLargestBackupRestoresWhole)
{
    const unsigned firstTasks = CBackupFormat::kMaxCount - 1;
    const unsigned secondTasks = CBackupFormat::kMaxItems - 3 - firstTasks;
    ASSERT_TRUE(mHost.ChangeUnit(0, [&](CFakeUnitState& unit) {
        CFakeActionList list;
        list.source = "Show";
        list.enabled = false;
        for (const unsigned tasks : {firstTasks, secondTasks})
        {
            CFakeAction action;
            action.label = "A" + std::to_string(list.actions.size());
            action.triggerType = "1";
            action.triggerValue = "12";
            action.triggerFlank = "0";
            for (unsigned t = 0; t < tasks; ++t)
            {
                const std::string n = std::to_string(t);
                action.tasks.push_back(CFakeTask{n, n, n, n, n});
            }
            list.actions.push_back(action);
        }
        unit.actionLists = {list};
    }));
    ASSERT_TRUE(mHost.ChangeUnit(1, [](CFakeUnitState& unit) {
        unit.ackSetCommands = true;
        unit.actionLists.resize(3);
    }));
    const std::string last = std::to_string(secondTasks - 1);

    CVind source(nullptr, AddressOf(0));
    source.PollAt(0.025f, 0);
    WaitUntilDone([&]() {
        CLock lock(source.GetLock());
        const CActionList* list = source.GetActionList(0);
        const CAction* action = list != nullptr ? list->GetAction(1) : nullptr;
        const CTask* task = action != nullptr ? action->GetTask(secondTasks - 1) : nullptr;
        return task != nullptr && task->GetParameter1() == last && !source.IsDownloadRunning();
    });
    ASSERT_TRUE(mBackup->Save(source));

    CVind target(nullptr, AddressOf(1));
    const std::size_t commands = 1 + 3 + 2 + 2 * 5 + std::size_t(CBackupFormat::kMaxItems - 3) * 5;
    ASSERT_GT(commands, CVind::kMaxQueuedCommands);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RestoreConfirmed(target), commands);
    // Set commands the target received; the rest are its own poll and download.
    const auto setCommands = [&]() {
        std::size_t count = 0;
        for (const CFakeDatagram& datagram : mHost.GetReceived(1))
        {
            count += datagram.GetText().compare(0, 1, "s") == 0 ? 1 : 0;
        }
        return count;
    };
    // The test is the engine thread: its ticks drive the restore besides the transport.
    WaitUntilDone([&]() {
        target.PollAt(0.025f, 0);
        return target.GetServiceWork() == SERVICE_IDLE;
    });
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::cout << "Restored and checked " << commands << " commands in " << took.count() << " ms" << std::endl;
    EXPECT_EQ(setCommands(), commands);
    EXPECT_EQ(mLog->CountContaining(" complete: checked all 1 list, 2 actions and 2,045 tasks"), 1u);
    EXPECT_EQ(mHost.CountReceived(1, "samcl"), 1u);
    EXPECT_EQ(mLog->CountContaining("refused"), 0u);
    EXPECT_EQ(ListsOf(mHost.GetUnit(1)), ListsOf(mHost.GetUnit(0)));

    // One task more than the bounds allow: refused, nothing sent.
    std::string file = ReadFile(File());
    const std::string lastTask = "<task type=\"0\"";
    file.insert(file.find(lastTask), "<task type=\"1\" />\n");
    WriteFile(File(), file);
    EXPECT_EQ(RestoreConfirmed(target), 0u);
    EXPECT_EQ(target.GetServiceWork(), SERVICE_IDLE);
    EXPECT_EQ(mLog->CountContaining("failed, nothing sent: the backup holds 2049 lists, actions and tasks"), 1u);
    ASSERT_TRUE(target.QueueCommand("blink"));
    ASSERT_TRUE(mHost.WaitForReceived(1, "blink", 1, 20000));
    EXPECT_EQ(setCommands(), commands);
}

namespace
{
// A unit whose replies reach a probe through a unit list and an engine without threads, so that
// the failure sound can be heard.
class BackupSoundTest : public BackupTest
{
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        CEngineSettings settings;
        settings.startThread = [](const std::string&, std::function<void()>) { return std::thread(); };
        mEngine.reset(new CEngine(settings));
        mEngine->SetProxy(&mProbe);
        mManager.reset(new CVindManager(mEngine.get(), settings));
        mUnit.reset(new CVind(mManager.get(), kUnitAddress));
        FillUnit(*mUnit);
    }

    void TearDown() override
    {
        mUnit.reset();
        mManager.reset();
        mEngine.reset();
        BackupTest::TearDown();
    }

    // Failure sounds asked for since the last call; their reasons go to mReasons, and the
    // texts of the success sounds to mSuccesses.
    std::size_t Beeps()
    {
        mProbe.Clear();
        mEngine->DeliverToProxy();
        const auto beeps = mProbe.GetReplies(TModuleId::Engine, TMessageId::ccBeepFailure);
        mReasons.clear();
        for (const CMessage& beep : beeps)
        {
            mReasons.push_back(beep.GetArgument1().GetString());
        }
        mSuccesses.clear();
        for (const CMessage& beep : mProbe.GetReplies(TModuleId::Engine, TMessageId::ccBeepSuccess))
        {
            mSuccesses.push_back(beep.GetArgument1().GetString());
        }
        return beeps.size();
    }
    std::vector<std::string> mReasons;
    std::vector<std::string> mSuccesses;

    CProbeReceiver mProbe;
    std::unique_ptr<CEngine> mEngine;
    std::unique_ptr<CVindManager> mManager;
    std::unique_ptr<CVind> mUnit;
};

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

// A file the program could never have written is refused before anything is sent, with the
// reason on the screen: a structure the writer never makes, a text no unit's reply could carry,
// bytes and references the writer escapes. Values are never judged: text where a unit usually
// gives numbers restores, and so does a file without settings, as the writer's own files do.
TEST_F(BackupSoundTest, AFileTheProgramCouldNotHaveWrittenIsRefusedBeforeAnythingIsSent)
{
    const std::string where = "\nStage left (127.0.0.20)\n" + File().generic_string();
    const std::string settings = "<settings><label>L</label><memories>16</memories></settings>";
    const std::string list = "<actionlist enabled=\"true\" source=\"Show\"><action label=\"Go\">"
                             "<trigger type=\"1\" value=\"12\" flank=\"0\" /><tasks><task type=\"3\" /></tasks>"
                             "</action></actionlist>";
    const std::string lists = "<actions>" + list + "</actions>";
    const std::string tooLong(CBackupFormat::kMaxTextBytes + 1, 'x');
    struct Case
    {
        std::string content;
        std::string reason;  // empty: restored
    };
    const Case cases[] = {
        {"<backup />", "the file's backup is empty"},
        {Document(settings), "the file has no \"actions\" element"},
        {"<backup><settings /><actions /></backup>", "the file does not name the kind of unit it is of"},
        {"<backup device=\"kalvind\"><settings /><actions /></backup>",
         "the file is the backup of another kind of unit (\"kalvind\")"},
        // Structure the writer never makes: each would restore something else than the backup.
        {Document(settings + "<actions><actionList source=\"S\" /></actions>"),
         "the file's \"actions\" holds an element \"actionList\" that a backup never holds there"},
        {Document(settings + settings + lists), "the file's \"backup\" holds \"settings\" twice"},
        {Document(settings + lists + lists), "the file's \"backup\" holds \"actions\" twice"},
        {Document(lists + settings), "the file's \"settings\", \"actions\" and \"scenes\" stand in another order than a backup's"},
        {Document(settings + lists) + Document(settings + lists),
         "the file holds 2 elements at its top; a backup holds one, \"backup\""},
        {Document(settings + "<actions><actionlist source=\"S\"><action label=\"A\"><trigger /><trigger /></action>"
                  "</actionlist></actions>"),
         "the file's \"action\" holds \"trigger\" twice (list 1, action 1)"},
        {Document(settings + "<actions><actionlist source=\"S\" /><actionlist source=\"S\"><action label=\"A\">"
                  "<tasks><task type=\"3\" paramter2=\"4\" /></tasks></action></actionlist></actions>"),
         "the file's \"task\" has an attribute \"paramter2\" that a backup never has (list 2, action 1, task 1)"},
        {Document("<settings><label>L<b>old</b></label></settings>" + lists),
         "the file's \"label\" holds an element \"b\" that a backup never holds there"},
        {Document("<settings><colour>red</colour></settings>" + lists),
         "the file's \"settings\" holds an element \"colour\" that a backup never holds there"},
        {Document(settings + "<actions>stray</actions>"), "the file's \"actions\" holds text where a backup holds none"},
        // Texts no reply could carry; a number that does not fit the unit's memories.
        {Document("<settings><label>" + tooLong + "</label></settings>" + lists),
         "the label is 2,044 bytes long, longer than any value a unit gives (2,043)"},
        {Document(settings + "<actions><actionlist source=\"" + tooLong + "\" /></actions>"),
         "the source of \"actionlist\" is 2,044 bytes long, longer than any value a unit gives (2,043) (list 1)"},
        {Document("<settings><label>" + std::string(5000, 'x') + "</label></settings>" + lists),
         "the label is 5,000 bytes long, longer than any value a unit gives (2,043)"},
        // Longer in the file than any value can be written: refused before it is parsed.
        {Document("<settings><label>" + std::string(CBackupFormat::kMaxWrittenTextBytes + 1, 'x') + "</label></settings>"
                  + lists),
         "the file holds a text longer than any value a unit gives (2,043 bytes) (line 3)"},
        {Document(settings + "<actions><actionlist source=\"" + std::string(CBackupFormat::kMaxWrittenTextBytes + 1, 'x')
                  + "\" /></actions>"),
         "the file holds a text longer than any value a unit gives (2,043 bytes) (line 3)"},
        {Document("<settings><memories>4294967296</memories></settings>" + lists),
         "memories \"4294967296\" is more than a unit holds (4,294,967,295)"},
        {Document("<settings><memories>-1</memories></settings>" + lists),
         "memories \"-1\" has a sign, which a unit's memories never have"},
        {Document("<settings><memories> +5</memories></settings>" + lists),
         "memories \" +5\" has a sign, which a unit's memories never have"},
        // What the writer escapes, and markup it never writes.
        {Document("<settings><label>caf\xE9</label></settings>" + lists),
         "the file holds bytes that are not UTF-8 text, which a backup never does (line 3)"},
        {Document("<settings><label>a&#0;b</label></settings>" + lists),
         "the file holds \"&#0;\", a reference a backup never holds (line 3)"},
        {Document("<settings><label>&nbsp;</label></settings>" + lists),
         "the file holds \"&nbsp;\", a reference a backup never holds (line 3)"},
        {Document("<settings><label>a&b</label></settings>" + lists),
         "the file holds \"&b\", a reference a backup never holds (line 3)"},
        {Document("<settings><label>\x01</label></settings>" + lists),
         "the file holds a control character unescaped, which a backup never does (line 3)"},
        {Document(settings + "<actions><actionlist source=Show /></actions>"),
         "the file holds an attribute value without quotes (line 3)"},
        {Document(settings + "<actions><actionlist a=\"1\" b=\"2\" c=\"3\" d=\"4\" e=\"5\" f=\"6\" g=\"7\" h=\"8\" "
                  "i=\"9\" /></actions>"),
         "the file holds an element with more attributes than any backup's (8) (line 3)"},
        // What the writer can write restores: any text in any value, a file without settings,
        // memories as "%u" reads them.
        {Document(settings + "<actions><actionlist enabled=\"true\" source=\"Show\"><action label=\"Go\">"
                  "<trigger type=\"Red 0\" value=\"note C\" flank=\" 1\" /><tasks><task type=\"0x10\" feature=\"+1\" "
                  "function=\"1e3\" paramter0=\"4abc\" paramter1=\"&#x01;&lt;&amp;&quot;\xEF\x9F\xBF\" /></tasks>"
                  "</action></actionlist></actions>"),
         ""},
        {Document(lists), ""},
        {Document("<settings><memories>24 slots</memories></settings><actions />"), ""},
        {Document(settings + "<actions />"), ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.content);
        WriteFile(File(), c.content);
        if (c.reason.empty())
        {
            // Read, not restored: one restore of the unit would refuse the next while it runs.
            std::vector<std::string> commands;
            std::string error;
            EXPECT_TRUE(ReadBackupCommands(commands, error)) << error;
            EXPECT_FALSE(commands.empty());
            EXPECT_EQ(Beeps(), 0u);
            continue;
        }
        EXPECT_EQ(RestoreConfirmed(*mUnit), 0u);
        EXPECT_EQ(mUnit->GetServiceWork(), SERVICE_IDLE);
        EXPECT_EQ(Beeps(), 1u);
        EXPECT_EQ(mReasons, std::vector<std::string>{"Restore refused: " + c.reason + where});
    }

    // The values of a file without settings restore as they stand, the lists alone.
    WriteFile(File(), Document("<actions><actionlist enabled=\"false\" source=\"Show\"><action label=\"Go\">"
                               "<trigger type=\"1\" value=\"12\" flank=\"0\" /><tasks><task type=\"3\" feature=\"4\" "
                               "function=\"5\" paramter0=\"6\" paramter1=\"7\" /></tasks></action></actionlist>"
                               "</actions>"));
    std::vector<std::string> commands;
    std::string error;
    EXPECT_TRUE(ReadBackupCommands(commands, error)) << error;
    EXPECT_EQ(commands, (std::vector<std::string>{"samcl", "samadShow", "salen0 0", "salad0", "sacla0 0 Go",
                                                  "sactt0 0 1", "sactv0 0 12", "sactf0 0 0", "sacad0 0 3",
                                                  "satfe0 0 0 4", "satfu0 0 0 5", "satp00 0 0 6", "satp10 0 0 7"}));

    // The program's own backup of a unit without lists: an empty "actions", and it restores.
    CVind unit(nullptr, kUnitAddress);
    FillUnit(unit);
    ASSERT_TRUE(mBackup->Save(unit));
    EXPECT_NE(ReadFile(File()).find("    <actions />\n"), std::string::npos);
    EXPECT_TRUE(ReadBackupCommands(commands, error)) << error;
    EXPECT_EQ(commands, (std::vector<std::string>{"samcl", "slablStage left", "sseme16", "ssedu0"}));
}

// A restore the operator did not confirm (no fingerprint) is refused at once with the reason: the
// file, a good one, is not read, and nothing is queued for the unit.
TEST_F(BackupSoundTest, ARestoreWithoutAFingerprintIsRefusedUnread)
{
    ASSERT_TRUE(mBackup->Save(*mUnit));
    EXPECT_EQ(Beeps(), 0u);
    const CArgument unconfirmed[] = {CArgument(), CArgument(std::uint32_t(7)), CArgument(CColour8())};
    for (const CArgument& argument : unconfirmed)
    {
        SCOPED_TRACE(CArgument::GetTypeName(argument.GetType()));
        // A read started would wait here.
        CBackupReader::CHold hold;
        mUnit->Receive(MakeUnitRequest(TMessageId::ccRestore, argument));
        EXPECT_FALSE(mUnit->IsBackupFileBeingRead());
        EXPECT_EQ(mUnit->GetServiceWork(), SERVICE_IDLE);
        EXPECT_EQ(mUnit->GetQueuedCount(), 0u);
        EXPECT_EQ(Beeps(), 1u);
        EXPECT_EQ(mReasons, std::vector<std::string>{"Restore refused: the restore was not confirmed; examine the "
                                                     "backup file and confirm what it holds first\nStage left "
                                                     "(127.0.0.20)"});
    }
    EXPECT_EQ(mLog->CountContaining("Restore of unit 127.0.0.20 refused, nothing read or sent: the restore was not "
                                    "confirmed"),
              3u);
}

// A restore never loses commands to a full queue: they wait in the unit's work list until there
// is room. A second restore of the unit meanwhile is refused whole and told.
TEST_F(BackupSoundTest, ARestoreWaitsForRoomInTheQueueAndASecondOneIsRefused)
{
    ASSERT_TRUE(mBackup->Save(*mUnit));
    EXPECT_EQ(Beeps(), 0u);
    // No transport thread: nothing drains the queue.
    CEngineSettings settings;
    settings.startThread = [](const std::string&, std::function<void()>) { return std::thread(); };
    CVind target(mManager.get(), kUnitAddress, settings);
    while (target.GetQueuedCount() < CVind::kMaxQueuedCommands)
    {
        ASSERT_TRUE(target.QueueCommand("gname"));
    }
    EXPECT_EQ(RestoreConfirmed(target), 4u);
    EXPECT_EQ(target.GetQueuedCount(), CVind::kMaxQueuedCommands);
    EXPECT_NE(target.GetServiceWork(), SERVICE_IDLE);
    EXPECT_EQ(Beeps(), 0u);

    // Handed over once read, as a file read while the first restore started would be.
    const CBackupFile::CRead again = ExamineBackupFile();
    EXPECT_EQ(CBackupReader::StartRestore(target, again, again.summary.fingerprint), 0u);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(mReasons, std::vector<std::string>{"Restore refused: the previous restore is still being sent\n"
                                                 "127.0.0.20"});
    EXPECT_NE(target.GetServiceWork(), SERVICE_IDLE);
}

namespace
{
// The summary the unit answers to a restore's examination, after the file has been read; the
// failure reasons shown meanwhile go to `reasons`.
bool Examine(CVind& unit, CEngine& engine, CProbeReceiver& probe, CBackupSummary& summary,
             std::vector<std::string>& reasons)
{
    unit.Receive(MakeUnitRequest(TMessageId::ccExamineBackup));
    EXPECT_TRUE(WaitUntil([&]() {
        unit.PollAt(0.025f, 0);
        return !unit.IsBackupFileBeingRead();
    }));
    probe.Clear();
    engine.DeliverToProxy();
    reasons.clear();
    for (const CMessage& beep : probe.GetReplies(TModuleId::Engine, TMessageId::ccBeepFailure))
    {
        reasons.push_back(beep.GetArgument1().GetString());
    }
    const auto answers = probe.GetReplies(TModuleId::Vind, TMessageId::ccExamineBackup);
    return answers.size() == 1 && summary.Parse(answers[0].GetArgument1().GetString());
}
}

// A restore is confirmed by the operator on what the file holds, and sends that file only: one
// replaced after the confirmation is refused, with what it holds now; nothing is sent meanwhile.
TEST_F(BackupSoundTest, ARestoreSendsOnlyTheFileTheOperatorConfirmed)
{
    ASSERT_TRUE(mBackup->Save(*mUnit));
    CBackupSummary summary;
    std::vector<std::string> reasons;
    ASSERT_TRUE(Examine(*mUnit, *mEngine, mProbe, summary, reasons));
    EXPECT_TRUE(reasons.empty());
    EXPECT_TRUE(summary.hasSettings);
    EXPECT_EQ(summary.label, "Stage left");
    EXPECT_EQ(summary.ip, "127.0.0.20");
    EXPECT_EQ(std::make_tuple(summary.lists, summary.actions, summary.tasks), std::make_tuple(0u, 0u, 0u));
    EXPECT_EQ(summary.uncarried, "");
    EXPECT_TRUE(std::regex_match(summary.fingerprint, std::regex(std::to_string(fs::file_size(File()))
                                                                 + " [0-9]+ [0-9a-f]{40}")))
        << summary.fingerprint;
    EXPECT_TRUE(std::regex_match(summary.writtenAt, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}")))
        << summary.writtenAt;
    EXPECT_EQ(mUnit->GetServiceWork(), SERVICE_IDLE);

    // Replaced after the confirmation: refused, and the operator is told what it holds now.
    FillUnit(*mUnit);
    mUnit->SetLabel("Stage right");
    ASSERT_TRUE(mBackup->Save(*mUnit));
    mUnit->SetLabel("Stage left");
    Request(*mUnit, TMessageId::ccRestore, CArgument(summary.fingerprint));
    EXPECT_EQ(mUnit->GetServiceWork(), SERVICE_IDLE);
    EXPECT_EQ(Beeps(), 1u);
    CBackupSummary now;
    ASSERT_TRUE(Examine(*mUnit, *mEngine, mProbe, now, reasons));
    EXPECT_EQ(now.label, "Stage right");
    EXPECT_NE(now.fingerprint, summary.fingerprint);
    EXPECT_EQ(mReasons, std::vector<std::string>{"Restore refused: the backup file was replaced after it was "
                                                 "confirmed; it now holds " + now.Describe()
                                                 + "\nStage left (127.0.0.20)"});

    // The file confirmed is restored; an examination meanwhile is refused, as the restore runs.
    Request(*mUnit, TMessageId::ccRestore, CArgument(now.fingerprint));
    EXPECT_EQ(Beeps(), 0u);
    EXPECT_EQ(mUnit->GetServiceWork(), SERVICE_RESTORE);
    EXPECT_FALSE(Examine(*mUnit, *mEngine, mProbe, summary, reasons));
    EXPECT_EQ(reasons, std::vector<std::string>{"Restore refused: the previous restore of the unit is still running\n"
                                                "Stage left (127.0.0.20)"});

    // A file without settings says so, and a label no command carries whole is named before the
    // operator confirms.
    WriteFile(File(), Document("<actions><actionlist source=\"S\"><action label=\"" + std::string(300, 'A')
                               + "\" /></actionlist></actions>"));
    CBackupSummary lists;
    CVind other(mManager.get(), CIpAddress(127, 0, 0, 21, 9));
    ASSERT_TRUE(Examine(other, *mEngine, mProbe, lists, reasons));
    EXPECT_FALSE(lists.hasSettings);
    EXPECT_EQ(std::make_tuple(lists.lists, lists.actions, lists.tasks), std::make_tuple(1u, 1u, 0u));
    EXPECT_EQ(lists.uncarried, "1 action label is longer than a command can carry (list 1, action 1)");
}

// The file is read away from the engine thread: while a read is held on its thread, other units'
// requests are answered; once let go, a file at the size bound is taken whole, however long the
// read takes. A unit that goes (the program ends) ends its read.
TEST_F(BackupSoundTest, TheEngineAnswersOtherTrafficWhileAFileAtTheBoundIsRead)
{
    const std::string head = "<?xml version=\"1.0\" ?>\n<backup device=\"Kalvind\" version_firmware=\"1.05\">\n"
                             "<settings><label>Large</label></settings><actions /><!-- ";
    const std::string tail = " -->\n</backup>\n";
    std::string content = head;
    content.resize(CBackupFormat::kMaxFileBytes - tail.size(), 'x');
    content += tail;
    WriteFile(File(), content);
    std::string().swap(content);

    CVind other(mManager.get(), CIpAddress(127, 0, 0, 21, 9));
    {
        CBackupReader::CHold hold;
        mUnit->Receive(MakeUnitRequest(TMessageId::ccExamineBackup));
        mUnit->PollAt(0.025f, 0);
        other.Receive(MakeUnitRequest(TMessageId::ccGetServiceWork));
        mProbe.Clear();
        mEngine->DeliverToProxy();
        EXPECT_EQ(mProbe.GetReplies(TModuleId::Vind, TMessageId::ccGetServiceWork).size(), 1u);
        EXPECT_TRUE(mProbe.GetReplies(TModuleId::Vind, TMessageId::ccExamineBackup).empty());
        EXPECT_TRUE(mUnit->IsBackupFileBeingRead());
    }

    WaitUntilDone([&]() {
        mUnit->PollAt(0.025f, 0);
        return !mUnit->IsBackupFileBeingRead();
    });
    EXPECT_EQ(Beeps(), 0u) << (mReasons.empty() ? "" : mReasons[0]);
    const auto answers = mProbe.GetReplies(TModuleId::Vind, TMessageId::ccExamineBackup);
    ASSERT_EQ(answers.size(), 1u);
    CBackupSummary summary;
    ASSERT_TRUE(summary.Parse(answers[0].GetArgument1().GetString()));
    EXPECT_EQ(summary.label, "Large");
    EXPECT_EQ(summary.fingerprint.substr(0, summary.fingerprint.find(' ')), std::to_string(CBackupFormat::kMaxFileBytes));

    // Deleted while its read is held: the read ends, nothing is answered.
    {
        CBackupReader::CHold hold;
        mUnit->Receive(MakeUnitRequest(TMessageId::ccExamineBackup));
        EXPECT_TRUE(mUnit->IsBackupFileBeingRead());
        mUnit.reset();
    }
    mProbe.Clear();
    mEngine->DeliverToProxy();
    EXPECT_TRUE(mProbe.GetReplies(TModuleId::Vind, TMessageId::ccExamineBackup).empty());
}

// A unit that leaves the list while its backup file is read for a restore shows that nothing was
// sent.
TEST_F(BackupSoundTest, AUnitThatLeavesWhileItsBackupFileIsReadShowsThatNothingWasSent)
{
    WriteFile(File(), "<backup device=\"Kalvind\"><actions /></backup>\n");
    // The reads wait on their threads until the units have left.
    CBackupReader::CHold hold;
    CProbeClock clock;
    CEngineSettings settings;
    settings.startThread = [](const std::string&, std::function<void()>) { return std::thread(); };
    settings.steadyMilliseconds = clock.Source();
    CVindManager manager(mEngine.get(), settings);
    const std::uint32_t ip = CIpAddress(127, 0, 0, 5).GetAddress();
    clock.Set(1000);
    ASSERT_TRUE(manager.ParseIdentifyReply(
        "<kelmar_identify label=\"Kalvind\"><ip>127.0.0.5</ip><port>7</port></kelmar_identify>", ip));
    manager.Update(0.025f);
    ASSERT_EQ(manager.GetCount(), 1u);
    // An examination's unit leaving is the screen's to tell; a confirmed restore's is told here.
    manager.GetVind(0)->Receive(MakeUnitRequest(TMessageId::ccExamineBackup));
    ASSERT_TRUE(manager.GetVind(0)->IsBackupFileBeingRead());
    EXPECT_FALSE(manager.GetVind(0)->IsRestoreFileBeingRead());
    ASSERT_TRUE(manager.ParseIdentifyReply(
        "<kelmar_identify label=\"Kalvind\"><ip>127.0.0.6</ip><port>7</port></kelmar_identify>", ip + 1));
    manager.Update(0.025f);
    ASSERT_EQ(manager.GetCount(), 2u);
    manager.GetVind(1)->Receive(MakeUnitRequest(TMessageId::ccRestore, CArgument(std::string("1 2 confirmed"))));
    ASSERT_TRUE(manager.GetVind(1)->IsRestoreFileBeingRead());
    clock.Set(1000 + CVindManager::kUnitExpiryMs + CVindManager::kExpiryPassPeriodMs);
    manager.Update(0.025f);
    EXPECT_EQ(manager.GetCount(), 0u);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(mReasons, std::vector<std::string>{"Restore failed: the unit left the list while the backup file was "
                                                 "read; nothing was sent\n127.0.0.6"});
}
