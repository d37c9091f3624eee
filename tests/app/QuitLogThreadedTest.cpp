// The application's log on the first quit signal: on disk at once, so that a second Ctrl+C, which
// ends the process without its quit path, leaves the run's log behind.
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "app/Application.h"
#include "engine/EngineSettings.h"
#include "platform/QuitSignals.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/WaitFor.h"

namespace
{
// Every line of the log files under the home folder.
std::vector<std::string> LogLines(const boost::filesystem::path& home)
{
    std::vector<std::string> lines;
    boost::system::error_code ec;
    for (boost::filesystem::recursive_directory_iterator it(home, ec), end; !ec && it != end; it.increment(ec))
    {
        if (it->path().parent_path().filename() != "Logs")
            continue;
        std::ifstream in(it->path().string());
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
    }
    return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& part)
{
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

// The program as main runs it, stopped by two Ctrl+C while its GUI thread never ticks: the first
// one's save must not wait for the GUI thread. The child process ends with the second signal's
// status only once the first one's lines are on disk.
TEST(QuitLogTest, TheFirstInterruptSavesTheLogBeforeTheSecondEndsTheProcess)
{
    // The child runs the test again from its start: no fork of a process with threads.
    const std::string style = ::testing::FLAGS_gtest_death_test_style;
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    CTempDir home;
    CScopedEnv homeVariable("HOME", home.Path());
    CEngineSettings settings;
    // Discovery goes to a loopback port nothing answers at.
    settings.discoveryTarget = CIpAddress(127, 0, 0, 1, 9);
    CArguments arguments{{"/opt/tools/tarvo"}};
    EXPECT_EXIT(
        {
            InstallQuitSignals();
            CApplication application(arguments.Count(), arguments.Vector(), settings);
            ::raise(SIGINT);
            const bool saved = WaitFor([&] {
                const std::vector<std::string> lines = LogLines(home.Path());
                return HasLine(lines, "[Logger] Open")
                    && HasLine(lines, "[Application] Signal SIGINT received: log saved");
            });
            // The child leaves no folder behind: its destructors never run.
            boost::system::error_code ec;
            boost::filesystem::remove_all(home.Path(), ec);
            if (!saved)
                ::_exit(3);
            ::raise(SIGINT);
            ::_exit(4);
        },
        ::testing::ExitedWithCode(128 + SIGINT), "");
    ::testing::FLAGS_gtest_death_test_style = style;
}
}  // namespace
