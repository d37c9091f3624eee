// tarvo-soak: runs the engine and the proxy for a long time against many fake units that lose
// datagrams and come and go, and checks that memory, threads and descriptors stay flat.
#include "app/proxy/Proxy.h"
#include "app/proxy/PrxVind.h"
#include "app/proxy/PrxVindManager.h"
#include "engine/Engine.h"
#include "shared/foundation/Observer.h"
#include "tools/bench/BenchOptions.h"
#include "tools/fakeunit/FakeUnitHost.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
typedef std::chrono::steady_clock TClock;

const int kFramePauseMs = 50;      // the front end's frame period
const int kChurnOffsetMs = 30000;  // a group leaves half a minute into each minute, between two samples
// After the last minute every unit has been asked back; up to this long is then spent waiting for
// any that are still not listed before the final count.
const int kFinalDeadlineMs = 60000;
const double kRssSlack = 1.10;     // flat: at most 10 % (and 1 MB) above the warm-up's highest
// Added after the 10 % scaling: with a warm-up high of 80 MB, later samples may reach 80 * 1.10 +
// 1 = 89 MB and still count as flat.
const double kRssSlackMb = 1.0;
const long kCountSlack = 2;        // flat: threads and descriptors per listed unit at most 2 above

// Commands from the soak to the fake units' process, one byte each.
const char kCommandChurn = 'C';   // the group that left comes back, the next group leaves
const char kCommandAllBack = 'A'; // every unit is present
const char kCommandBlinks = 'B';  // answers "blinks N": the blinks the first unit received

// Fields keep these defaults unless main's option parsing overwrites them within the ranges it
// gives each option.
struct COptions
{
    unsigned minutes = 30;
    unsigned units = 500;
    double lossPercent = 5.0;
    std::uint32_t seed = 1;
    // Seconds between two blinks sent to the first unit's mirror, which stays listed; 0: none.
    unsigned blinkEverySeconds = 0;
};

// The next usable host address after `address` (the fake unit program counts the same way).
std::uint32_t NextAddress(std::uint32_t address)
{
    do
    {
        ++address;
    } while ((address & 0xFF) == 0 || (address & 0xFF) == 0xFF);
    return address;
}

std::vector<std::uint32_t> UnitAddresses(unsigned units)
{
    std::vector<std::uint32_t> addresses;
    std::uint32_t ip = 0x7F000002;  // 127.0.0.2
    for (unsigned i = 0; i < units; ++i)
    {
        addresses.push_back(ip);
        ip = NextAddress(ip);
    }
    return addresses;
}

// Loops over partial writes and retries a write interrupted by a signal. Any error or zero-byte
// write gives false with part of the text possibly sent.
bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size())
    {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The fake units' process: hosts the units with seeded loss, tells its discovery port on `report`,
// then obeys the commands read from `control` until that closes. Never returns.
[[noreturn]] void RunFakeUnits(const COptions& options, int control, int report)
{
    // The child gets SIGTERM when the soak process dies, so the fake units do not outlive a
    // crashed or killed soak.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    CFakeUnitHost::RaiseFileLimit();
    CFakeUnitHost host;
    const std::vector<std::uint32_t> addresses = UnitAddresses(options.units);
    for (unsigned i = 0; i < options.units; ++i)
    {
        CFakeUnitState state = CFakeUnitState::MakeDefault(i + 1, addresses[i]);
        state.requestLoss = options.lossPercent / 100.0;
        state.replyLoss = options.lossPercent / 100.0;
        // Each unit gets its own loss sequence, reproducible from the run's seed: seed 1 gives
        // unit index 0 the seed 100004 and index 1 the seed 100005.
        state.lossSeed = options.seed * 100003u + i + 1;
        host.AddUnit(state);
    }
    // The port actually bound is read back with GetDiscoveryPort and sent to the parent, which has
    // no other way to learn it.
    if (!host.Start("127.0.0.1", 0))
    {
        // This line does not begin with "port ", so the parent's Start fails and shows the text.
        WriteAll(report, "error " + host.GetLastError() + "\n");
        // _exit skips the exit handlers and static destructors copied from the parent at fork.
        _exit(1);
    }
    WriteAll(report, "port " + std::to_string(host.GetDiscoveryPort()) + "\n");

    // A left unit answers neither discovery nor commands; the engine then expires it.
    std::mt19937 random(options.seed);
    // With blinks measured the first unit never leaves.
    const std::size_t firstLeaving = options.blinkEverySeconds > 0 ? 1 : 0;
    // Holds the indices of units allowed to leave. With blinks measured, index 0 is left out, so
    // the blinked unit stays present.
    std::vector<std::size_t> order(options.units - std::min<std::size_t>(firstLeaving, options.units));
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        order[i] = i + firstLeaving;
    }
    // A tenth of the units, at least one: 500 units give 50, 5 units give 1. main computes the
    // same figure for its expected count.
    const std::size_t groupSize = std::max<std::size_t>(1, options.units / 10);
    std::vector<std::size_t> away;
    // A leaving unit is both silent to discovery and mute to commands, so the engine can only see
    // it expire.
    const auto setPresent = [&host](std::size_t unit, bool present) {
        host.ChangeUnit(unit, [present](CFakeUnitState& state) {
            state.discoverySilent = !present;
            state.mute = !present;
        });
    };
    char command = 0;
    for (;;)
    {
        // A zero-byte read means the parent closed its write end, which is how Stop ends this
        // loop.
        const ssize_t n = read(control, &command, 1);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            break;
        }
        // The blink query answers without touching which units are away.
        if (command == kCommandBlinks)
        {
            WriteAll(report, "blinks " + std::to_string(host.GetUnit(0).blinkCount) + "\n");
            continue;
        }
        // Every command other than the blink query first brings back the group that left. A group
        // is therefore away for one minute only, and any byte other than 'C' or 'B' simply brings
        // everyone back.
        for (std::size_t unit : away)
        {
            setPresent(unit, true);
        }
        away.clear();
        if (command == kCommandChurn)
        {
            // Shuffling with the seeded generator makes the leaving groups repeat run to run for a
            // given seed. A group that just returned can be chosen again at once.
            std::shuffle(order.begin(), order.end(), random);
            away.assign(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(groupSize));
            for (std::size_t unit : away)
            {
                setPresent(unit, false);
            }
        }
        // The host records every datagram; forgetting them keeps this process small.
        host.ClearReceived();
        // Sent only after the presence changes are applied; the parent's Command waits for exactly
        // this line.
        WriteAll(report, "done\n");
    }
    host.Stop();
    _exit(0);
}

// The child process of the fake units, seen from the soak.
class CFakeUnitsProcess
{
public:
    // Forks the child that runs RunFakeUnits and waits up to 30 s for its "port" line. Fails if
    // the pipes or fork fail, or the reply is not a nonzero port.
    bool Start(const COptions& options, std::string& error)
    {
        int control[2];
        int report[2];
        if (pipe2(control, O_CLOEXEC) != 0 || pipe2(report, O_CLOEXEC) != 0)
        {
            error = std::string("pipe failed: ") + std::strerror(errno);
            return false;
        }
        // Flushes buffered output so the child, which inherits a copy of the buffer, cannot print
        // it a second time.
        std::fflush(stdout);
        mPid = fork();
        if (mPid < 0)
        {
            error = std::string("fork failed: ") + std::strerror(errno);
            return false;
        }
        if (mPid == 0)
        {
            // The child must close its copy of the control write end, or its read would never see
            // end-of-file when the parent closes its own.
            close(control[1]);
            close(report[0]);
            RunFakeUnits(options, control[0], report[1]);
        }
        close(control[0]);
        // Closing the parent's copy of the report write end lets ReadLine see end-of-file once the
        // child exits.
        close(report[1]);
        mControl = control[1];
        mReport = report[0];
        const std::string line = ReadLine(30000);
        if (line.compare(0, 5, "port ") != 0)
        {
            error = "the fake units did not start: " + line;
            return false;
        }
        // atoi yields 0 for text it cannot parse, which makes Start return false below.
        mPort = static_cast<std::uint16_t>(std::atoi(line.c_str() + 5));
        return mPort != 0;
    }

    // Sends a command and waits for the units to have taken it.
    bool Command(char command)
    {
        // True only when the byte was written and the child's next line is exactly "done". A
        // timeout gives "no answer" and so false.
        return WriteAll(mControl, std::string(1, command)) && ReadLine(30000) == "done";
    }

    // The blinks the first unit received; -1 when it did not answer.
    long Blinks()
    {
        if (!WriteAll(mControl, std::string(1, kCommandBlinks)))
        {
            return -1;
        }
        const std::string line = ReadLine(30000);
        return line.compare(0, 7, "blinks ") == 0 ? std::atol(line.c_str() + 7) : -1;
    }

    // The order matters: closing the control pipe first makes the child leave its read loop and
    // exit, so the waitpid after it returns. The descriptors are reset to -1, making a second
    // call, as from the destructor, do nothing.
    void Stop()
    {
        if (mControl >= 0)
        {
            close(mControl);
            mControl = -1;
        }
        if (mPid > 0)
        {
            int status = 0;
            waitpid(mPid, &status, 0);
            mPid = -1;
        }
        if (mReport >= 0)
        {
            close(mReport);
            mReport = -1;
        }
    }

    ~CFakeUnitsProcess() { Stop(); }

    std::uint16_t GetPort() const { return mPort; }

private:
    // Reads one byte at a time so nothing past the newline is consumed, since no buffer is kept
    // between calls. It polls in 100 ms slices until the deadline, stopping at end-of-file or a
    // read error. On timeout a partial line comes back as it stands, and an empty one becomes "no
    // answer".
    std::string ReadLine(int timeoutMs)
    {
        std::string line;
        const TClock::time_point deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
        char c = 0;
        while (TClock::now() < deadline)
        {
            pollfd entry{mReport, POLLIN, 0};
            if (poll(&entry, 1, 100) <= 0)
            {
                continue;
            }
            const ssize_t n = read(mReport, &c, 1);
            if (n <= 0)
            {
                break;
            }
            if (c == '\n')
            {
                return line;
            }
            line += c;
        }
        return line.empty() ? "no answer" : line;
    }

    pid_t mPid = -1;
    int mControl = -1;
    int mReport = -1;
    std::uint16_t mPort = 0;
};

// One minute's measure. expected is the number of units that should be listed at that moment.
struct CSample
{
    unsigned minute = 0;
    double rssMb = 0.0;
    long threads = 0;
    long descriptors = 0;
    unsigned listed = 0;
    unsigned expected = 0;
};

// A figure of /proc/self/status, such as "VmRSS:" (kB) or "Threads:".
long OwnStatus(const char* key)
{
    // Takes the first line starting with the key. strtol skips the spaces after it, and a missing
    // key gives -1.
    std::ifstream file("/proc/self/status");
    std::string line;
    while (std::getline(file, line))
    {
        if (line.compare(0, std::strlen(key), key) == 0)
        {
            return std::strtol(line.c_str() + std::strlen(key), nullptr, 10);
        }
    }
    return -1;
}

// Open descriptors of this process, less the one that reads the folder.
long OwnDescriptors()
{
    // Entries starting with '.' are only "." and "..". The last line then subtracts the descriptor
    // opendir holds open while the folder is read.
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr)
    {
        return -1;
    }
    long count = 0;
    while (const dirent* entry = readdir(folder))
    {
        count += entry->d_name[0] != '.' ? 1 : 0;
    }
    closedir(folder);
    return count - 1;
}

// Holds one unit's mirror as the screen's selection does, and lets it go when the mirror is released.
class CHeldMirror : public CObserver
{
public:
    CPrxVind* Get() const { return mMirror; }
    void Hold(CPrxVind* mirror)
    {
        mMirror = mirror;
        Observe(mirror);
    }
    // Dropping the pointer on release means Get never hands out a mirror the proxy has let go.
    // CSoak's Blink then looks for the unit again.
    void Update(CSubject* subject, int code) override
    {
        if (subject == mMirror && code == NOTIFY_RELEASE)
        {
            Unobserve(mMirror);
            mMirror = nullptr;
        }
    }

private:
    CPrxVind* mMirror = nullptr;
};

class CSoak
{
public:
    // mNextBlink starts at the clock's epoch, so with blinking on, the first Frame already calls
    // Blink.
    CSoak(CEngine& engine, CProxy& proxy, std::uint32_t blinkedAddress, unsigned blinkEverySeconds)
        : mEngine(engine), mProxy(proxy), mBlinkedAddress(blinkedAddress), mBlinkEvery(std::chrono::seconds(blinkEverySeconds))
    {
    }

    // One front-end frame: the engine's macros to the proxy, then the frame's end; and the
    // operator's blink when one is due.
    void Frame()
    {
        // The engine's pending macros reach the proxy before the proxy's frame update.
        mEngine.DeliverToProxy();
        mProxy.Update(kFramePauseMs / 1000.0f);
        if (mBlinkEvery.count() > 0 && TClock::now() >= mNextBlink)
        {
            Blink();
            // The next blink is due a full period after this one ran, not after the previous due
            // time, so slow frames push blinks later.
            mNextBlink = TClock::now() + mBlinkEvery;
        }
    }

    // Blinks sent through the held mirror, and presses that found no mirror held (the
    // operator's selection was lost; the unit is chosen again for the next one).
    unsigned BlinksSent() const { return mBlinksSent; }
    unsigned BlinksLost() const { return mBlinksLost; }

    // Each frame is followed by a 50 ms sleep, so the real period is the frame's work plus 50 ms.
    // If end has already passed, no frame runs.
    void RunUntil(TClock::time_point end)
    {
        while (TClock::now() < end)
        {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(kFramePauseMs));
        }
    }

    unsigned Listed() const { return mProxy.GetPrxVindManager()->GetCount(); }

    // The expected addresses that no mirror shows.
    std::vector<std::uint32_t> Missing(const std::vector<std::uint32_t>& expected) const
    {
        // Entries the manager returns as null are skipped.
        std::set<std::uint32_t> shown;
        const CPrxVindManager* units = mProxy.GetPrxVindManager();
        for (std::uint32_t i = 0; i < units->GetCount(); ++i)
        {
            if (const CPrxVind* unit = units->GetPrxVind(i))
            {
                shown.insert(unit->GetIpAddress().GetAddress());
            }
        }
        std::vector<std::uint32_t> missing;
        for (std::uint32_t address : expected)
        {
            if (shown.count(address) == 0)
            {
                missing.push_back(address);
            }
        }
        return missing;
    }

    // VmRSS is in kB, so dividing by 1024 gives MB. A missing figure shows up as a small negative
    // value.
    CSample Sample(unsigned minute, unsigned expected) const
    {
        CSample sample;
        sample.minute = minute;
        sample.rssMb = static_cast<double>(OwnStatus("VmRSS:")) / 1024.0;
        sample.threads = OwnStatus("Threads:");
        sample.descriptors = OwnDescriptors();
        sample.listed = Listed();
        sample.expected = expected;
        return sample;
    }

private:
    // The first call finds nothing held and nothing started, so it counts nothing and only looks
    // for the mirror. The press that finds the mirror after a loss does not blink; the next due
    // one does. A held mirror without identity is not searched again, and each of its presses
    // counts as lost.
    void Blink()
    {
        if (mHeld.Get() != nullptr && mHeld.Get()->HasIdentity())
        {
            mHeld.Get()->Blink();
            ++mBlinksSent;
        }
        else if (mStarted)
        {
            ++mBlinksLost;
        }
        if (mHeld.Get() == nullptr)
        {
            const CPrxVindManager* units = mProxy.GetPrxVindManager();
            for (std::uint32_t i = 0; i < units->GetCount(); ++i)
            {
                CPrxVind* unit = units->GetPrxVind(i);
                // A mirror only qualifies once it has identity and shows the first unit's address.
                if (unit->HasIdentity() && unit->GetIpAddress().GetAddress() == mBlinkedAddress)
                {
                    mHeld.Hold(unit);
                    mStarted = true;
                }
            }
        }
    }

    CEngine& mEngine;
    CProxy& mProxy;
    const std::uint32_t mBlinkedAddress;
    const std::chrono::seconds mBlinkEvery;
    TClock::time_point mNextBlink;
    CHeldMirror mHeld;
    // Lost presses count only after the mirror was first found, so the wait for discovery at the
    // start is not counted.
    bool mStarted = false;
    unsigned mBlinksSent = 0;
    unsigned mBlinksLost = 0;
};

std::string FormatAddress(std::uint32_t address)
{
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "."
           + std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

void PrintUsage(const char* program)
{
    std::printf("Usage: %s [options]\n"
                "  --minutes N     length of the run (default 30)\n"
                "  --units N       fake units, 1 to %u (default 500)\n"
                "  --loss PERCENT  share of command datagrams lost each way (default 5)\n"
                "  --seed N        seed of the loss and of the choice of leaving units (default 1)\n"
                "The fake units run in a child process on 127.0.0.2 and up, with their discovery socket on\n"
                "127.0.0.1; this process runs the engine and the proxy and plays the front end's frames.\n"
                "Half a minute into every minute a tenth of the units, chosen at random, leave (they answer\n"
                "nothing and expire) and those that left a minute before come back; in the last minute all\n"
                "come back. Every minute a line gives this process's resident memory, threads, open\n"
                "descriptors and the units listed by the proxy. The verdict: every unit listed at the end,\n"
                "and after the warm-up (the first 3 minutes, or the first one in runs under 10 minutes)\n"
                "memory at most 10%% above its warm-up high, threads and descriptors per listed unit at most\n"
                "%ld above theirs.\n"
                "  --blink-every S  every S seconds blink the first unit (which then never leaves) through\n"
                "                   its mirror, held as the screen's selection holds it, and report how many\n"
                "                   blinks reached it (default 0: none)\n",
                program, CEngineSettings::kMaxUnits, kCountSlack);
}

}

int main(int argc, char** argv)
{
    COptions options;
    // Each option is bound to its field with the range given. --seed allows the full unsigned
    // 32-bit range.
    const bench::TParsed parsed = bench::ParseOptions(argc, argv, "tarvo-soak",
        {{"--minutes", bench::Number(options.minutes, 1, 24 * 60)},
         {"--units", bench::Number(options.units, 1, CEngineSettings::kMaxUnits)},
         {"--loss",
          [&options](const char* value)
          {
              char* end = nullptr;
              options.lossPercent = std::strtod(value, &end);
              // Only a complete number from 0 to 100 is accepted: "5x" fails because end stops at
              // 'x', and "" fails because end does not move.
              return end != value && *end == '\0' && options.lossPercent >= 0.0 && options.lossPercent <= 100.0;
          }},
         {"--seed", bench::Number(options.seed, 0, 0xFFFFFFFFll)},
         {"--blink-every", bench::Number(options.blinkEverySeconds, 0, 3600)}},
        PrintUsage);
    // Help exits with 0, a bad command line with 2.
    if (parsed != bench::PARSED_RUN)
        return parsed == bench::PARSED_HELP ? 0 : 2;

    // The units' process is forked before this one starts any thread.
    CFakeUnitHost::RaiseFileLimit();
    CFakeUnitsProcess fakes;
    std::string error;
    if (!fakes.Start(options, error))
    {
        std::fprintf(stderr, "tarvo-soak: %s\n", error.c_str());
        return 1;
    }
    // Same list the child built, used for the banner, the blinked unit and the final check.
    const std::vector<std::uint32_t> addresses = UnitAddresses(options.units);
    const unsigned groupSize = std::max(1u, options.units / 10);
    std::printf("tarvo-soak: %u minutes, %u units (%s to %s), %.1f%% loss each way, seed %u, %u leave every minute\n",
                options.minutes, options.units, FormatAddress(addresses.front()).c_str(),
                FormatAddress(addresses.back()).c_str(), options.lossPercent, options.seed, groupSize);
    std::printf("%6s %8s %8s %8s %8s %8s\n", "minute", "rss_MB", "threads", "fds", "listed", "expected");
    std::fflush(stdout);

    CEngineSettings settings;
    settings.discoveryTarget = CIpAddress(0x7F000001, fakes.GetPort());
    std::vector<CSample> samples;
    std::vector<std::uint32_t> missing;
    {
        // This block ends before fakes.Stop, and its objects are destroyed in reverse order: the
        // soak, then the proxy, then the engine. The held mirror's observer therefore goes before
        // the proxy does.
        CEngine engine(settings);
        CProxy proxy(&engine);
        // The proxy is built on the engine and the engine is then told of the proxy, both before
        // the first frame runs.
        engine.SetProxy(&proxy);
        CSoak soak(engine, proxy, addresses.front(), options.blinkEverySeconds);

        const TClock::time_point start = TClock::now();
        bool commandsOk = true;
        for (unsigned minute = 1; minute <= options.minutes; ++minute)
        {
            // Minutes are anchored to the start, so slow frames do not add up. Minute 3 churns at
            // start + 2:30 and samples at start + 3:00.
            const TClock::time_point minuteStart = start + std::chrono::minutes(minute - 1);
            soak.RunUntil(minuteStart + std::chrono::milliseconds(kChurnOffsetMs));
            // Command is evaluated before the && so every minute still sends its command after an
            // earlier failure. The last minute sends everyone back instead of churning.
            commandsOk = fakes.Command(minute < options.minutes ? kCommandChurn : kCommandAllBack) && commandsOk;
            soak.RunUntil(minuteStart + std::chrono::minutes(1));
            // Outside the last minute one group is away: 500 units give 450 expected.
            const unsigned expected = minute < options.minutes ? options.units - groupSize : options.units;
            // Taken at the minute's end, half a minute after the churn, leaving the engine time to
            // expire the units that left.
            const CSample sample = soak.Sample(minute, expected);
            samples.push_back(sample);
            std::printf("%6u %8.1f %8ld %8ld %8u %8u\n", sample.minute, sample.rssMb, sample.threads,
                        sample.descriptors, sample.listed, sample.expected);
            std::fflush(stdout);
        }
        if (!commandsOk)
        {
            std::printf("tarvo-soak: the fake units did not confirm every command\n");
        }

        // Every unit is back: give stragglers (lost polls, a late identify) a little longer.
        const TClock::time_point deadline = TClock::now() + std::chrono::milliseconds(kFinalDeadlineMs);
        // Checked once before the loop, so no time is spent waiting when nothing is missing.
        missing = soak.Missing(addresses);
        while (!missing.empty() && TClock::now() < deadline)
        {
            soak.RunUntil(TClock::now() + std::chrono::milliseconds(1000));
            missing = soak.Missing(addresses);
        }
        std::printf("final: %u listed of %u, %zu missing", soak.Listed(), options.units, missing.size());
        // At most ten missing addresses are printed; more are shown as ", ...".
        for (std::size_t i = 0; i < missing.size() && i < 10; ++i)
        {
            std::printf("%s%s", i == 0 ? ": " : ", ", FormatAddress(missing[i]).c_str());
        }
        std::printf("%s\n", missing.size() > 10 ? ", ..." : "");
        if (options.blinkEverySeconds > 0)
        {
            // Let the last blinks arrive before counting.
            soak.RunUntil(TClock::now() + std::chrono::seconds(3));
            // fakes.Blinks asks the child for its count after the 3 s grace and gives -1 if no
            // answer came.
            std::printf("blinks to %s, which stayed listed: %u pressed with its mirror held, %ld reached it; "
                        "%u pressed after its mirror was lost\n",
                        FormatAddress(addresses.front()).c_str(), soak.BlinksSent(), fakes.Blinks(), soak.BlinksLost());
        }
    }
    fakes.Stop();

    // Threads and descriptors follow the number of listed units (each has a socket and a thread),
    // so they are compared per listed unit; memory is compared as it stands.
    const std::size_t warmUp = std::min<std::size_t>(samples.size(), options.minutes >= 10 ? 3 : 1);
    double rssHigh = 0.0;
    // A large negative start lets the first sample set the high even when threads minus listed
    // units is negative.
    long threadsHigh = -1000000;
    long descriptorsHigh = -1000000;
    for (std::size_t i = 0; i < warmUp; ++i)
    {
        rssHigh = std::max(rssHigh, samples[i].rssMb);
        // Subtracting the listed units keeps churn from looking like growth: 460 threads with 450
        // listed counts as 10.
        threadsHigh = std::max(threadsHigh, samples[i].threads - static_cast<long>(samples[i].listed));
        descriptorsHigh = std::max(descriptorsHigh, samples[i].descriptors - static_cast<long>(samples[i].listed));
    }
    double rssLater = 0.0;
    long threadsLater = -1000000;
    long descriptorsLater = -1000000;
    for (std::size_t i = warmUp; i < samples.size(); ++i)
    {
        rssLater = std::max(rssLater, samples[i].rssMb);
        threadsLater = std::max(threadsLater, samples[i].threads - static_cast<long>(samples[i].listed));
        descriptorsLater = std::max(descriptorsLater, samples[i].descriptors - static_cast<long>(samples[i].listed));
    }
    // With no sample after the warm-up, as with --minutes 1, nothing is measured and the flat
    // flags hold trivially.
    const bool measured = samples.size() > warmUp;
    const bool rssFlat = !measured || rssLater <= rssHigh * kRssSlack + kRssSlackMb;
    const bool threadsFlat = !measured || threadsLater <= threadsHigh + kCountSlack;
    const bool descriptorsFlat = !measured || descriptorsLater <= descriptorsHigh + kCountSlack;
    const bool allListed = missing.empty();
    // measured is required, so a run too short to judge ends in FAIL even with every flag flat.
    const bool pass = allListed && rssFlat && threadsFlat && descriptorsFlat && measured;
    std::printf("after the %zu-minute warm-up: rss high %.1f MB then %.1f MB (%s); threads beyond units %ld then %ld "
                "(%s); descriptors beyond units %ld then %ld (%s)\n",
                warmUp, rssHigh, rssLater, rssFlat ? "flat" : "GROWING", threadsHigh, threadsLater,
                threadsFlat ? "flat" : "GROWING", descriptorsHigh, descriptorsLater,
                descriptorsFlat ? "flat" : "GROWING");
    std::printf("verdict: %s (%s; memory %s, threads %s, descriptors %s%s)\n", pass ? "PASS" : "FAIL",
                allListed ? "every unit listed" : "units missing", rssFlat ? "flat" : "growing",
                threadsFlat ? "flat" : "growing", descriptorsFlat ? "flat" : "growing",
                measured ? "" : "; too short to judge flatness");
    // Exit status 0 means PASS; 1 means FAIL or a start failure.
    return pass ? 0 : 1;
}
