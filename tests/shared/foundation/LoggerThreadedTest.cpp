// Logger under concurrent use: several threads log through rotations while another runs timed saves.
#include "shared/foundation/Logger.h"

#include "shared/foundation/Clock.h"
#include "shared/foundation/Globals.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <atomic>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace fs = boost::filesystem;

TEST(LoggerThreaded, EveryLineFromEveryThreadLandsInExactlyOneFile)
{
    const fs::path savedData = gDataDirectory;
    CClock* const savedClock = gClock;
    CTempDir dir;
    CClock clock;
    clock.Update();
    gClock = &clock;
    gDataDirectory = fs::path(dir.Path());

    const int kThreads = 4;
    const int kLinesPerThread = 3000; // 12000 lines: two rotations
    {
        CLogger logger(2);
        std::atomic<bool> done(false);
        // The GUI thread's part: the timed save and the clock update.
        std::thread gui([&] {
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

    // Count every line of every file.
    std::map<std::string, int> seen;
    int continued = 0;
    for (fs::directory_iterator it(fs::path(dir.Path()) / "Logs"), end; it != end; ++it)
    {
        std::ifstream in(it->path().string());
        for (std::string line; std::getline(in, line);)
        {
            const size_t sender = line.find("] [");
            ASSERT_NE(std::string::npos, sender) << line;
            const std::string rest = line.substr(sender + 3); // "T1] 42"
            if (rest == "Logger] Logging continued in new file")
                ++continued;
            else if (rest[0] == 'T')
                ++seen[rest];
        }
    }
    EXPECT_EQ(2, continued);
    ASSERT_EQ(size_t(kThreads * kLinesPerThread), seen.size());
    for (const auto& entry : seen)
        EXPECT_EQ(1, entry.second) << entry.first;

    gDataDirectory = savedData;
    gClock = savedClock;
}
