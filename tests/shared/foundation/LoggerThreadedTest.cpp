// Logger under concurrent use: several threads log through rotations while another runs timed saves.
#include "shared/foundation/Logger.h"

#include "shared/foundation/Clock.h"
#include "shared/foundation/Globals.h"
#include "support/TempDir.h"
#include "tests/shared/foundation/SavedGlobals.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace fs = boost::filesystem;

// The fixture keeps the previous data folder, clock and logger and puts them back when the test
// ends, even when a failed assertion stops it early, because the test points gClock and
// gDataDirectory at locals.
class LoggerThreaded : public ::testing::Test
{
private:
    CSavedGlobals mSaved;
};

TEST_F(LoggerThreaded, EveryLineFromEveryThreadLandsInExactlyOneFileInOrder)
{
    CTempDir dir;
    CClock clock;
    clock.Update();
    gClock = &clock;
    gDataDirectory = fs::path(dir.Path());

    const int kThreads = 4;
    // Together the four threads log 4 × 3000 = 12000 lines, which the check at the end expects to
    // produce exactly two "continued" notices.
    const int kLinesPerThread = 3000; // 12000 lines: two rotations
    {
        // The braces destroy the logger only after every writer and the GUI thread have joined,
        // and before the Logs folder is scanned.
        CLogger logger(2);
        std::atomic<bool> done(false);
        // The GUI thread's part: the timed save and the clock update.
        std::thread gui([&] {
            // done is set only after all writers have joined, so the timed saves and GetLines
            // calls run alongside the logging rather than after it.
            while (!done.load())
            {
                clock.Update();
                for (int i = 0; i < 7; ++i) // the seventh call saves
                    logger.Update(50.0f);
                (void)logger.GetLines();
            }
        });
        std::vector<std::thread> writers;
        for (int t = 0; t < kThreads; ++t)
            writers.emplace_back([&logger, t] {
                for (int i = 0; i < kLinesPerThread; ++i)
                    logger.Log("T" + std::to_string(t), std::to_string(i), 1);
            });
        for (std::thread& w : writers)
            w.join();
        done.store(true);
        gui.join();
    }

    // Count every line of every file; the files in name order hold each thread's lines in
    // the order it logged them.
    std::vector<fs::path> files;
    for (fs::directory_iterator it(fs::path(dir.Path()) / "Logs"), end; it != end; ++it)
        files.push_back(it->path());
    // A directory listing comes in no set order, so the paths are sorted to read the rotated files
    // in name order.
    std::sort(files.begin(), files.end());
    std::map<std::string, int> seen;
    std::map<std::string, int> lastOfThread;
    int continued = 0;
    for (const fs::path& file : files)
    {
        std::ifstream in(file.string());
        for (std::string line; std::getline(in, line);)
        {
            // A line without "] [" fails the assertion and ends the test, since the sender cannot
            // be found.
            const size_t sender = line.find("] [");
            ASSERT_NE(std::string::npos, sender) << line;
            const std::string rest = line.substr(sender + 3); // "T1] 42"
            if (rest == "Logger] Logging continued in new file")
                ++continued;
            else if (rest[0] == 'T')
            {
                // The key is the whole "T1] 42", so a line written into two files is counted twice
                // and shows up in the per-entry check below.
                ++seen[rest];
                const std::string thread = rest.substr(0, rest.find(']'));
                // For "T1] 42", find(']') is 2, so the thread is "T1" and the number is parsed
                // from position 4, giving 42.
                const int number = std::stoi(rest.substr(rest.find(']') + 2));
                auto last = lastOfThread.find(thread);
                if (last != lastOfThread.end())
                {
                    // lastOfThread persists across files, so a thread's numbers must rise across
                    // file boundaries too, not only within one file.
                    EXPECT_LT(last->second, number) << file << ": " << rest;
                }
                lastOfThread[thread] = number;
            }
        }
    }
    EXPECT_EQ(2, continued);
    // 12000 distinct keys means no line was lost, and a count of 1 for each means none was
    // repeated.
    ASSERT_EQ(size_t(kThreads * kLinesPerThread), seen.size());
    for (const auto& entry : seen)
        EXPECT_EQ(1, entry.second) << entry.first;
}
