// tarvo-guibench: measures the whole program headless against many fake units: frame paint cost, CPU at rest, start-up.
//
// The parent starts the fake units in their own process, then runs one child per unit count: the child
// is this program again, which builds the application object, opens video on SDL's dummy driver and
// runs the real timer-driven event loop. CPU figures are the child's own (all its threads).
#include "app/Application.h"
#include "app/proxy/Proxy.h"
#include "app/proxy/PrxVind.h"
#include "app/proxy/PrxVindManager.h"
#include "app/screen/AreaTarvo.h"
#include "engine/EngineSettings.h"
#include "gui/ApplicationHooks.h"
#include "gui/Grid.h"
#include "gui/GridSmart.h"
#include "gui/Screen.h"
#include "platform/ExecutablePath.h"
#include "tools/bench/BenchOptions.h"
#include "tools/bench/FakeUnitProcess.h"

#include <SDL.h>
#include <boost/filesystem.hpp>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace
{
typedef std::chrono::steady_clock TClock;

const double kTargetPaintMs = 5.0;
const double kTargetStartMs = 500.0;
const double kTargetCpuManyPercent = 10.0;   // with 500 units or more
const double kTargetCpuFewPercent = 2.0;     // with fewer
// At or above this unit count the CPU target is kTargetCpuManyPercent; below it, the target is
// kTargetCpuFewPercent.
const unsigned kManyUnits = 500;
// Each of the child's two waits, first for the first frame and then for the full list, gets this
// much time on its own.
const int kListTimeoutMs = 60000;
const int kSettleMs = 2000;
// This marks the child's result lines on its standard output; the parent skips every other line
// there.
const char* const kResultPrefix = "GUIBENCH ";

// The parent subtracts its own startNs from the child's stamps, which relies on both processes
// reading the same system-wide monotonic clock.
int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(TClock::now().time_since_epoch()).count();
}

double MillisecondsSince(int64_t fromNs)
{
    return static_cast<double>(NowNs() - fromNs) / 1e6;
}

// CPU seconds (user and system, every thread) of a process, from /proc.
double CpuSeconds(const std::string& pid)
{
    std::ifstream file("/proc/" + pid + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Past the last ')' of the command name, fields 14 and 15 (user and system clock ticks) are
    // summed and divided by ticks per second. An unreadable file gives 0.
    const std::string::size_type close = text.rfind(')');
    if (close == std::string::npos)
        return 0.0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
    {
        if (i == 14)
            utime = std::strtoul(field.c_str(), nullptr, 10);
        if (i == 15)
            stime = std::strtoul(field.c_str(), nullptr, 10);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// CPU seconds of this process's threads by name: "gui" the main thread, "units" the units' threads (named by
// their address), "sdl" the threads that keep the process's name.
std::map<std::string, double> ThreadCpuSeconds(int* count)
{
    std::map<std::string, double> seconds;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return seconds;
    while (dirent* entry = readdir(tasks))
    {
        if (entry->d_name[0] == '.')
            continue;
        // Every thread entry is counted into the caller's counter, which must start at 0. The '.'
        // and '..' entries are skipped above.
        ++*count;
        const std::string task = std::string("self/task/") + entry->d_name;
        std::ifstream commFile("/proc/" + task + "/comm");
        std::string name;
        std::getline(commFile, name);
        // Threads SDL starts (its audio) keep the process's name; the main thread is the GUI's.
        if (std::atoi(entry->d_name) == getpid())
            name = "gui";
        else if (!name.empty() && name[0] >= '0' && name[0] <= '9')
            name = "units";
        else if (name == program_invocation_short_name || name == std::string(program_invocation_short_name).substr(0, 15))
            name = "sdl-" + std::string(entry->d_name);
        // The scheduler's nanoseconds: exact, where stat's ticks would round every short-lived slice away.
        std::ifstream schedstat("/proc/" + task + "/schedstat");
        // The first schedstat field is the thread's time on a CPU in nanoseconds. If the file
        // cannot be read, runNs stays 0.
        double runNs = 0.0;
        schedstat >> runNs;
        // Threads that share a label add up under one key. All the digit-named unit threads land
        // in "units", while each SDL-named thread keeps its own "sdl-" key with its thread id.
        seconds[name] += runNs / 1e9;
    }
    closedir(tasks);
    return seconds;
}

using benchprocess::CFakeUnits;
using benchprocess::ReadLine;
using benchprocess::Spawn;

struct CPaintStats
{
    double median = 0.0;
    double p95 = 0.0;
    double max = 0.0;
};

// The samples are taken by value, so sorting leaves the caller's vector untouched. An empty vector
// gives all zeros.
CPaintStats Summarise(std::vector<double> samples)
{
    CPaintStats stats;
    if (samples.empty())
        return stats;
    std::sort(samples.begin(), samples.end());
    // This picks the upper middle for an even count: 200 samples give index 100, the 101st
    // smallest.
    stats.median = samples[samples.size() / 2];
    // The index is size*95/100, clamped to the last element. So 200 samples give index 190, 10
    // samples give index 9 (the maximum), and 1 sample gives index 0.
    stats.p95 = samples[std::min(samples.size() - 1, samples.size() * 95 / 100)];
    stats.max = samples.back();
    return stats;
}

// What the child's present function saw: the first frame's time and the pixels of the last one.
int64_t gFirstPresentNs = 0;
uint64_t gFramesPresented = 0;
uint64_t gLastPresentedPixels = 0;

// This is installed as the present function while the child runs. The first call stamps
// gFirstPresentNs, and every call records the presented area before handing the rectangles on to
// SDL unchanged.
void Present(SDL_Surface* screen, int32_t count, SDL_Rect* rects)
{
    if (gFirstPresentNs == 0)
        gFirstPresentNs = NowNs();
    ++gFramesPresented;
    gLastPresentedPixels = 0;
    for (int32_t i = 0; i < count; ++i)
        gLastPresentedPixels += static_cast<uint64_t>(rects[i].w) * rects[i].h;
    SDL_UpdateRects(screen, count, rects);
}

// The real loop's body for a while: timer ticks and whatever else SDL delivers.
void RunLoop(int64_t untilNs, const std::function<bool()>& done = nullptr)
{
    // The time and done checks run only between events, and SDL_WaitEvent blocks until one
    // arrives. The loop therefore relies on the tick timer's events to wake it close to untilNs.
    while (NowNs() < untilNs && !(done && done()))
    {
        SDL_Event event;
        // An error from SDL_WaitEvent, or a nonzero loop result after an event is handled, ends
        // the loop early.
        if (SDL_WaitEvent(&event) == 0)
            break;
        HandleEvent(event);
        if (GetLoopResult() != 0)
            break;
    }
}

void Report(const std::string& key, double value)
{
    // Each figure is one "GUIBENCH key=value" line with six decimals, for example "GUIBENCH
    // listed_count=500.000000".
    std::printf("%s%s=%.6f\n", kResultPrefix, key.c_str(), value);
}

// The measured program: one application object, video on the dummy driver, the timer's loop.
int RunChild(const std::string& self, unsigned units, uint16_t port, int restSeconds, int frames)
{
    // The start-up's steps, so that a slow start shows where its time goes.
    Report("main_ns", static_cast<double>(NowNs()));
    CEngineSettings settings;
    settings.discoveryTarget = CIpAddress(0x7F000001, port);
    // argv[0] gives the identity and the skin: the program's own name, beside this one.
    std::string name = self.substr(0, self.rfind('/') + 1) + "tarvo";
    char* argv[] = {&name[0], nullptr};
    CApplication application(1, argv, settings);
    Report("constructed_ns", static_cast<double>(NowNs()));
    // The global hooks are set before the round begins and video opens. They are cleared at the
    // end in reverse order, while the application still exists.
    gApplicationObject = &application;
    SetApplicationHooks(&application);
    SetPresentFunction(Present);
    application.BeginRound();
    Report("round_ns", static_cast<double>(NowNs()));
    if (!InitVideo(application.GetVideoMode(), application.HasAudio()))
    {
        std::fprintf(stderr, "tarvo-guibench: video did not start\n");
        return 1;
    }
    Report("video_ns", static_cast<double>(NowNs()));
    CAreaTarvo* screen = static_cast<CAreaTarvo*>(application.GetScreen());
    screen->SetRect(GetScreenRect());
    SetRootArea(screen);
    // The timer's periodic events are what wake RunLoop, whose deadlines are only checked between
    // events.
    StartTickTimer(kUiPeriodMs);

    CPrxVindManager* list = application.GetProxy()->GetPrxVindManager();
    // This is true only when there are exactly units entries and each has an identity and a
    // non-empty label. A count above units also fails.
    const auto filled = [list, units]() {
        if (list->GetCount() != units)
            return false;
        for (uint32_t i = 0; i < units; ++i)
        {
            const CPrxVind* unit = list->GetPrxVind(i);
            if (!unit->HasIdentity() || unit->GetLabel().empty())
                return false;
        }
        return true;
    };
    // The loop waits for the first present or gives up after kListTimeoutMs. If it gives up, 0 is
    // reported as the first frame's time.
    RunLoop(NowNs() + int64_t(kListTimeoutMs) * 1000000, [] { return gFirstPresentNs != 0; });
    Report("first_frame_ns", static_cast<double>(gFirstPresentNs));
    // The list gets a fresh timeout, counted from the first frame rather than from launch.
    RunLoop(NowNs() + int64_t(kListTimeoutMs) * 1000000, filled);
    Report("listed_ns", static_cast<double>(NowNs()));
    Report("listed_count", list->GetCount());
    // On failure, the figures reported so far still reach the parent, but exit code 1 marks the
    // run as failed there.
    if (!filled())
    {
        std::fprintf(stderr, "tarvo-guibench: %u of %u units listed\n", list->GetCount(), units);
        return 1;
    }

    RunLoop(NowNs() + int64_t(kSettleMs) * 1000000);
    const std::string self_pid = std::to_string(getpid());
    const uint64_t framesBefore = gFramesPresented;
    // The scans of every thread stay outside the measured period.
    int threadCountBefore = 0, threadCountAfter = 0;
    // The thread scan runs before the process CPU reading and the rest start, and the final
    // CpuSeconds is read before the second scan. This keeps the scans' own cost out of restCpu.
    const std::map<std::string, double> threadsBefore = ThreadCpuSeconds(&threadCountBefore);
    const double cpuBefore = CpuSeconds(self_pid);
    const int64_t restStart = NowNs();
    RunLoop(restStart + int64_t(restSeconds) * 1000000000);
    const double restSecondsReal = MillisecondsSince(restStart) / 1000.0;
    // For example, 0.4 CPU seconds over a 20-second rest gives 2 percent, which is the few-units
    // target.
    const double restCpu = 100.0 * (CpuSeconds(self_pid) - cpuBefore) / restSecondsReal;
    double threadsCpu = 0.0;
    for (const auto& thread : ThreadCpuSeconds(&threadCountAfter))
    {
        const auto before = threadsBefore.find(thread.first);
        // A thread that started during the period has no earlier entry, so it counts from 0.
        const double used = thread.second - (before != threadsBefore.end() ? before->second : 0.0);
        threadsCpu += 100.0 * used / restSecondsReal;
        Report("thread:" + thread.first, 100.0 * used / restSecondsReal);
    }
    // What the living threads do not account for: threads that ended during the period.
    Report("thread:ended", restCpu - threadsCpu);
    Report("threads_before", threadCountBefore);
    Report("threads_after", threadCountAfter);
    Report("rest_cpu_percent", restCpu);
    Report("rest_frames_per_second", static_cast<double>(gFramesPresented - framesBefore) / restSecondsReal);
    Report("rest_listed_count", list->GetCount());

    // Paint costs, with the timer stopped so that no tick runs between a change and its frame.
    StopTickTimer();
    CGrid* grid = screen->GetDevicesGrid();
    std::vector<double> rowSamples, fullSamples;
    uint64_t rowPixels = 0, fullPixels = 0;
    // This draws whatever is pending first, so the first row sample includes only its own change.
    Render();
    for (int i = 0; i < frames; ++i)
    {
        // The count is at least 1 so the modulo never divides by zero. With 20 visible rows, frame
        // 45 invalidates the first visible row plus 5.
        const uint32_t visible = std::max<uint32_t>(1, grid->GetVisibleRowCount());
        grid->InvalidateRow(grid->GetFirstVisibleRow() + static_cast<uint32_t>(i) % visible);
        int64_t start = NowNs();
        Render();
        rowSamples.push_back(MillisecondsSince(start));
        rowPixels = std::max(rowPixels, gLastPresentedPixels);

        // Each frame measures one row change and then one full-screen change, one after the other,
        // each starting from a fully drawn screen.
        screen->Invalidate();
        start = NowNs();
        Render();
        fullSamples.push_back(MillisecondsSince(start));
        fullPixels = std::max(fullPixels, gLastPresentedPixels);
    }
    const CPaintStats row = Summarise(rowSamples);
    const CPaintStats full = Summarise(fullSamples);
    Report("row_median_ms", row.median);
    Report("row_p95_ms", row.p95);
    Report("row_max_ms", row.max);
    Report("row_pixels", static_cast<double>(rowPixels));
    Report("full_median_ms", full.median);
    Report("full_p95_ms", full.p95);
    Report("full_max_ms", full.max);
    Report("full_pixels", static_cast<double>(fullPixels));
    Report("screen_pixels", static_cast<double>(GetScreen()->w) * GetScreen()->h);
    std::fflush(stdout);

    // Teardown mirrors set-up: root area, video, present function, hooks and then the application
    // pointer, all before the application object is destroyed on return.
    SetRootArea(nullptr);
    ShutdownVideo();
    SetPresentFunction(nullptr);
    SetApplicationHooks(nullptr);
    gApplicationObject = nullptr;
    return 0;
}

bool Measure(const std::string& self, const std::string& fakeProgram, unsigned units, int restSeconds, int frames,
             std::map<std::string, double>& result, std::string& error)
{
    // The fake units start first because the child needs their discovery port.
    CFakeUnits fakes;
    if (!fakes.Start(fakeProgram, units, error))
        return false;
    pid_t pid = -1;
    // The start is stamped before the child is spawned, so process launch and start-up count in
    // first_frame_ms and in the start-up steps.
    const int64_t startNs = NowNs();
    // The child is this executable again with exactly five arguments after its path, which matches
    // the "--child" check in main. Its standard error stays the parent's.
    const int output = Spawn({self, "--child", std::to_string(units), std::to_string(fakes.GetPort()),
                              std::to_string(restSeconds), std::to_string(frames)},
                             pid, error);
    if (output < 0)
        return false;
    std::string line;
    // Output is read until the child closes it, normally when it exits. Only prefixed lines that
    // contain an '=' become figures, keyed by the text before the '='.
    while (ReadLine(output, line))
    {
        if (line.compare(0, std::strlen(kResultPrefix), kResultPrefix) != 0)
            continue;
        const std::string pair = line.substr(std::strlen(kResultPrefix));
        const std::string::size_type equals = pair.find('=');
        if (equals != std::string::npos)
            result[pair.substr(0, equals)] = std::strtod(pair.c_str() + equals + 1, nullptr);
    }
    close(output);
    int status = 0;
    waitpid(pid, &status, 0);
    fakes.Stop();
    // full_pixels is among the last figures reported, so if it is missing the child stopped early,
    // even if it exited with 0.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || result.count("full_pixels") == 0)
    {
        error = "the measured program failed (see its messages above)";
        return false;
    }
    // The child's nanosecond stamps become milliseconds since the parent's startNs. For example, a
    // first frame 300 million ns after startNs gives 300 ms.
    result["first_frame_ms"] = (result["first_frame_ns"] - static_cast<double>(startNs)) / 1e6;
    for (const char* step : {"main", "constructed", "round", "video"})
        result[std::string(step) + "_ms"] = (result[std::string(step) + "_ns"] - static_cast<double>(startNs)) / 1e6;
    result["listed_ms"] = (result["listed_ns"] - static_cast<double>(startNs)) / 1e6;
    return true;
}

void PrintUsage(const char* program)
{
    std::printf("Usage: %s [options]\n"
                "  --units N[,N...]     unit counts, one run each (default 500,3)\n"
                "  --rest-seconds S     length of the CPU measurement at rest (default 20)\n"
                "  --frames N           frames painted per paint measurement (default 200)\n"
                "  --fakeunit PATH      the tarvo-fakeunit program (default: the one built with this)\n"
                "Each run starts the fake units in their own process on 127.0.0.2 and up, then the program\n"
                "(this one again, with the application object, video on SDL's dummy driver and the real\n"
                "timer-driven event loop) with discovery on their socket on 127.0.0.1.\n"
                "Figures: start is from the program's launch to its first frame on the display; listed is\n"
                "from the launch to every unit listed with its address and name; CPU at rest is the\n"
                "program's, all threads, over the rest period once every unit is listed; paint is one\n"
                "Render after one Devices row is invalidated, and after the whole screen is (median,\n"
                "95th percentile and maximum; the verdict reads the 95th percentile).\n",
                program);
}

const char* Verdict(bool met)
{
    return met ? "met" : "MISSED";
}
}

int main(int argc, char** argv)
{
    // These are set before anything opens video or audio, and the child inherits them through the
    // environment that Spawn passes on.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string self = GetRunningExecutablePath();
    if (self.empty())
        self = argv[0];

    // Child mode needs exactly "--child" followed by four numbers; atoi turns anything it cannot
    // parse into 0.
    if (argc == 6 && std::string(argv[1]) == "--child")
    {
        return RunChild(self, static_cast<unsigned>(std::atoi(argv[2])), static_cast<uint16_t>(std::atoi(argv[3])),
                        std::atoi(argv[4]), std::atoi(argv[5]));
    }

    // These defaults apply when --units is not given: many units first and then a few, each judged
    // against its own CPU target.
    std::vector<unsigned> counts{kManyUnits, 3};
    int restSeconds = 20;
    int frames = 200;
    std::string fakeProgram = TARVO_FAKEUNIT_PROGRAM;
    const bench::TParsed parsed = bench::ParseOptions(argc, argv, "tarvo-guibench",
        {{"--units", bench::NumberList(counts, 1, CEngineSettings::kMaxUnits)},
         {"--rest-seconds", bench::Number(restSeconds, 1, 24 * 3600)},
         {"--frames", bench::Number(frames, 1, 1000000)},
         {"--fakeunit", bench::Text(fakeProgram)}},
        PrintUsage);
    if (parsed != bench::PARSED_RUN)
        return parsed == bench::PARSED_HELP ? 0 : 2;

    // The program's folders go to a home of its own, removed afterwards.
    char homeTemplate[] = "/tmp/tarvo-guibench-XXXXXX";
    const char* home = mkdtemp(homeTemplate);
    if (home == nullptr)
    {
        std::fprintf(stderr, "tarvo-guibench: cannot make a temporary home folder\n");
        return 1;
    }
    // HOME is changed before any child starts, so every child inherits the temporary folder.
    setenv("HOME", home, 1);

    bool allMet = true;
    std::vector<std::pair<unsigned, std::map<std::string, double>>> results;
    for (unsigned units : counts)
    {
        std::map<std::string, double> result;
        std::string error;
        std::fprintf(stderr, "tarvo-guibench: %u units...\n", units);
        if (!Measure(self, fakeProgram, units, restSeconds, frames, result, error))
        {
            std::printf("%u units: failed: %s\n", units, error.c_str());
            allMet = false;
            continue;
        }
        results.emplace_back(units, result);
    }
    boost::system::error_code removeError;
    // The folder is removed after every run has finished and removal errors are ignored, so a
    // failure only leaves the folder behind.
    boost::filesystem::remove_all(home, removeError);

    std::printf("%-46s %10s %10s %-10s  %s\n", "measure", "figure", "target", "", "verdict");
    for (auto& entry : results)
    {
        const unsigned units = entry.first;
        std::map<std::string, double>& r = entry.second;
        // For example, 500 units gives a 10 percent target and 3 units gives 2 percent.
        const double cpuTarget = units >= kManyUnits ? kTargetCpuManyPercent : kTargetCpuFewPercent;
        // Only judged lines affect allMet and print a target and a verdict. The others print
        // blanks and "-", so their target argument goes unused.
        const auto line = [&](const std::string& what, double figure, const char* unit, double target, bool judged) {
            const bool met = figure <= target;
            if (judged)
                allMet = allMet && met;
            const std::string label = std::to_string(units) + " units: " + what;
            if (judged)
                std::printf("%-46s %10.2f %10.2f %-10s  %s\n", label.c_str(), figure, target, unit, Verdict(met));
            else
                std::printf("%-46s %10.2f %10s %-10s  %s\n", label.c_str(), figure, "", unit, "-");
        };
        line("start to first frame", r["first_frame_ms"], "ms", kTargetStartMs, true);
        line("start to all listed", r["listed_ms"], "ms", 0.0, false);
        std::printf("%-46s %10.0f ms to main, %.0f constructed, %.0f round begun, %.0f video open\n",
                    (std::to_string(units) + " units: start-up steps").c_str(), r["main_ms"], r["constructed_ms"],
                    r["round_ms"], r["video_ms"]);
        line("paint after one row changed, median", r["row_median_ms"], "ms", kTargetPaintMs, false);
        line("paint after one row changed, 95th pct", r["row_p95_ms"], "ms", kTargetPaintMs, true);
        line("paint after one row changed, max", r["row_max_ms"], "ms", kTargetPaintMs, false);
        line("paint after full invalidation, median", r["full_median_ms"], "ms", kTargetPaintMs, false);
        line("paint after full invalidation, 95th pct", r["full_p95_ms"], "ms", kTargetPaintMs, true);
        line("paint after full invalidation, max", r["full_max_ms"], "ms", kTargetPaintMs, false);
        line("CPU at rest, whole program", r["rest_cpu_percent"], "% of core", cpuTarget, true);
        line("frames painted per second at rest", r["rest_frames_per_second"], "1/s", 0.0, false);
        std::printf("%-46s %10.0f (row) / %.0f (full); the screen has %.0f\n",
                    (std::to_string(units) + " units: pixels in the presented rectangles").c_str(), r["row_pixels"],
                    r["full_pixels"], r["screen_pixels"]);
        std::string threads;
        // The map iterates in key order, so threads print alphabetically. The 0.05 percent floor
        // hides idle threads, and adding 7 drops the "thread:" prefix.
        for (const auto& figure : r)
        {
            if (figure.first.compare(0, 7, "thread:") == 0 && figure.second >= 0.05)
            {
                char text[128];
                std::snprintf(text, sizeof text, " %s %.1f", figure.first.c_str() + 7, figure.second);
                threads += text;
            }
        }
        std::printf("%-46s%s\n", (std::to_string(units) + " units: CPU at rest by thread, %").c_str(), threads.c_str());
        std::printf("%-46s %10.0f at the start of the rest period, %.0f at its end\n",
                    (std::to_string(units) + " units: threads").c_str(), r["threads_before"], r["threads_after"]);
        if (r["rest_listed_count"] != units)
            std::printf("%u units: only %.0f listed at the end of the rest period\n", units, r["rest_listed_count"]);
    }
    std::printf("verdicts read the 95th percentile of the paint times; figures depend on the machine's load\n");
    // The exit code is 0 only when every run finished and met every judged target.
    return allMet ? 0 : 1;
}
