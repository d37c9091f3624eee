// End to end with the real defaults: the engine broadcasts to 255.255.255.255:16945 in one network
// namespace and fake units answer from their own addresses in another, joined by a veth pair.
// Needs root and iproute2; skips with the reason otherwise.
#include "engine/Engine.h"

#include "tests/engine/EngineProbe.h"
#include "tools/fakeunit/FakeUnitHost.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

// The child gets the test's own environment through this, passed as the last argument of
// posix_spawnp.
extern char** environ;

namespace
{
// Runs `ip` with the arguments (no shell); the exit status, with its output in `output`.
int RunIp(const std::vector<std::string>& arguments, std::string& output)
{
    output.clear();
    int pipeFds[2];
    // O_CLOEXEC keeps both pipe ends out of the child; the dup2 actions below give the child its
    // own copies of the write end as stdout and stderr, which do not carry the flag.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
    {
        output = "pipe failed";
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both streams go to one pipe, so a failing command's message ends up in `output` and from
    // there in the skip reason.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    std::vector<std::string> words{"ip"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // argv needs non-const char pointers into `words`, which must stay unchanged until the spawn
    // has returned.
    std::vector<char*> argv;
    for (std::string& word : words)
    {
        argv.push_back(&word[0]);
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "ip", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end, or the read loop below would never see end of file
    // while the child lives on.
    close(pipeFds[1]);
    char buffer[512];
    ssize_t got = 0;
    // Reads until every writer is closed; if the spawn failed, no child holds the pipe and the
    // first read returns 0.
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
    {
        output.append(buffer, static_cast<size_t>(got));
    }
    close(pipeFds[0]);
    // The spawn result is checked only after the pipe is drained and closed, so no descriptor
    // leaks on either path.
    if (spawned != 0)
    {
        output = "cannot run ip";
        return -1;
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Death by a signal reports -1, as a failed spawn does; Ip treats any nonzero status as
    // failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two namespaces joined by a veth pair; both are deleted (with the pair) when this goes.
class CNamespacePair
{
public:
    static constexpr const char* kEngineAddress = "10.213.1.1";
    static constexpr std::uint32_t kFirstUnit = 0x0AD50102;  // 10.213.1.2

    CNamespacePair()
    {
        // The process id in every name keeps concurrent runs from clashing; the short "tve"/"tvu"
        // prefixes keep link names within the kernel's 15-character limit.
        const std::string pid = std::to_string(getpid());
        mEngine = "tarvo-e-" + pid;
        mUnits = "tarvo-u-" + pid;
        mEngineLink = "tve" + pid;
        mUnitLink = "tvu" + pid;
    }
    ~CNamespacePair() { Remove(); }
    CNamespacePair(const CNamespacePair&) = delete;
    CNamespacePair& operator=(const CNamespacePair&) = delete;

    // Makes both namespaces with `units` unit addresses; false with the reason in `error`.
    bool Create(unsigned units, std::string& error)
    {
        if (!Ip({"netns", "add", mEngine}, error))
        {
            return false;
        }
        // Each namespace is recorded only once it exists, so Remove after a partial Create deletes
        // just what was made.
        mMade.push_back(mEngine);
        if (!Ip({"netns", "add", mUnits}, error))
        {
            return false;
        }
        mMade.push_back(mUnits);
        // The pair is made in the engine namespace and its peer end moved straight into the units
        // namespace; deleting either namespace removes it.
        if (!Ip({"-n", mEngine, "link", "add", mEngineLink, "type", "veth", "peer", "name", mUnitLink, "netns", mUnits},
                error)
            || !Ip({"-n", mEngine, "addr", "add", std::string(kEngineAddress) + "/24", "dev", mEngineLink}, error)
            || !Ip({"-n", mEngine, "link", "set", mEngineLink, "up"}, error)
            || !Ip({"-n", mEngine, "link", "set", "lo", "up"}, error)
            // The limited broadcast needs a route; only it leaves through the pair.
            || !Ip({"-n", mEngine, "route", "add", "255.255.255.255/32", "dev", mEngineLink}, error)
            || !Ip({"-n", mUnits, "link", "set", mUnitLink, "up"}, error)
            || !Ip({"-n", mUnits, "link", "set", "lo", "up"}, error))
        {
            return false;
        }
        // Every unit gets its own address on the same link, one above the last: unit 1 gets
        // kFirstUnit + 1, all in the engine's /24.
        for (unsigned i = 0; i < units; ++i)
        {
            if (!Ip({"-n", mUnits, "addr", "add", CIpAddress(kFirstUnit + i).ToString() + "/24", "dev", mUnitLink},
                    error))
            {
                return false;
            }
        }
        return true;
    }

    void Remove()
    {
        // Delete failures are ignored, and clearing the list makes the second call (TearDown, then
        // the destructor) do nothing.
        std::string ignored;
        for (const std::string& name : mMade)
        {
            RunIp({"netns", "del", name}, ignored);
        }
        mMade.clear();
    }

    // Runs `body` on a thread of its own that has entered the namespace; the threads it starts
    // and the sockets they open stay in that namespace.
    static bool RunInside(const std::string& name, const std::function<void()>& body, std::string& error)
    {
        // setns changes only the calling thread, so a thread of its own is used and the test's
        // main thread stays where it was; capturing by reference is sound because the thread is
        // joined before returning.
        std::thread runner([&]() {
            const int fd = open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || setns(fd, CLONE_NEWNET) != 0)
            {
                // The result is error.empty(), so `error` must be empty on entry; `body` may also
                // set it to report its own failure, as the test does.
                error = "cannot enter namespace " + name + ": " + std::strerror(errno);
            }
            else
            {
                body();
            }
            // Closing the descriptor after `body` does not take the thread out of the namespace it
            // entered.
            if (fd >= 0)
            {
                close(fd);
            }
        });
        runner.join();
        return error.empty();
    }

    const std::string& GetEngineName() const { return mEngine; }
    const std::string& GetUnitsName() const { return mUnits; }

private:
    // On failure the message names the whole command line, followed by the combined output of
    // `ip`.
    static bool Ip(const std::vector<std::string>& arguments, std::string& error)
    {
        std::string output;
        if (RunIp(arguments, output) == 0)
        {
            return true;
        }
        error = "ip";
        for (const std::string& argument : arguments)
        {
            error += " " + argument;
        }
        error += ": " + output;
        return false;
    }

    std::string mEngine;
    std::string mUnits;
    std::string mEngineLink;
    std::string mUnitLink;
    std::vector<std::string> mMade;
};

class NamespaceEndToEndTest : public ::testing::Test
{
protected:
    static const unsigned kUnits = 2;

    void SetUp() override
    {
        if (geteuid() != 0)
        {
            GTEST_SKIP() << "needs root to create network namespaces; skipped";
        }
        std::string error;
        if (!mNamespaces.Create(kUnits, error))
        {
            GTEST_SKIP() << "network namespaces are not available here: " << error;
        }
    }

    void TearDown() override
    {
        // The engine goes first so it is gone before the units it talks to stop; on a skipped test
        // it is still null and reset does nothing.
        mEngine.reset();
        mHost.Stop();
        mNamespaces.Remove();
    }

    std::string LabelOf(std::int32_t index)
    {
        CArgument label;
        if (!AskEngine(*mEngine, mReceiver, TModuleId::Vind, TMessageId::GetLabel, index, label))
        {
            return "(no answer)";
        }
        return label.GetString();
    }

    CIpAddress AddressOf(std::int32_t index)
    {
        return AskUnitAddress(*mEngine, mReceiver, index);
    }

    // Counts over everything the receiver has collected, so callers compare a count taken before
    // an action with one taken after.
    size_t LabelNotifications(std::int32_t index)
    {
        size_t count = 0;
        for (const CMessage& message : mReceiver.GetMessages())
        {
            if (message.GetModule() == TModuleId::Vind && message.GetId() == TMessageId::Notify
                && message.GetIndex1() == index && message.GetArgument1().GetUnsigned() == NOTIFY_LABEL)
            {
                ++count;
            }
        }
        return count;
    }

    unsigned CountOfUnits()
    {
        const int count = AskUnitCount(*mEngine, mReceiver);
        // A negative answer is read as no units, which keeps the discovery wait polling.
        return count < 0 ? 0u : static_cast<unsigned>(count);
    }

    // Members are destroyed in reverse order: the engine, which holds a pointer to mReceiver
    // through SetProxy, goes before the receiver.
    CNamespacePair mNamespaces;
    CFakeUnitHost mHost;
    CProbeReceiver mReceiver;
    std::unique_ptr<CEngine> mEngine;
};
}

TEST_F(NamespaceEndToEndTest, TheEngineFindsPollsAndTellsUnitsByBroadcast)
{
    for (unsigned i = 0; i < kUnits; ++i)
    {
        // AddUnit is expected to hand out indices 0, 1, ... in the order units are added.
        ASSERT_EQ(static_cast<int>(i), mHost.AddUnit(CIpAddress(CNamespacePair::kFirstUnit + i).ToString()));
    }
    std::string error;
    // Started inside the units namespace, the host's sockets live there and answer from the unit
    // addresses.
    ASSERT_TRUE(CNamespacePair::RunInside(mNamespaces.GetUnitsName(), [&]() {
        if (!mHost.Start())
        {
            error = mHost.GetLastError();
        }
    }, error)) << error;
    // Checked separately so a host that did not come up stops the test here, with whatever reason
    // it gave.
    ASSERT_TRUE(mHost.IsRunning()) << error;
    ASSERT_TRUE(CNamespacePair::RunInside(mNamespaces.GetEngineName(), [&]() {
        // Built inside the engine namespace, so its sockets and the broadcast they send belong to
        // it.
        mEngine.reset(new CEngine());
    }, error)) << error;
    mEngine->SetProxy(&mReceiver);

    // Discovery: the keyword went to the broadcast from the engine's namespace and both units
    // joined the list with their own addresses.
    ASSERT_TRUE(PumpUntil(*mEngine, [&]() {
        return mReceiver.CountNotify(TModuleId::VindManager, NOTIFY_LIST) > 0 && CountOfUnits() == kUnits;
    }, 30000));
    const std::vector<CFakeDatagram> identify = mHost.GetDiscoveryReceived();
    ASSERT_FALSE(identify.empty());
    EXPECT_EQ("kelmar_identify", identify[0].bytes);
    EXPECT_EQ("10.213.1.1", CIpAddress(identify[0].senderIp).ToString());
    std::set<std::string> expected, found;
    for (unsigned i = 0; i < kUnits; ++i)
    {
        // Compared as sets because the engine's list order need not match the order units were
        // added.
        expected.insert(CIpAddress(mHost.GetBoundIp(i), mHost.GetBoundPort(i)).ToStringWithPort());
        found.insert(AddressOf(static_cast<std::int32_t>(i)).ToStringWithPort());
    }
    EXPECT_EQ(expected, found);

    // The poll: each unit's label reaches the engine and is notified.
    ASSERT_TRUE(PumpUntil(*mEngine, [&]() { return mReceiver.CountNotify(TModuleId::Vind, NOTIFY_LABEL) >= kUnits; },
                          30000));
    for (unsigned i = 0; i < kUnits; ++i)
    {
        const size_t unit = AddressOf(static_cast<std::int32_t>(i)).GetAddress() - CNamespacePair::kFirstUnit;
        EXPECT_EQ(mHost.GetUnit(unit).label, LabelOf(static_cast<std::int32_t>(i)));
    }

    // One set command: the unit takes the new label and the next poll brings it back.
    const CIpAddress first = AddressOf(0);
    const size_t unit = first.GetAddress() - CNamespacePair::kFirstUnit;
    CMessage request = MakeRequest(TModuleId::Vind, TMessageId::SetLabel, 0);
    request.SetArgument1(CArgument(std::string("Across the pair")));
    request.SetSender(first);
    // Taken before sending, so only a label notification from a poll after the set can pass the
    // wait below.
    const size_t labelsBefore = LabelNotifications(0);
    SendRequest(*mEngine, request);
    // Waits first for the unit to apply the label, then for the engine to read it back on a later
    // poll.
    ASSERT_TRUE(mHost.WaitForUnit(unit, [](const CFakeUnitState& state) { return state.label == "Across the pair"; },
                                  30000));
    ASSERT_TRUE(PumpUntil(*mEngine, [&]() { return LabelNotifications(0) > labelsBefore; }, 30000));
    EXPECT_EQ("Across the pair", LabelOf(0));
}
