// Logger: file naming and claiming, line format, rotation, timed save, failed saves and pruning.
#include "shared/foundation/Logger.h"

#include "shared/foundation/Clock.h"
#include "shared/foundation/FileHelpers.h"
#include "shared/foundation/Globals.h"
#include "shared/values/Message.h"
#include "support/Processes.h"
#include "support/TempDir.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = boost::filesystem;

namespace
{
// Returns the lines without their newlines. A missing file gives an empty vector.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Creates or overwrites the file with one line, "x".
void Touch(const std::string& path)
{
    std::ofstream(path) << "x\n";
}

// Seconds since 1970 of a local date at noon.
std::time_t LocalNoon(int year, int month, int day)
{
    // tm_isdst = -1 lets mktime choose daylight saving. Noon keeps the date clear of the midnight
    // edges that an hour's shift could cross.
    std::tm tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// A log file writer that counts its calls, remembers the threads that made them and, while
// held, stops each call until released; it then writes as the logger's own writer does.
class CWriterProbe
{
public:
    // Call count and thread id are recorded before the wait, so a test can see a save has started
    // while it is still blocked. WriteLinesToFile runs outside the mutex, so Hold, Release and the
    // getters never wait on the disk.
    CLogger::TWriter Writer()
    {
        return [this](const std::string& path, const std::vector<std::string>& lines) {
            {
                std::unique_lock<std::mutex> lock(mMutex);
                ++mCalls;
                mThreads.push_back(std::this_thread::get_id());
                mChanged.notify_all();
                // The predicate guards against spurious wakeups. Release clears mHeld and notifies
                // to let the held call go on.
                mChanged.wait(lock, [this] { return !mHeld; });
            }
            const bool written = WriteLinesToFile(path, lines);
            std::lock_guard<std::mutex> lock(mMutex);
            ++mFinished;
            return written;
        };
    }

    void Hold()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mHeld = true;
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mHeld = false;
        mChanged.notify_all();
    }
    int Calls() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mCalls;
    }
    // Calls that have written, or failed to.
    int Finished() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mFinished;
    }
    std::vector<std::thread::id> Threads() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mThreads;
    }

private:
    // Mutable so the const getters can lock it.
    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    bool mHeld = false;
    int mCalls = 0;
    int mFinished = 0;
    std::vector<std::thread::id> mThreads;
};

// A data folder in a temporary folder and a clock stopped at 2011-03-01 14:03:27;
// the globals are restored afterwards.
class LoggerTest : public ::testing::Test
{
protected:
    // Globals are saved, then pointed at this test's folder and clock. The time is 14*3600 + 3*60
    // + 27 = 50607 s, which lines print as 14:03:27. gLogger is cleared; TearDown restores all
    // three.
    void SetUp() override
    {
        mSavedData = gDataDirectory;
        mSavedClock = gClock;
        mSavedLogger = gLogger;
        gDataDirectory = fs::path(mDir.Path());
        mClock.SetDate(CDate(boost::gregorian::date(2011, 3, 1)));
        mClock.SetTime(CTime(14.0f * 3600 + 3 * 60 + 27));
        gClock = &mClock;
        gLogger = nullptr;
    }

    // Restores the globals in the reverse order that SetUp replaced them.
    void TearDown() override
    {
        gLogger = mSavedLogger;
        gClock = mSavedClock;
        gDataDirectory = mSavedData;
    }

    std::string Logs() const { return mDir / "Logs"; }
    std::string LogFile(const std::string& name) const { return Logs() + "/" + name; }

    // Runs the timed save: the 6001st call of 0.05 s is the first to save.
    static void RunTimedSave(CLogger& logger)
    {
        // 6001 steps of 0.05 s add up to about 300.05 s. The timed-save test shows 6000 steps do
        // not save yet.
        for (int i = 0; i < 6001; ++i)
            logger.Update(0.05f);
    }

    CTempDir mDir;
    CClock mClock;

private:
    fs::path mSavedData;
    CClock* mSavedClock = nullptr;
    CLogger* mSavedLogger = nullptr;
};
}

TEST_F(LoggerTest, WritesStartAndCloseLinesInTheLineFormat)
{
    {
        // The name is the date as YYYYMMDD, then a three-digit number, then ".txt".
        CLogger logger(2);
        EXPECT_EQ("20110301001.txt", logger.GetFileName());
        logger.Log("EngineThread", "Engine started", 1);
    }
    const std::vector<std::string> lines = ReadLines(LogFile("20110301001.txt"));
    // Four start lines (Open, version, application and data folders), the logged line and Close
    // make six.
    ASSERT_EQ(6u, lines.size());
    EXPECT_EQ("[14:03:27] [Logger] Open", lines[0]);
    EXPECT_EQ("[14:03:27] [Logger] Tarvo 1.01.3 on Linux", lines[1]);
    EXPECT_EQ(0u, lines[2].find("[14:03:27] [Logger] Application directory: "));
    EXPECT_EQ("[14:03:27] [Logger] Data directory: " + mDir.Path(), lines[3]);
    EXPECT_EQ("[14:03:27] [EngineThread] Engine started", lines[4]);
    EXPECT_EQ("[14:03:27] [Logger] Close", lines[5]);
}

TEST_F(LoggerTest, NothingIsWrittenBeforeTheFirstSave)
{
    // The start lines are held in memory but not written yet, so the logger is dirty while the
    // claimed file is empty.
    CLogger logger(2);
    // The name is claimed at once with an empty file.
    EXPECT_TRUE(fs::exists(LogFile("20110301001.txt")));
    EXPECT_EQ(0u, fs::file_size(LogFile("20110301001.txt")));
    EXPECT_TRUE(logger.IsDirty());
}

TEST_F(LoggerTest, TakesTheFirstFreeNumberOfToday)
{
    struct Case
    {
        std::vector<std::string> present;
        std::string expected;
    };
    // ".TXT" counts as taken, so the comparison ignores case. ".log" files and other days' files
    // do not count. A gap is filled: with only 002 present, 001 is taken.
    const Case cases[] = {
        {{}, "20110301001.txt"},
        {{"20110301001.txt", "20110301002.TXT"}, "20110301003.txt"},
        {{"20110301001.log"}, "20110301001.txt"},
        {{"20110228001.txt", "20110302001.txt"}, "20110301001.txt"},
        {{"20110301002.txt"}, "20110301001.txt"},
    };
    for (const Case& c : cases)
    {
        // Logs is rebuilt for each case so one case's claimed file does not change the next.
        fs::remove_all(Logs());
        fs::create_directory(Logs());
        for (const std::string& name : c.present)
            Touch(LogFile(name));
        CLogger logger(2);
        EXPECT_EQ(c.expected, logger.GetFileName());
    }
}

TEST_F(LoggerTest, WithoutAClockTheDateIsFixedAndLinesCarryMidnight)
{
    // With no clock, the name uses 2007-12-27 and line times show midnight.
    gClock = nullptr;
    {
        CLogger logger(2);
        EXPECT_EQ("20071227001.txt", logger.GetFileName());
    }
    const std::vector<std::string> lines = ReadLines(LogFile("20071227001.txt"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("[00:00:00] [Logger] Open", lines[0]);
}

TEST_F(LoggerTest, TwoLoggersOfOneDayWriteTwoFiles)
{
    {
        // The first logger's empty claimed file makes the second take 002.
        CLogger first(2);
        CLogger second(2);
        EXPECT_EQ("20110301001.txt", first.GetFileName());
        EXPECT_EQ("20110301002.txt", second.GetFileName());
        first.Log("Application", "first", 1);
        second.Log("Application", "second", 1);
    }
    // Index 4 is the first line after the four start lines.
    EXPECT_EQ("[14:03:27] [Application] first", ReadLines(LogFile("20110301001.txt"))[4]);
    EXPECT_EQ("[14:03:27] [Application] second", ReadLines(LogFile("20110301002.txt"))[4]);
}

TEST_F(LoggerTest, LinesAboveTheLevelAreDropped)
{
    // Level 0 drops level-1 lines, the start lines included, so nothing is kept.
    CLogger silent(0);
    silent.Log("Application", "dropped", 1);
    EXPECT_TRUE(silent.GetLines().empty());

    CLogger logger(1);
    logger.Log("Application", "kept", 1);
    logger.Log("Application", "dropped", 2);
    logger.SetLevel(2);
    logger.Log("Application", "kept too", 2);
    // SetLevel logs its own notice, which is kept at level 2. At level 0 that notice is already
    // above the level and is dropped.
    logger.SetLevel(0); // its own line is dropped already
    logger.Log("Application", "dropped", 1);

    std::vector<std::string> texts;
    for (const CLogLine& line : logger.GetLines())
        texts.push_back(line.GetText());
    // Skips the four start lines.
    const std::vector<std::string> tail(texts.begin() + 4, texts.end());
    EXPECT_EQ((std::vector<std::string>{"kept", "Log level set to 2", "kept too"}), tail);
}

TEST_F(LoggerTest, The4097thLineRotatesToANewFile)
{
    // 4 start lines + 4092 = 4096 lines in memory, and still nothing on disk.
    CLogger logger(2); // 4 start lines
    for (int i = 1; i <= 4092; ++i)
        logger.Log("Application", "line " + std::to_string(i), 1);
    EXPECT_EQ(4096u, logger.GetLines().size());
    EXPECT_EQ(0u, fs::file_size(LogFile("20110301001.txt")));

    // The 4097th line starts a rotation: the full file gets all 4097 lines, and memory keeps only
    // the notice opening the new file.
    logger.Log("Application", "line 4093", 1);
    // The logger's thread writes the full file and names the next one.
    ASSERT_TRUE(WaitFor([&] { return logger.GetFileName() == "20110301002.txt"; }));
    const std::vector<std::string> first = ReadLines(LogFile("20110301001.txt"));
    ASSERT_EQ(4097u, first.size());
    EXPECT_EQ("[14:03:27] [Logger] Open", first.front());
    EXPECT_EQ("[14:03:27] [Application] line 4093", first.back());

    const std::vector<CLogLine> lines = logger.GetLines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("Logging continued in new file", lines[0].GetText());
    EXPECT_EQ("Logger", lines[0].GetSender());
}

TEST_F(LoggerTest, TheLogCallThatFillsAFileLeavesTheWritingToTheLoggersThread)
{
    CWriterProbe probe;
    {
        // The probe writes as the logger does, but records which thread called it.
        CLogger logger(2, probe.Writer());
        for (int i = 1; i <= 4093; ++i)
            logger.Log("Application", "line " + std::to_string(i), 1);
        ASSERT_TRUE(WaitFor([&] { return probe.Calls() == 1; }));
        // The writer ran on a thread other than the one that logged the 4097th line.
        EXPECT_NE(std::this_thread::get_id(), probe.Threads()[0]);
    }
    EXPECT_EQ(4097u, ReadLines(LogFile("20110301001.txt")).size());
    // The new file holds only "Logging continued in new file" and the Close line from destruction.
    EXPECT_EQ(2u, ReadLines(LogFile("20110301002.txt")).size()); // "Logging continued", "Close"
}

TEST_F(LoggerTest, LogDoesNotWaitForASlowSave)
{
    struct Case
    {
        const char* what;
        std::function<void(CLogger&)> startSave; // makes the logger write a file
    };
    // Both ways a file gets written, a timed save and a rotation, are run while a slow write is in
    // progress.
    const Case cases[] = {
        {"timed save", [](CLogger& logger) { RunTimedSave(logger); }},
        {"rotation",
            [](CLogger& logger) {
                for (int i = 1; i <= 4093; ++i)
                    logger.Log("Application", "line " + std::to_string(i), 1);
            }},
    };
    for (const Case& c : cases)
    {
        fs::remove_all(Logs());
        CWriterProbe probe;
        CLogger logger(2, probe.Writer());
        // Held before the saver starts, so its write blocks. Calls() == 1 then shows a save is
        // stuck inside the writer.
        probe.Hold();
        std::thread saver([&] { c.startSave(logger); });
        ASSERT_TRUE(WaitFor([&] { return probe.Calls() == 1; })) << c.what;

        // The disk is slow: another thread logs meanwhile, and is not held up.
        std::atomic<bool> logged(false);
        // Logging from another thread must finish while the writer is still blocked.
        std::thread other([&] {
            logger.Log("EngineThread", "while the file is written", 1);
            logged.store(true);
        });
        EXPECT_TRUE(WaitFor([&] { return logged.load(); })) << c.what;
        // Releases the write so the saver can finish and both threads can be joined.
        probe.Release();
        saver.join();
        other.join();
        // The line logged during the save is still in memory afterwards, as the last line.
        EXPECT_EQ("while the file is written", logger.GetLines().back().GetText()) << c.what;
    }
}

TEST_F(LoggerTest, TimedSaveComesEvery6001stUpdateWhenLinesWereAdded)
{
    CLogger logger(2);
    const std::string file = LogFile("20110301001.txt");
    // 6000 steps write nothing. The 6001st writes the four start lines and clears the dirty flag.
    for (int i = 0; i < 6000; ++i)
        logger.Update(0.05f);
    EXPECT_EQ(0u, fs::file_size(file));
    logger.Update(0.05f);
    EXPECT_EQ(4u, ReadLines(file).size());
    EXPECT_FALSE(logger.IsDirty());

    // Nothing new: the next timed save leaves the file alone.
    Touch(file);
    RunTimedSave(logger);
    EXPECT_EQ(std::vector<std::string>{"x"}, ReadLines(file));

    // The new line makes the next timed save rewrite the whole file from memory: 4 start lines +
    // "new" = 5, replacing "x".
    logger.Log("Application", "new", 1);
    RunTimedSave(logger);
    EXPECT_EQ(5u, ReadLines(file).size());

    // A step that is not a number does not stop the timed saves.
    logger.Log("Application", "newer", 1);
    // Even after a NaN step, 6001 more steps still reach a save.
    logger.Update(std::numeric_limits<float>::quiet_NaN());
    RunTimedSave(logger);
    EXPECT_EQ(6u, ReadLines(file).size());
}

TEST_F(LoggerTest, FailedSaveKeepsLinesAndTheNextSaveWritesThem)
{
    CLogger logger(2);
    logger.Log("Application", "before", 1);
    // With the Logs folder gone, every save fails.
    fs::remove_all(Logs()); // the folder goes away: saves cannot write

    testing::internal::CaptureStderr();
    RunTimedSave(logger);
    logger.Log("Application", "during", 1);
    RunTimedSave(logger);
    const std::string errors = testing::internal::GetCapturedStderr();
    // The failed saves leave the logger dirty.
    EXPECT_TRUE(logger.IsDirty());
    // The logger reports it once, not at every attempt.
    const std::string report = "Could not write log file " + LogFile("20110301001.txt");
    const size_t first = errors.find(report);
    EXPECT_NE(std::string::npos, first);
    // The first and last positions of the report match, so it appeared only once across both
    // failed saves.
    EXPECT_EQ(first, errors.rfind(report));

    // Once the folder is back, a timed save writes every kept line, those logged before and during
    // the failures included.
    fs::create_directory(Logs());
    RunTimedSave(logger);
    EXPECT_FALSE(logger.IsDirty());
    const std::vector<std::string> lines = ReadLines(LogFile("20110301001.txt"));
    ASSERT_EQ(6u, lines.size());
    EXPECT_EQ("[14:03:27] [Application] before", lines[4]);
    EXPECT_EQ("[14:03:27] [Application] during", lines[5]);
}

TEST_F(LoggerTest, FailedRotationDropsNoLine)
{
    // 5000 lines with no folder: the rotation at the 4097th line fails once. Later lines do not
    // start new attempts, so Calls stays 1. All 4 + 5000 = 5004 lines stay in memory, and the name
    // stays at 001.
    CWriterProbe probe;
    CLogger logger(2, probe.Writer());
    fs::remove_all(Logs());
    testing::internal::CaptureStderr();
    for (int i = 1; i <= 5000; ++i)
        logger.Log("Application", "line " + std::to_string(i), 1);
    // The logger's thread tried to write the full file, once.
    ASSERT_TRUE(WaitFor([&] { return probe.Finished() == 1; }));
    EXPECT_EQ(1, probe.Calls());
    EXPECT_TRUE(logger.IsDirty());
    EXPECT_EQ(5004u, logger.GetLines().size());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ("20110301001.txt", logger.GetFileName());
    EXPECT_EQ("line 1", logger.GetLines()[4].GetText());

    fs::create_directory(Logs());
    // The next timed save does the rotation that failed: the file gets all 5004 lines, the name
    // moves to 002, and memory keeps one line.
    RunTimedSave(logger); // the timed save does the rotation that failed
    const std::vector<std::string> first = ReadLines(LogFile("20110301001.txt"));
    ASSERT_EQ(5004u, first.size());
    EXPECT_EQ("[14:03:27] [Application] line 1", first[4]);
    EXPECT_EQ("[14:03:27] [Application] line 5000", first.back());
    EXPECT_EQ("20110301002.txt", logger.GetFileName());
    ASSERT_EQ(1u, logger.GetLines().size());
    EXPECT_EQ("Logging continued in new file", logger.GetLines()[0].GetText());
}

TEST_F(LoggerTest, RemovesOnlyItsOwnFilesOlderThanFourteenDays)
{
    // Today is 2011-03-01.
    struct Case
    {
        const char* name;
        int year, month, day;
        bool kept;
    };
    // Age is counted in days from the modification date. 14 days is kept, 15 is removed, and
    // future dates stay. Only lowercase ".txt" names with an eight-digit date and a three-digit
    // number are ever removed.
    const Case cases[] = {
        {"20110214001.txt", 2011, 2, 14, false}, // 15 days old
        {"20110215001.txt", 2011, 2, 15, true},  // 14 days old
        {"20110131001.txt", 2011, 1, 31, false}, // 29 days old
        {"20110305001.txt", 2011, 3, 5, true},   // dated in the future
        {"20120301001.txt", 2012, 3, 1, true},   // a year in the future
        {"20100101001.TXT", 2010, 1, 1, true},   // not a name the logger writes
        {"notes.txt", 2010, 1, 1, true},
        {"2010010101.txt", 2010, 1, 1, true},    // two-digit number
        {"20100101001.log", 2010, 1, 1, true},
    };
    fs::create_directory(Logs());
    for (const Case& c : cases)
    {
        Touch(LogFile(c.name));
        // Sets the modification time to local noon of the case's date.
        fs::last_write_time(LogFile(c.name), LocalNoon(c.year, c.month, c.day));
    }
    CLogger logger(2);
    for (const Case& c : cases)
        EXPECT_EQ(c.kept, fs::exists(LogFile(c.name))) << c.name;
}

// What a save cut short by the end of its process left in "Logs" goes when a logger starts;
// the files of running processes and names the writer never makes stay.
TEST_F(LoggerTest, RemovesTemporaryFilesOfProcessesThatEndedAtStart)
{
    const pid_t child = EndedProcessNumber();
    ASSERT_GT(child, 0);
    // Process numbers on Linux are below pid_max, so a name that carries that value cannot belong
    // to a running process.
    std::ifstream boundFile("/proc/sys/kernel/pid_max");
    std::string bound;
    boundFile >> bound;
    ASSERT_FALSE(bound.empty());
    const std::string ended = std::to_string(child);
    const std::string self = std::to_string(::getpid());

    // A file named with this process's own number is an earlier run's: the logger has saved nothing yet.
    const std::vector<std::string> stale = {"20110301001.txt." + ended + "-0.tmp", "20110228007.txt." + bound + "-3.tmp",
                                            "201102280071.txt.0-1.tmp",
                                            "20110228007.txt.99999999999999999999999-2.tmp",
                                            "20110228007.txt." + self + "-0.tmp"};
    // The first process runs: its writer may be at work.
    const std::vector<std::string> kept = {"20110228007.txt.1-0.tmp",
                                           "20110228007.txt.tmp",        "notes.txt." + ended + "-0.tmp",
                                           "2011022800.txt." + ended + "-0.tmp", "20110228007.TXT." + ended + "-0.tmp",
                                           "20110228007.txt." + ended + "-0.tmp~", "20110228007.txt.a-0.tmp"};
    // The stale names carry numbers that no running writer of this logger can have: the ended
    // child, pid_max, 0, one too long for any integer, and this process, whose logger has saved
    // nothing. The kept names carry a running number (1), no number, a different name shape,
    // uppercase, a trailing "~" or letters.
    fs::create_directory(Logs());
    for (const std::string& name : stale)
        Touch(LogFile(name));
    for (const std::string& name : kept)
        Touch(LogFile(name));
    // A folder with a stale name must be left alone; only files are removed.
    fs::create_directory(LogFile("20110228008.txt." + ended + "-0.tmp"));

    CLogger logger(2);
    for (const std::string& name : stale)
        EXPECT_FALSE(fs::exists(LogFile(name))) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(LogFile(name))) << name;
    EXPECT_TRUE(fs::is_directory(LogFile("20110228008.txt." + ended + "-0.tmp")));
    // One line is logged for each removed file, and each is found by the phrase that ends its
    // quoted name.
    size_t told = 0;
    for (const CLogLine& line : logger.GetLines())
        told += line.GetText().find("\", left by a save that did not end") != std::string::npos ? 1 : 0;
    EXPECT_EQ(stale.size(), told);
}

TEST_F(LoggerTest, AgeCountsRealCalendarDays)
{
    // On 2011-03-15, 2011-02-28 is 15 days back across a 28-day month.
    mClock.SetDate(CDate(boost::gregorian::date(2011, 3, 15)));
    // On 2011-03-15, 2011-02-28 is 15 days old and goes, while 2011-03-01 is 14 days old and
    // stays.
    fs::create_directory(Logs());
    const std::string old = LogFile("20110228001.txt");
    const std::string young = LogFile("20110301001.txt");
    Touch(old);
    Touch(young);
    fs::last_write_time(old, LocalNoon(2011, 2, 28));
    fs::last_write_time(young, LocalNoon(2011, 3, 1));
    CLogger logger(2);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(young));
}

TEST_F(LoggerTest, WithoutADataFolderLinesStayInMemory)
{
    // With no data folder, the working directory is moved into the temporary folder so that any
    // file written by a relative path would show up. The folder must end up empty.
    gDataDirectory = fs::path();
    const std::string cwd = fs::current_path().string();
    fs::current_path(mDir.Path());
    {
        CLogger logger(2);
        EXPECT_EQ("", logger.GetFileName());
        EXPECT_EQ("", logger.GetLogsFolder());
        logger.Log("Application", "kept", 1);
        RunTimedSave(logger);
        EXPECT_EQ("kept", logger.GetLines().back().GetText());
        for (int i = 0; i < 5000; ++i)
            logger.Log("Application", "more", 1);
        // Lines are never saved, yet memory stays capped at kMaxLines.
        EXPECT_LE(logger.GetLines().size(), CLogger::kMaxLines); // still bounded
    }
    fs::current_path(cwd);
    EXPECT_TRUE(fs::is_empty(mDir.Path()));
}

TEST_F(LoggerTest, LogsFolderThatCannotBeCreatedIsReportedAndLinesKept)
{
    // A file named Logs blocks the folder. The report goes to standard output; stderr is captured
    // only to keep the test output quiet.
    Touch(Logs()); // a file where the folder should be
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        CLogger logger(2);
        logger.Log("Application", "kept", 1);
        EXPECT_EQ("kept", logger.GetLines().back().GetText());
    }
    EXPECT_EQ("Could not create \"Logs\" directory\n", testing::internal::GetCapturedStdout());
    testing::internal::GetCapturedStderr();
}

TEST_F(LoggerTest, MessageTracesNameModuleMessageAndArguments)
{
    // Builds a message, setting index positions in order from the vector, then both arguments.
    auto message = [](uint32_t module, uint32_t id, std::vector<int32_t> indexes, CArgument first,
                       CArgument second) {
        CMessage m(static_cast<TModuleId>(module), static_cast<TMessageId>(id));
        for (size_t i = 0; i < indexes.size(); ++i)
            m.SetIndex(static_cast<unsigned>(i), indexes[i]);
        m.SetArgument1(first);
        m.SetArgument2(second);
        return m;
    };
    struct Case
    {
        CMessage message;
        bool toProxy;
        std::string sender;
        std::string text;
    };
    // The sender names both modules in the direction of travel. Indexes are joined with commas and
    // stop at -1, so "4,-1,7" prints as "4", while -2 is printed. Empty arguments are left out.
    // Notify's first argument shows as NOTIFY_LABEL going to the proxy and as raw [Unsigned:1]
    // coming from it.
    const Case cases[] = {
        {message(69, 0, {3}, CArgument(uint32_t(1)), CArgument()), true, "Engine->PrxEngine",
            "3 Notify NOTIFY_LABEL"},
        {message(69, 0, {3}, CArgument(uint32_t(1)), CArgument()), false, "PrxEngine->Engine",
            "3 Notify [Unsigned:1]"},
        {message(69, 1, {4, -1, 7}, CArgument(), CArgument()), true, "Engine->PrxEngine", "4 GetCount"},
        {message(69, 1, {4, 5, 6}, CArgument(), CArgument()), true, "Engine->PrxEngine", "4,5,6 GetCount"},
        {message(69, 14, {}, CArgument("Stage left"), CArgument(uint32_t(7))), false, "PrxEngine->Engine",
            "SetLabel [String:\"Stage left\"] [Unsigned:7]"},
        {message(69, 14, {-2}, CArgument(), CArgument(uint32_t(7))), true, "Engine->PrxEngine",
            "-2 SetLabel [Unsigned:7]"},
        {message(90, 1, {0}, CArgument(), CArgument()), true, "->Prx", "0 GetCount"},
        {message(90, 1, {0}, CArgument(), CArgument()), false, "Prx->", "0 GetCount"},
    };
    CLogger logger(2);
    for (const Case& c : cases)
    {
        if (c.toProxy)
            logger.LogToProxy(c.message, 1);
        else
            logger.LogFromProxy(c.message, 1);
        const CLogLine line = logger.GetLines().back();
        EXPECT_EQ(c.sender, line.GetSender()) << c.text;
        EXPECT_EQ(c.text, line.GetText());
    }
    const size_t count = logger.GetLines().size();
    // Level 3 is above the logger's level 2, so no line is added.
    logger.LogToProxy(cases[0].message, 3); // above the level
    EXPECT_EQ(count, logger.GetLines().size());
}
