// Reading a backup file: what stands in its place, its size, nesting and bounds, refused as wrong.
#include "engine/BackupTestSupport.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <functional>
#include <thread>

namespace fs = boost::filesystem;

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
    CVind unit(nullptr, kUnitAddress, WithoutThreads());
    // The first tick queues the poll list, once: nothing of a restore may join it.
    unit.PollAt(0.025f, 0);
    const std::size_t polls = unit.GetQueuedCount();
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
    EXPECT_EQ(unit.GetQueuedCount(), polls);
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
    CVind unit(nullptr, kUnitAddress, WithoutThreads());
    // The first tick queues the poll list, once: nothing of a restore may join it.
    unit.PollAt(0.025f, 0);
    const std::size_t polls = unit.GetQueuedCount();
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
    EXPECT_EQ(unit.GetQueuedCount(), polls);
}
