// tarvo-enginebench: measures the engine against many fake units on loopback: how soon all of them
// are listed and polled, and what the engine's process uses in the steady state.
#include "engine/Engine.h"
#include "engine/MacroReceiver.h"
#include "engine/VindManager.h"
#include "shared/values/Macro.h"
#include "shared/values/Message.h"
#include "tools/bench/BenchOptions.h"
#include "tools/bench/FakeUnitProcess.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The steady clock is monotonic, so no change to the wall clock during a run can stretch or shrink
// a measured interval.
typedef std::chrono::steady_clock TClock;

const int kStartupPumpMs = 5;     // delivery cadence while timing discovery
const int kSteadyPumpMs = 50;     // the front end's frame period
const int kSettleMs = 1000;       // after the first poll, before the steady-state measurement
// If the receiver is not done within this time, Measure gives up and reports how many units were
// listed and how many were polled.
const int kDiscoveryTimeoutMs = 30000;
// main applies this target to the polled time as well as to the listed time.
const double kTargetListedMs = 2000.0;
const double kTargetCpuPercent = 15.0;
const double kTargetRssMb = 150.0;

double MillisecondsBetween(TClock::time_point from, TClock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Plays the front end: asks for the count on every list change and notes the first poll of
// every unit (its PCB serial, which the fake units set, arrives with the poll).
class CBenchReceiver : public CMacroReceiver
{
public:
    // There is one flag for each unit index, so each unit's first poll is counted only once.
    CBenchReceiver(CEngine& engine, unsigned units)
        : mEngine(engine), mUnits(units), mPolled(units, false)
    {
    }

    // Each message falls into one of three cases. A list-change notification sends a count
    // request. The answer to that request updates mCount and may stamp mListed. A unit's
    // PCB-serial notification marks that unit's first poll. Other messages are ignored.
    void Receive(const CMacro& macro) override
    {
        for (unsigned i = 0; i < macro.GetCount(); ++i)
        {
            const CMessage message = macro.GetMessageAt(i);
            const bool notify = message.GetId() == TMessageId::Notify;
            // This is read for every message: it is the notification code in the notify branches
            // and the unit count in the GetCount answer.
            const std::uint32_t code = message.GetArgument1().GetUnsigned();
            if (message.GetModule() == TModuleId::VindManager && notify && code == NOTIFY_LIST)
            {
                // The answer comes back later through Receive and is handled by the GetCount
                // branch below.
                CMacro request;
                request.Add(CMessage(TModuleId::VindManager, TMessageId::GetCount));
                mEngine.SendToEngine(request);
            }
            else if (message.GetModule() == TModuleId::VindManager && message.GetId() == TMessageId::GetCount)
            {
                mCount = code;
                // mAllListed latches, so mListed keeps the first time the count reached mUnits.
                // Later answers still update mCount, which Measure checks after the steady state.
                if (mCount >= mUnits && !mAllListed)
                {
                    mAllListed = true;
                    mListed = TClock::now();
                }
            }
            else if (message.GetModule() == TModuleId::Vind && notify && code == NOTIFY_PCB_SERIAL)
            {
                const std::int32_t index = message.GetIndex1();
                // Out-of-range indexes and repeat serials are ignored. So mPolledCount reaches
                // mUnits only once every index has been seen, and only once, which means
                // mAllPolled is stamped by the last unit's first poll.
                if (index >= 0 && static_cast<unsigned>(index) < mUnits && !mPolled[index])
                {
                    mPolled[index] = true;
                    if (++mPolledCount == mUnits)
                    {
                        mAllPolled = TClock::now();
                    }
                }
            }
        }
    }

    // A count above mUnits also satisfies the listed half of this test.
    bool IsDone() const { return mAllListed && mPolledCount == mUnits; }

    CEngine& mEngine;
    unsigned mUnits;
    std::vector<bool> mPolled;
    unsigned mPolledCount = 0;
    unsigned mCount = 0;
    bool mAllListed = false;
    // This is meaningful only once mAllListed is set, and mAllPolled only once every unit has been
    // polled.
    TClock::time_point mListed;
    TClock::time_point mAllPolled;
};

// A process's CPU seconds used so far (user and system), from /proc.
double ProcessCpuSeconds(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name sits in parentheses and may itself hold spaces or parentheses, so the last
    // ')' marks where the numbered fields resume. An unreadable file gives empty text and a result
    // of 0.
    const std::string::size_type close = text.rfind(')');
    if (close == std::string::npos)
    {
        return 0.0;
    }
    // Skipping ") " makes the first field read field 3, which is why the counter starts at 3.
    // Fields 14 and 15 are the user and system clock ticks.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
    {
        if (i == 14)
        {
            utime = std::strtoul(field.c_str(), nullptr, 10);
        }
        if (i == 15)
        {
            stime = std::strtoul(field.c_str(), nullptr, 10);
        }
    }
    // For example, 250 user ticks plus 50 system ticks at 100 ticks per second gives 3.0 seconds.
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double OwnCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Seconds and microseconds are summed separately: 1 s 600000 µs plus 0 s 500000 µs gives 1 +
    // 1.1 = 2.1 seconds. The figure covers every thread of this process, so the engine's work is
    // included.
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A "VmRSS:" or "VmHWM:" figure of this process in MB.
double OwnMemoryMb(const char* key)
{
    std::ifstream file("/proc/self/status");
    std::string line;
    while (std::getline(file, line))
    {
        if (line.compare(0, std::strlen(key), key) == 0)
        {
            // strtod skips the spaces after the key and stops at " kB", so "VmRSS:   153600 kB"
            // gives 153600 / 1024 = 150.0. A key that is never found gives 0.
            return std::strtod(line.c_str() + std::strlen(key), nullptr) / 1024.0;
        }
    }
    return 0.0;
}

struct CResult
{
    bool complete = false;
    double listedMs = 0.0;   // engine start to all units listed
    double polledMs = 0.0;   // engine start to every unit's first poll answered
    double cpuPercent = 0.0;
    double rssMb = 0.0;
    double peakMb = 0.0;
    double fakeCpuPercent = 0.0;
    double shutdownMs = 0.0;
};

// Each round calls DeliverToProxy and then sleeps everyMs, so the loop can overrun forMs by up to
// one sleep. When a receiver is given, the loop also ends as soon as the receiver is done.
void Pump(CEngine& engine, int forMs, int everyMs, CBenchReceiver* receiver = nullptr)
{
    const TClock::time_point end = TClock::now() + std::chrono::milliseconds(forMs);
    while (TClock::now() < end && !(receiver != nullptr && receiver->IsDone()))
    {
        engine.DeliverToProxy();
        std::this_thread::sleep_for(std::chrono::milliseconds(everyMs));
    }
}

bool Measure(const std::string& program, unsigned units, int steadySeconds, CResult& result, std::string& error)
{
    // The fake units start first because the engine's discovery target needs the port they report.
    benchprocess::CFakeUnits fakes;
    if (!fakes.Start(program, units, error))
    {
        return false;
    }
    CEngineSettings settings;
    settings.discoveryTarget = CIpAddress(0x7F000001, fakes.GetPort());
    // The start is stamped before the engine is built, so its construction counts towards the
    // listed and polled times.
    const TClock::time_point started = TClock::now();
    // The engine is on the heap so that its destructor can be timed on its own at the end.
    CEngine* engine = new CEngine(settings);
    CBenchReceiver receiver(*engine, units);
    engine->SetProxy(&receiver);

    // The 5 ms cadence keeps delivery latency small in the discovery times; settling and the
    // steady state use the 50 ms frame period instead.
    Pump(*engine, kDiscoveryTimeoutMs, kStartupPumpMs, &receiver);
    result.complete = receiver.IsDone();
    if (result.complete)
    {
        result.listedMs = MillisecondsBetween(started, receiver.mListed);
        result.polledMs = MillisecondsBetween(started, receiver.mAllPolled);

        Pump(*engine, kSettleMs, kSteadyPumpMs);
        const TClock::time_point start = TClock::now();
        const double cpuStart = OwnCpuSeconds();
        const double fakeStart = ProcessCpuSeconds(fakes.GetPid());
        Pump(*engine, steadySeconds * 1000, kSteadyPumpMs);
        const double seconds = MillisecondsBetween(start, TClock::now()) / 1000.0;
        // For example, 1.5 CPU seconds over 10 seconds gives 15 percent, which is exactly the
        // target.
        result.cpuPercent = 100.0 * (OwnCpuSeconds() - cpuStart) / seconds;
        result.fakeCpuPercent = 100.0 * (ProcessCpuSeconds(fakes.GetPid()) - fakeStart) / seconds;
        result.rssMb = OwnMemoryMb("VmRSS:");
        result.peakMb = OwnMemoryMb("VmHWM:");
        // List notifications keep updating mCount through the settle and steady pumps. Any drift
        // shows up here and fails the run, even though its figures were already filled in.
        if (receiver.mCount != units)
        {
            error = "the list changed during the steady state: " + std::to_string(receiver.mCount) + " units";
            result.complete = false;
        }
    }
    else
    {
        error = std::to_string(receiver.mCount) + " of " + std::to_string(units) + " listed and "
                + std::to_string(receiver.mPolledCount) + " polled after " + std::to_string(kDiscoveryTimeoutMs)
                + " ms";
    }
    // Only the engine's destructor is timed; the fake units are stopped after it.
    const TClock::time_point stop = TClock::now();
    delete engine;
    result.shutdownMs = MillisecondsBetween(stop, TClock::now());
    fakes.Stop();
    return result.complete;
}

void PrintUsage(const char* program)
{
    std::printf("Usage: %s [options]\n"
                "  --units N[,N...]     unit counts to measure, one run each (default 1,100,500)\n"
                "  --steady-seconds S   length of the steady-state measurement (default 10)\n"
                "  --fakeunit PATH      the tarvo-fakeunit program (default: the one built with this)\n"
                "Each run starts the fake units in their own process on 127.0.0.2 and up and an engine\n"
                "whose discovery goes to their socket on 127.0.0.1. Figures: listed and polled are\n"
                "milliseconds from the engine's start (its first identify goes out at once, so this bounds\n"
                "the time from the first discovery reply) to all units listed, and to every unit's first\n"
                "poll answered; cpu and memory are this process's in the steady state; shutdown is the\n"
                "engine's destructor.\n",
                program);
}
}

int main(int argc, char** argv)
{
    // A --units list given on the command line replaces these, and each count is checked against
    // the range 1..CEngineSettings::kMaxUnits.
    std::vector<unsigned> counts{1, 100, 500};
    int steadySeconds = 10;
    std::string program = TARVO_FAKEUNIT_PROGRAM;
    const bench::TParsed parsed = bench::ParseOptions(argc, argv, "tarvo-enginebench",
        {{"--units", bench::NumberList(counts, 1, CEngineSettings::kMaxUnits)},
         {"--steady-seconds", bench::Number(steadySeconds, 1, 24 * 3600)},
         {"--fakeunit", bench::Text(program)}},
        PrintUsage);
    if (parsed != bench::PARSED_RUN)
        return parsed == bench::PARSED_HELP ? 0 : 2;

    std::printf("%6s %10s %10s %8s %8s %8s %10s %12s  %s\n", "units", "listed_ms", "polled_ms", "cpu_%",
                "rss_MB", "peak_MB", "fake_cpu_%", "shutdown_ms", "targets");
    bool allMet = true;
    for (unsigned units : counts)
    {
        CResult result;
        std::string error;
        // A failed run prints its reason in the table and counts as a miss, but the remaining
        // counts still run.
        if (!Measure(program, units, steadySeconds, result, error))
        {
            std::printf("%6u  failed: %s\n", units, error.c_str());
            allMet = false;
            continue;
        }
        // Fake CPU, peak memory and shutdown time are printed but not judged.
        const bool met = result.polledMs <= kTargetListedMs && result.listedMs <= kTargetListedMs
                         && result.cpuPercent <= kTargetCpuPercent && result.rssMb <= kTargetRssMb;
        allMet = allMet && met;
        std::printf("%6u %10.0f %10.0f %8.1f %8.1f %8.1f %10.1f %12.0f  %s\n", units, result.listedMs,
                    result.polledMs, result.cpuPercent, result.rssMb, result.peakMb, result.fakeCpuPercent,
                    result.shutdownMs, met ? "met" : "MISSED");
        // Each row appears as soon as its run ends, even when standard output goes to a pipe or a
        // file.
        std::fflush(stdout);
    }
    std::printf("targets: listed and polled within %.0f ms, at most %.0f%% of one core, at most %.0f MB resident\n",
                kTargetListedMs, kTargetCpuPercent, kTargetRssMb);
    // The exit code is 0 only when every run completed and met its targets.
    return allMet ? 0 : 1;
}
