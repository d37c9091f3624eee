// The tarvo program itself, headless inside a network namespace of its own so that its discovery stays there.
// Needs root and iproute2; skips with the reason otherwise.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/AppTestSupport.h"
#include "support/Files.h"
#include "support/TempDir.h"
#include "support/TestXServer.h"

extern char** environ;

namespace
{

// Spawns the words (no shell) with the extra environment ("NAME=value" sets, a bare "NAME" removes);
// stdout and stderr go to the files.
pid_t Spawn(const std::vector<std::string>& words, const std::vector<std::string>& environment,
            const std::string& outPath, const std::string& errPath)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> wordCopy = words;
    std::vector<char*> argv;
    for (std::string& word : wordCopy)
    {
        argv.push_back(&word[0]);
    }
    argv.push_back(nullptr);
    // The parent's environment less the names set here, then the extra settings.
    std::vector<std::string> envCopy;
    for (char** e = environ; *e != nullptr; ++e)
    {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& extra : environment)
        {
            const std::string name = extra.substr(0, extra.find('='));
            replaced = replaced || entry.compare(0, name.size() + 1, name + "=") == 0;
        }
        if (!replaced)
        {
            envCopy.push_back(entry);
        }
    }
    for (const std::string& extra : environment)
    {
        if (extra.find('=') != std::string::npos)
        {
            envCopy.push_back(extra);
        }
    }
    std::vector<char*> envp;
    for (std::string& entry : envCopy)
    {
        envp.push_back(&entry[0]);
    }
    envp.push_back(nullptr);
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}

// Waits for the child up to the deadline; its wait status, or -1 when it did not end (it is then killed).
int WaitFor(pid_t child, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
        {
            return status;
        }
        if (done < 0 || std::chrono::steady_clock::now() > deadline)
        {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int RunQuietly(const std::vector<std::string>& words)
{
    const pid_t child = Spawn(words, {}, "/dev/null", "/dev/null");
    if (child < 0)
    {
        return -1;
    }
    const int status = WaitFor(child, kDeadlineMs);
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// True once the process has a handler for the signal in place.
bool Catches(pid_t pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.compare(0, 7, "SigCgt:") == 0)
        {
            const unsigned long long mask = std::strtoull(line.c_str() + 7, nullptr, 16);
            return (mask >> (signal - 1)) & 1u;
        }
    }
    return false;
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
        lines.push_back(line);
    }
    return lines;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tarvo program: TARVO_EXECUTABLE, or the first "tarvo" in a folder above this test program.
std::string FindProgram()
{
    const char* given = std::getenv("TARVO_EXECUTABLE");
    if (given != nullptr && *given != '\0')
    {
        return given;
    }
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
    {
        return std::string();
    }
    std::string folder(self, static_cast<size_t>(length));
    while (folder.size() > 1)
    {
        folder = folder.substr(0, folder.find_last_of('/'));
        const std::string candidate = (folder.empty() ? std::string() : folder) + "/tarvo";
        struct stat info;
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
        {
            return candidate;
        }
    }
    return std::string();
}


class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
        {
            GTEST_SKIP() << "needs root to create a network namespace; skipped";
        }
        mProgram = FindProgram();
        ASSERT_FALSE(mProgram.empty()) << "the tarvo program is not built (build the tarvo target, or set "
                                          "TARVO_EXECUTABLE)";
        mNamespace = "tarvo-p-" + std::to_string(getpid());
        if (RunQuietly({"ip", "netns", "add", mNamespace}) != 0)
        {
            GTEST_SKIP() << "network namespaces are not available here";
        }
        mMade = true;
        // Only loopback: the discovery broadcast has no route out.
        ASSERT_EQ(0, RunQuietly({"ip", "-n", mNamespace, "link", "set", "lo", "up"}));
    }

    void TearDown() override
    {
        if (mMade)
        {
            RunQuietly({"ip", "netns", "del", mNamespace});
        }
    }

    // Starts the program inside the namespace with a home folder of the test's own; an empty
    // video driver leaves SDL_VIDEODRIVER unset.
    pid_t Start(const std::string& videoDriver, const std::vector<std::string>& arguments = {},
                const std::vector<std::string>& environment = {})
    {
        std::vector<std::string> words{"ip", "netns", "exec", mNamespace, mProgram};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<std::string> settings{"HOME=" + mHome.Path(), "SDL_AUDIODRIVER=dummy",
                                          videoDriver.empty() ? "SDL_VIDEODRIVER" : "SDL_VIDEODRIVER=" + videoDriver};
        settings.insert(settings.end(), environment.begin(), environment.end());
        return Spawn(words, settings, Out(), Err());
    }

    // Waits until the program catches the signal; false when it never does.
    bool WaitUntilCatching(pid_t child, int signal)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
        while (!Catches(child, signal) && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return Catches(child, signal);
    }

    // The bytes of every log file the program wrote under its home folder.
    std::string Logs() const
    {
        std::string all;
        const std::string folder = mHome / "Documents/Feldrune/Tarvo/Logs";
        for (const std::string& name : FilesIn(folder))
        {
            all += ReadAll(folder + "/" + name);
        }
        return all;
    }

    std::string Out() const { return mOutput / "stdout.txt"; }
    std::string Err() const { return mOutput / "stderr.txt"; }

    std::string mProgram;
    std::string mNamespace;
    bool mMade = false;
    CTempDir mHome;
    CTempDir mOutput;
};

TEST_F(ProgramTest, StartsHeadlessAndEndsCleanlyOnSigterm)
{
    const pid_t child = Start("dummy", {"-superuser"});
    ASSERT_GT(child, 0);
    // Before the handler is in place the signal would simply kill it.
    ASSERT_TRUE(WaitUntilCatching(child, SIGTERM)) << ReadAll(Out()) << ReadAll(Err());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a few ticks
    ASSERT_EQ(0, kill(child, SIGTERM));
    const int status = WaitFor(child, kDeadlineMs);

    const std::vector<std::string> lines = ReadLines(Out());
    ASSERT_FALSE(lines.empty()) << ReadAll(Err());
    EXPECT_EQ(mProgram + " started...", lines.front());
    EXPECT_EQ("Exited cleanly", lines.back());
    ASSERT_NE(-1, status) << "the program did not end after SIGTERM";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(0, WEXITSTATUS(status));
}

TEST_F(ProgramTest, SaysSoAndFailsWhenVideoCannotStart)
{
    const pid_t child = Start("no-such-driver");
    ASSERT_GT(child, 0);
    const int status = WaitFor(child, kDeadlineMs);
    ASSERT_NE(-1, status) << "the program kept trying without video";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(0, WEXITSTATUS(status));
    const std::string output = ReadAll(Out());
    EXPECT_EQ(0u, output.find(mProgram + " started...\n"));
    EXPECT_NE(std::string::npos, output.find("Video could not be started")) << output;
    EXPECT_EQ(std::string::npos, output.find("Exited cleanly"));
}
// A headless program whose terminal closes (SIGHUP), or that is interrupted or told to end, ends as
// closing the window ends it: "Exited cleanly", status 0, its log written.
TEST_F(ProgramTest, EndsCleanlyWithItsLogOnSighupSigintAndSigterm)
{
    for (const int signal : {SIGHUP, SIGINT, SIGTERM})
    {
        SCOPED_TRACE(strsignal(signal));
        const pid_t child = Start("dummy");
        ASSERT_GT(child, 0);
        ASSERT_TRUE(WaitUntilCatching(child, signal)) << ReadAll(Out()) << ReadAll(Err());
        ASSERT_EQ(0, kill(child, signal));
        const int status = WaitFor(child, kDeadlineMs);
        ASSERT_NE(-1, status) << "the program did not end";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(0, WEXITSTATUS(status));
        const std::vector<std::string> lines = ReadLines(Out());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ("Exited cleanly", lines.back());
        const std::string log = Logs();
        EXPECT_NE(std::string::npos, log.find(std::string("Signal ") + (signal == SIGHUP ? "SIGHUP" : signal == SIGINT ? "SIGINT" : "SIGTERM") + " received")) << log;
    }
}

// Without a display and without a driver named, the program says so in one line and ends with 1,
// instead of drawing its screen as characters into the terminal.
TEST_F(ProgramTest, SaysInOneLineThatThereIsNoGraphicalDisplay)
{
    // No X display, and no framebuffer for SDL's console driver either.
    const pid_t child = Start("", {}, {"DISPLAY", "SDL_FBDEV=/nonexistent/fb"});
    ASSERT_GT(child, 0);
    const int status = WaitFor(child, kDeadlineMs);
    ASSERT_NE(-1, status) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(1, WEXITSTATUS(status));
    const std::vector<std::string> errors = ReadLines(Err());
    ASSERT_EQ(1u, errors.size()) << ReadAll(Err());
    EXPECT_EQ(0u, errors[0].find("No graphical display found (DISPLAY is not set)")) << errors[0];
    EXPECT_NE(std::string::npos, errors[0].find("SDL_VIDEODRIVER=dummy")) << errors[0];
    EXPECT_EQ((std::vector<std::string>{mProgram + " started..."}), ReadLines(Out()));
}

// When the X server ends under it, the program ends as Xlib ends it ("XIO: fatal IO error", status
// 1), and its log holds the run's lines up to the lost display, not only what its last timed save
// had written.
TEST_F(ProgramTest, SavesItsLogWhenTheDisplayGoesAway)
{
    CTestXServer server;
    if (server.display.empty())
    {
        GTEST_SKIP() << "Xvfb could not be started";
    }
    const pid_t child = Start("x11", {}, {"DISPLAY=" + server.display});
    ASSERT_GT(child, 0);
    // The program's window is up: it draws on the display from then on.
    const pid_t search = Spawn({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Tarvo$"},
                               {"DISPLAY=" + server.display}, "/dev/null", "/dev/null");
    ASSERT_GT(search, 0) << "xdotool is missing: run scripts/install-deps.sh";
    const int found = WaitFor(search, kDeadlineMs);
    ASSERT_TRUE(found != -1 && WIFEXITED(found) && WEXITSTATUS(found) == 0)
        << "the program's window never showed\n" << ReadAll(Out()) << ReadAll(Err());

    server.Kill();
    const int status = WaitFor(child, kDeadlineMs);
    ASSERT_NE(-1, status) << "the program did not end when its display went away";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(1, WEXITSTATUS(status));
    // Xlib's own handler still ends it, and says so (in one of its two ways, by how the write failed).
    const std::string err = ReadAll(Err());
    EXPECT_TRUE(err.find("XIO:") != std::string::npos || err.find("X connection to " + server.display + " broken")
                != std::string::npos) << err;
    const std::string log = Logs();
    EXPECT_NE(std::string::npos, log.find("[Logger] Open")) << log;
    EXPECT_NE(std::string::npos, log.find("[UI] Native resolution")) << log;
    EXPECT_NE(std::string::npos,
              log.find("[Application] Connection to the display " + server.display + " lost: log saved, ending"))
        << log;
}
}  // namespace
