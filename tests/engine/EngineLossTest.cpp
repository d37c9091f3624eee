// The engine and its unit objects with a fifth of the datagrams lost both ways: a seeded lossy
// relay on loopback sits between them and fake units. Set TARVO_LOSS_SEED to replay a run.
#include "engine/Backup.h"
#include "engine/BackupFile.h"
#include "engine/Engine.h"
#include "engine/Vind.h"
#include "engine/VindManager.h"

#include "support/TempDir.h"

#include <boost/filesystem/operations.hpp>
#include "tests/engine/EngineProbe.h"
#include "tools/fakeunit/FakeUnitHost.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>

namespace
{
const double kLoss = 0.2;

std::uint32_t LossSeed()
{
    const char* text = std::getenv("TARVO_LOSS_SEED");
    return text != nullptr && *text != '\0' ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 0)) : 20261214u;
}

// Stands between the engine and fake units: one socket per unit at the address the engine talks
// to, one for discovery. Each datagram is lost with the given share, decided by one seeded
// generator on one thread; a discovery reply is lost when either its identify or itself is.
class CLossyRelay
{
public:
    CLossyRelay(std::uint32_t seed, double loss) : mRandom(seed), mLoss(loss) {}
    ~CLossyRelay() { Stop(); }
    CLossyRelay(const CLossyRelay&) = delete;
    CLossyRelay& operator=(const CLossyRelay&) = delete;

    // Binds a socket at `apparentIp` (port picked by the system) that forwards to the unit at
    // (realIp, realPort). Returns the bound port, 0 on failure. Before Start only.
    std::uint16_t AddUnit(std::uint32_t apparentIp, std::uint32_t realIp, std::uint16_t realPort)
    {
        Slot slot;
        slot.fd = Bind(apparentIp, slot.port);
        slot.realIp = realIp;
        slot.realPort = realPort;
        mSlots.push_back(slot);
        return slot.fd >= 0 ? slot.port : 0;
    }

    // Binds the discovery socket on 127.0.0.1 and starts forwarding; identify requests go to the
    // fake host's discovery port. Returns the discovery socket's port, 0 on failure.
    std::uint16_t Start(std::uint16_t hostDiscoveryPort)
    {
        mHostDiscoveryPort = hostDiscoveryPort;
        mDiscoveryFd = Bind(INADDR_LOOPBACK, mDiscoveryPort);
        if (mDiscoveryFd < 0)
        {
            return 0;
        }
        mThread = std::thread([this]() { Run(); });
        return mDiscoveryPort;
    }

    void Stop()
    {
        mStop = true;
        if (mThread.joinable())
        {
            mThread.join();
        }
        for (Slot& slot : mSlots)
        {
            if (slot.fd >= 0)
            {
                close(slot.fd);
                slot.fd = -1;
            }
        }
        if (mDiscoveryFd >= 0)
        {
            close(mDiscoveryFd);
            mDiscoveryFd = -1;
        }
    }

    struct Counts
    {
        std::size_t forwarded = 0;
        std::size_t lost = 0;
    };
    Counts GetCounts() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mCounts;
    }

private:
    struct Slot
    {
        int fd = -1;
        std::uint16_t port = 0;
        std::uint32_t realIp = 0;
        std::uint16_t realPort = 0;
        std::uint32_t engineIp = 0;
        std::uint16_t enginePort = 0;
    };

    static int Bind(std::uint32_t ip, std::uint16_t& port)
    {
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(ip);
        socklen_t length = sizeof address;
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        {
            if (fd >= 0)
            {
                close(fd);
            }
            return -1;
        }
        port = ntohs(address.sin_port);
        return fd;
    }

    static void SendTo(int fd, const std::string& bytes, std::uint32_t ip, std::uint16_t port)
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(ip);
        to.sin_port = htons(port);
        sendto(fd, bytes.data(), bytes.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }

    // True when the datagram is lost; counts it either way.
    bool Lose(int legs = 1)
    {
        bool lost = false;
        for (int i = 0; i < legs; ++i)
        {
            lost = mDraw(mRandom) || lost;
        }
        std::lock_guard<std::mutex> lock(mMutex);
        ++(lost ? mCounts.lost : mCounts.forwarded);
        return lost;
    }

    void Run()
    {
        std::vector<pollfd> fds;
        for (const Slot& slot : mSlots)
        {
            fds.push_back(pollfd{slot.fd, POLLIN, 0});
        }
        fds.push_back(pollfd{mDiscoveryFd, POLLIN, 0});
        char buffer[65536];
        while (!mStop)
        {
            if (poll(fds.data(), fds.size(), 20) <= 0)
            {
                continue;
            }
            for (std::size_t i = 0; i < fds.size(); ++i)
            {
                if ((fds[i].revents & POLLIN) == 0)
                {
                    continue;
                }
                sockaddr_in from{};
                socklen_t length = sizeof from;
                const ssize_t got = recvfrom(fds[i].fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
                if (got < 0)
                {
                    continue;
                }
                const std::string bytes(buffer, static_cast<std::size_t>(got));
                const std::uint32_t ip = ntohl(from.sin_addr.s_addr);
                const std::uint16_t port = ntohs(from.sin_port);
                if (i < mSlots.size())
                {
                    Slot& slot = mSlots[i];
                    if (ip == slot.realIp && port == slot.realPort)
                    {
                        if (slot.enginePort != 0 && !Lose())
                        {
                            SendTo(slot.fd, bytes, slot.engineIp, slot.enginePort);
                        }
                    }
                    else
                    {
                        slot.engineIp = ip;
                        slot.enginePort = port;
                        if (!Lose())
                        {
                            SendTo(slot.fd, bytes, slot.realIp, slot.realPort);
                        }
                    }
                    continue;
                }
                // Discovery: a reply of a unit leaves from that unit's relay socket, so that it
                // comes from the address it announces; anything else is the engine's identify.
                bool fromUnit = false;
                for (Slot& slot : mSlots)
                {
                    if (ip == slot.realIp)
                    {
                        fromUnit = true;
                        if (mEnginePort != 0 && !Lose(2))
                        {
                            SendTo(slot.fd, bytes, mEngineIp, mEnginePort);
                        }
                    }
                }
                if (!fromUnit)
                {
                    mEngineIp = ip;
                    mEnginePort = port;
                    SendTo(mDiscoveryFd, bytes, INADDR_LOOPBACK, mHostDiscoveryPort);
                }
            }
        }
    }

    std::mt19937 mRandom;
    const double mLoss;
    std::bernoulli_distribution mDraw{mLoss};
    std::vector<Slot> mSlots;
    int mDiscoveryFd = -1;
    std::uint16_t mDiscoveryPort = 0;
    std::uint16_t mHostDiscoveryPort = 0;
    std::uint32_t mEngineIp = 0;
    std::uint16_t mEnginePort = 0;
    std::atomic<bool> mStop{false};
    std::thread mThread;
    mutable std::mutex mMutex;
    Counts mCounts;
};

const std::uint32_t kApparent = 0x7F000028;  // 127.0.0.40: where the engine sees the units
const std::uint32_t kReal = 0x7F000128;      // 127.0.1.40: where the fake units are
const std::size_t kLossUnits = 4;

// Fake units behind a lossy relay; the relay announces each unit at its apparent address.
class LossFixture
{
public:
    explicit LossFixture(std::size_t units) : mRelay(LossSeed(), kLoss)
    {
        std::printf("loss seed %u (set TARVO_LOSS_SEED to replay)\n", LossSeed());
        for (std::size_t i = 0; i < units; ++i)
        {
            mHost.AddUnit(CIpAddress(static_cast<std::uint32_t>(kReal + i)).ToString());
        }
        mStarted = mHost.Start("127.0.0.1", 0);
        for (std::size_t i = 0; mStarted && i < units; ++i)
        {
            const std::uint32_t apparent = static_cast<std::uint32_t>(kApparent + i);
            const std::uint16_t port = mRelay.AddUnit(apparent, mHost.GetBoundIp(i), mHost.GetBoundPort(i));
            mStarted = port != 0 && mHost.ChangeUnit(i, [&](CFakeUnitState& state) {
                state.announcedIp = apparent;
                state.announcedPort = port;
            });
            mAddresses.push_back(CIpAddress(apparent, port));
        }
        mDiscoveryPort = mStarted ? mRelay.Start(mHost.GetDiscoveryPort()) : 0;
    }

    bool IsStarted() const { return mStarted && mDiscoveryPort != 0; }

    CFakeUnitHost mHost;
    CLossyRelay mRelay;
    std::vector<CIpAddress> mAddresses;  // as the engine sees them
    std::uint16_t mDiscoveryPort = 0;
    bool mStarted = false;
};

std::string LossFirmwareImage(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
    {
        bytes[i] = static_cast<char>((i * 13 + i / 251) & 0xFF);
    }
    return bytes;
}

// The label command meant for unit `unit`, k-th of the run.
std::string LabelFor(std::size_t unit, int k)
{
    return "unit-" + std::to_string(unit) + "-" + std::to_string(k);
}

// Twenty seconds of 20 % loss both ways with four units: label commands for three of them and,
// with `withRestore`, a restore to the fourth (else labels for it too). Gives the smallest list
// count seen and the number of list changes.
void RunLossyEngine(bool withRestore, int& minimumCount, std::size_t& listChanges)
{
    CProbeLog log;
    CTempDir data;
    gDataDirectory = boost::filesystem::path(data.Path());
    LossFixture units(kLossUnits);
    ASSERT_TRUE(units.IsStarted()) << units.mHost.GetLastError();

    // A backup of 1 + 3 settings + 30 actions of 8 commands + 2 list commands.
    std::string actions;
    for (int a = 0; a < 30; ++a)
    {
        actions += "<action label=\"A" + std::to_string(a) + "\"><trigger type=\"1\" value=\"" + std::to_string(a)
                   + "\" flank=\"0\" /><tasks><task type=\"3\" feature=\"4\" function=\"5\" paramter0=\"6\" "
                     "paramter1=\"7\" /></tasks></action>";
    }
    boost::filesystem::create_directories(data / "Backups");
    std::ofstream(data / "Backups/backup.xml")
        << "<?xml version=\"1.0\" ?>\n<backup device=\"Kalvind\"><settings><label>Restored</label>"
           "<memories>24</memories><duplicate>true</duplicate></settings><actions>"
           "<actionlist enabled=\"false\" source=\"Show\">"
        << actions << "</actionlist></actions></backup>\n";
    // What the operator confirms after the examination: the file's commands and fingerprint.
    std::vector<std::string> restore;
    std::string fingerprint;
    {
        CBackup reader;
        CBackupFile::CRead read;
        ASSERT_TRUE(CBackupFile::Read(reader.GetFilePath(), read)) << read.error;
        restore = read.commands;
        fingerprint = read.summary.fingerprint;
    }

    CEngineSettings settings = MakeLoopbackSettings(INADDR_LOOPBACK, units.mDiscoveryPort);
    CEngine engine(settings);
    CProbeReceiver receiver;
    engine.SetProxy(&receiver);

    auto askCount = [&]() -> int {
        return AskUnitCount(engine, receiver);
    };
    auto askAddress = [&](std::int32_t index) {
        return AskUnitAddress(engine, receiver, index);
    };

    ASSERT_TRUE(PumpUntil(engine, [&]() { return askCount() == static_cast<int>(kLossUnits); }, 30000))
        << "the units are found despite the loss";
    const std::size_t changesBefore = receiver.CountNotify(TModuleId::VindManager, NOTIFY_LIST);

    // Which list index is which unit, read while all four are listed.
    std::map<std::uint32_t, std::int32_t> indexOf;
    ASSERT_TRUE(PumpUntil(engine, [&]() {
        indexOf.clear();
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(kLossUnits); ++i)
        {
            const CIpAddress address = askAddress(i);
            if (address.GetAddress() != 0)
            {
                indexOf[address.GetAddress()] = i;
            }
        }
        return indexOf.size() == kLossUnits;
    }, 30000));
    auto sendTo = [&](std::size_t unit, TMessageId id, const CArgument& argument) {
        CMessage request = MakeRequest(TModuleId::Vind, id, indexOf[units.mAddresses[unit].GetAddress()]);
        request.SetArgument1(argument);
        request.SetSender(units.mAddresses[unit]);
        SendRequest(engine, request);
    };

    // The restore goes to unit 1; label commands go to every other unit meanwhile.
    if (withRestore)
    {
        sendTo(1, TMessageId::ccRestore, CArgument(fingerprint));
    }
    int minimum = static_cast<int>(kLossUnits);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int k = 0; std::chrono::steady_clock::now() < end; ++k)
    {
        for (std::size_t unit = 0; unit < kLossUnits; ++unit)
        {
            if (unit != 1 || !withRestore)
            {
                sendTo(unit, TMessageId::SetLabel, CArgument(LabelFor(unit, k)));
            }
        }
        minimum = std::min(minimum, askCount());
        PumpFor(engine, 250);
    }
    minimumCount = minimum;
    listChanges = receiver.CountNotify(TModuleId::VindManager, NOTIFY_LIST) - changesBefore;
    std::printf("list: at least %d of %zu units listed, %zu changes\n", minimum, kLossUnits, listChanges);

    // Every label that arrived at a unit was meant for it.
    for (std::size_t unit = 0; unit < kLossUnits; ++unit)
    {
        const std::string own = "slablunit-" + std::to_string(unit) + "-";
        for (const CFakeDatagram& datagram : units.mHost.GetReceived(unit, "slabl"))
        {
            const std::string text = datagram.GetText();
            EXPECT_TRUE(text.compare(0, own.size(), own) == 0 || (unit == 1 && text == "slablRestored"))
                << "unit " << unit << " got \"" << text << "\"";
        }
    }
    // What share of the restore arrived: its commands are never acknowledged, so a lost one
    // stays lost.
    std::multiset<std::string> expected(restore.begin(), restore.end());
    std::size_t arrived = 0;
    for (const CFakeDatagram& datagram : units.mHost.GetReceived(1))
    {
        auto found = expected.find(datagram.GetText());
        if (found != expected.end())
        {
            expected.erase(found);
            ++arrived;
        }
    }
    const CLossyRelay::Counts counts = units.mRelay.GetCounts();
    std::printf("restore: %zu of %zu commands arrived (%.1f %%); relay: %zu datagrams forwarded, %zu lost\n",
                arrived, restore.size(), 100.0 * static_cast<double>(arrived) / static_cast<double>(restore.size()),
                counts.forwarded, counts.lost);
    if (withRestore)
    {
        ::testing::Test::RecordProperty("restore_share_percent",
                                        static_cast<int>(100.0 * arrived / restore.size() + 0.5));
        EXPECT_GT(arrived, 0u);
        EXPECT_LT(arrived, restore.size() + 1);
    }
    units.mRelay.Stop();
}
}  // namespace

// Every label command lands only at its own unit, and the share of a restore that arrives is
// recorded (TARVO_LOSS_SEED replays a run).
TEST(EngineLossTest, CommandsReachOnlyTheirUnitAndARestoreArrivesInPart)
{
    int minimum = 0;
    std::size_t changes = 0;
    ASSERT_NO_FATAL_FAILURE(RunLossyEngine(true, minimum, changes));
}

// Every unit stays in the list through the loss: three identify exchanges lost in a row (about
// every minute or two per unit at 20 % both ways) do not expire a unit that answers its commands.
// No restore here: its commands are not answered and go before the polls, so for the fifteen
// seconds it takes, its unit lives on identify replies alone.
TEST(EngineLossTest, EveryUnitStaysListed)
{
    int minimum = 0;
    std::size_t changes = 0;
    ASSERT_NO_FATAL_FAILURE(RunLossyEngine(false, minimum, changes));
    EXPECT_EQ(minimum, static_cast<int>(kLossUnits)) << "a unit left the list";
    EXPECT_EQ(changes, 0u) << "the list changed";
}

// A 256 KB upgrade through 20 % loss both ways ends, through resends, in an accepted image or in
// UPGRADE_TIMEOUT, and never hangs. The unit's monotonic time is driven by the test: it stands
// still while chunks flow and jumps a second ahead once nothing has moved for 150 ms, so that
// each lost datagram costs 150 ms instead of a second.
TEST(EngineLossTest, AnUpgradeThroughLossCompletesOrTimesOut)
{
    CProbeLog log;
    CTempDir folder;
    LossFixture units(1);
    ASSERT_TRUE(units.IsStarted()) << units.mHost.GetLastError();
    units.mHost.ChangeUnit(0, [](CFakeUnitState& state) { state.prepareSteps = 1; });
    const std::string image = LossFirmwareImage(256 * 1024);
    const std::string path = folder / "firmware.bin";
    std::ofstream(path, std::ios::binary) << image;

    CVind unit(nullptr, units.mAddresses[0]);
    CMessage request(TModuleId::Vind, TMessageId::ccUpgradeFirmware);
    request.SetArgument1(CArgument(path));
    unit.Receive(request);

    std::int64_t now = 1000000;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);  // only a hang reaches it
    auto lastMove = std::chrono::steady_clock::now();
    TUpgradeState state = unit.GetUpgradeState();
    float progress = unit.GetProgress();
    int jumps = 0;
    while (std::chrono::steady_clock::now() < deadline)
    {
        state = unit.GetUpgradeState();
        if (state == UPGRADE_REBOOTING || state == UPGRADE_TIMEOUT || state == UPGRADE_BAD_CHECKSUM)
        {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto real = std::chrono::steady_clock::now();
        if (unit.GetProgress() != progress || unit.GetUpgradeState() != state)
        {
            progress = unit.GetProgress();
            lastMove = real;
        }
        else if (real - lastMove > std::chrono::milliseconds(150))
        {
            now += 1000;
            ++jumps;
            lastMove = real;
        }
        unit.PollAt(0.01f, now);
    }
    const CLossyRelay::Counts counts = units.mRelay.GetCounts();
    std::printf("upgrade ended in state %d after %zu chunk datagrams for %u chunks and %d waits for a resend; "
                "relay: %zu forwarded, %zu lost\n",
                static_cast<int>(state), units.mHost.CountReceived(0, "fupld"),
                static_cast<unsigned>((image.size() + 999) / 1000), jumps, counts.forwarded, counts.lost);
    ASSERT_TRUE(state == UPGRADE_REBOOTING || state == UPGRADE_TIMEOUT)
        << "the upgrade neither finished nor timed out: state " << state;
    if (state == UPGRADE_REBOOTING)
    {
        ASSERT_TRUE(units.mHost.WaitForReceived(0, "fveri", 1, 10000));
        std::string stored;
        EXPECT_TRUE(units.mHost.GetUnit(0).GetImage(stored));
        EXPECT_EQ(stored, image);
    }
    units.mRelay.Stop();
}
