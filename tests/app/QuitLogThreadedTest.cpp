// The application's log on the first quit signal: on disk at once, so that a second Ctrl+C, which
// ends the process without its quit path, leaves the run's log behind.
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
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
// one's save must not wait for the GUI thread.
TEST(QuitLogTest, TheFirstInterruptSavesTheLogBeforeTheSecondEndsTheProcess)
{
    CTempDir home;
    CScopedEnv homeVariable("HOME", home.Path());
    CEngineSettings settings;
    // Discovery goes to a loopback port nothing answers at.
    settings.discoveryTarget = CIpAddress(127, 0, 0, 1, 9);
    CArguments arguments{{"/opt/tools/tarvo"}};
    const std::string signalLine = "[Application] Signal SIGINT received: log saved";

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        InstallQuitSignals();
        CApplication application(arguments.Count(), arguments.Vector(), settings);
        ::raise(SIGINT);
        if (!WaitFor([&] { return HasLine(LogLines(home.Path()), signalLine); }))
            ::_exit(3);
        ::raise(SIGINT);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(128 + SIGINT, WEXITSTATUS(status));
    const std::vector<std::string> lines = LogLines(home.Path());
    EXPECT_TRUE(HasLine(lines, "[Logger] Open"));
    EXPECT_TRUE(HasLine(lines, signalLine));
}
}  // namespace
