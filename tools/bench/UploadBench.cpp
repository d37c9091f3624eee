// tarvo-uploadbench: times firmware uploads through the engine to fake units on loopback while
// every other unit goes on being polled.
#include "engine/Engine.h"
#include "engine/MacroReceiver.h"
#include "engine/UpgradeState.h"
#include "shared/foundation/names/Notify.h"
#include "shared/values/Macro.h"
#include "shared/values/Message.h"
#include "tools/bench/BenchOptions.h"
#include "tools/fakeunit/FakeAddress.h"
#include "tools/fakeunit/FakeUnitHost.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Steady clock, so measured intervals cannot jump when the wall clock is changed.
typedef std::chrono::steady_clock TClock;

// Defaults used when an option is not given; a --runs larger than --units is cut down to --units
// further on.
const unsigned kDefaultUnits = 101;
const unsigned kDefaultRuns = 3;
const std::size_t kDefaultBytes = 1000000;
const int kPumpMs = 5;             // delivery cadence of the playing front end
// Bounds the wait for all units and their addresses, and also the wait for every unit to be polled
// again after an upload request.
const int kDiscoveryTimeoutMs = 30000;
// Bounds each of the two upload waits on its own: until the first "fupld" arrives, and then until
// the upload ends.
const int kUploadTimeoutMs = 120000;
// Slowest upload that meets the target: without loss, and with up to 10 % and 20 % loss each way.
const double kTargetUploadMs = 1000.0;
const double kTargetUploadMsAt10 = 30000.0;
const double kTargetUploadMsAt20 = 60000.0;
// Unit i is created at kFirstUnitIp + i, so run r uploads to host unit r; the engine's list index
// for that address is looked up separately, since the engine's order need not match the host's.
const std::uint32_t kFirstUnitIp = 0x7F000002;  // 127.0.0.2

double MillisecondsBetween(TClock::time_point from, TClock::time_point to)
{
    // Fractional milliseconds: points 1.5 s apart give 1500.0.
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Plays the front end: keeps the unit count and each unit's address as the engine reports them.
class CBenchReceiver : public CMacroReceiver
{
public:
    // Keeps the engine only to send follow-up requests, so the engine must still exist whenever
    // Receive runs.
    explicit CBenchReceiver(CEngine& engine) : mEngine(engine) {}

    // Turns notifications into requests and stores the answers: a manager notify asks for the unit
    // count, a unit state notify asks for that unit's state, and the answers to these and to
    // address requests are stored under the mutex for the getters.
    void Receive(const CMacro& macro) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (unsigned i = 0; i < macro.GetCount(); ++i)
        {
            const CMessage message = macro.GetMessageAt(i);
            if (message.GetModule() == TModuleId::VindManager && message.GetId() == TMessageId::Notify)
            {
                CMacro request;
                request.Add(CMessage(TModuleId::VindManager, TMessageId::GetCount));
                mEngine.SendToEngine(request);
            }
            else if (message.GetModule() == TModuleId::VindManager && message.GetId() == TMessageId::GetCount)
            {
                mCount = message.GetArgument1().GetUnsigned();
            }
            else if (message.GetModule() == TModuleId::Vind && message.GetId() == TMessageId::Notify
                     && message.GetArgument1().GetUnsigned() == NOTIFY_STATE)
            {
                CMacro request;
                CMessage ask(TModuleId::Vind, TMessageId::GetState);
                ask.SetIndex1(message.GetIndex1());
                request.Add(ask);
                mEngine.SendToEngine(request);
            }
            else if (message.GetModule() == TModuleId::Vind && message.GetId() == TMessageId::GetState)
            {
                // A later report for the same index overwrites the earlier one, so GetState gives
                // the latest.
                mStates[message.GetIndex1()] = message.GetArgument1().GetUnsigned();
            }
            else if (message.GetModule() == TModuleId::Vind && message.GetId() == TMessageId::ccGetIpAddress)
            {
                const std::int32_t index = message.GetIndex1();
                // Replies with a negative index are ignored.
                if (index >= 0)
                {
                    if (mAddresses.size() <= static_cast<std::size_t>(index))
                    {
                        // Grows as needed: a reply for index 5 arriving first leaves entries 0 to
                        // 4 at 0 until their own replies arrive.
                        mAddresses.resize(index + 1);
                    }
                    mAddresses[index] = message.GetArgument1().GetIpAddress().GetAddress();
                }
            }
        }
    }

    unsigned GetCount() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mCount;
    }

    // The last upgrade state reported for the unit at that index.
    std::uint32_t GetState(int index) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto found = mStates.find(index);
        // An index never reported counts as UPGRADE_IDLE, so waits for UPGRADE_REBOOTING or
        // UPGRADE_TIMEOUT go on until a real state report arrives.
        return found == mStates.end() ? static_cast<std::uint32_t>(UPGRADE_IDLE) : found->second;
    }

    // The list index of the unit at that address, or -1.
    int IndexOf(std::uint32_t address) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Linear scan; the first matching index wins.
        for (std::size_t i = 0; i < mAddresses.size(); ++i)
        {
            if (mAddresses[i] == address)
            {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

private:
    CEngine& mEngine;
    mutable std::mutex mMutex;
    unsigned mCount = 0;
    std::vector<std::uint32_t> mAddresses;
    // Keyed by the engine's list index, not by the host's unit index.
    std::map<int, std::uint32_t> mStates;
};

// Wraps one message in a macro, the form SendToEngine takes.
void Send(CEngine& engine, const CMessage& message)
{
    CMacro macro;
    macro.Add(message);
    engine.SendToEngine(macro);
}

// Delivers the engine's macros until the condition holds; false after the time-out.
template <typename TCondition>
bool PumpUntil(CEngine& engine, TCondition condition, int timeoutMs, TClock::time_point* when = nullptr)
{
    const TClock::time_point deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        // Delivery comes before each test, so the condition sees the receiver's latest answers;
        // the condition is tested at least once even with a time-out of 0.
        engine.DeliverToProxy();
        if (condition())
        {
            // Taken right after the condition holds, so the recorded time is late by at most about
            // one kPumpMs sleep plus one delivery.
            if (when != nullptr)
            {
                *when = TClock::now();
            }
            return true;
        }
        // Checked after the test, so a condition that holds in the last round still counts as met.
        if (TClock::now() > deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPumpMs));
    }
}

void PrintUsage(const char* program)
{
    std::printf("usage: %s [--units N] [--runs N] [--bytes N] [--loss PERCENT] [--seed N]\n"
                "Uploads a firmware file of --bytes bytes (default %zu) through the engine to --runs fake units\n"
                "(default %u) in turn, out of --units fake units on loopback (default %u), all answering at\n"
                "once, and reports how long each upload took (first chunk to the upgrade command; target %.0f ms)\n"
                "and how many units were polled meanwhile. With --loss the fake units lose that share of the\n"
                "command datagrams on their way in and of the replies on their way out, drawn from a generator\n"
                "seeded with --seed (default 1); the target is then %.0f ms up to 10 %% and %.0f ms up to 20 %%,\n"
                "and every upload must end in success or a time-out.\n",
                program, kDefaultBytes, kDefaultRuns, kDefaultUnits, kTargetUploadMs, kTargetUploadMsAt10,
                kTargetUploadMsAt20);
}
}

int main(int argc, char** argv)
{
    unsigned units = kDefaultUnits;
    unsigned runs = kDefaultRuns;
    std::size_t bytes = kDefaultBytes;
    long lossPercent = 0;
    unsigned seed = 1;
    const bench::TParsed parsed = bench::ParseOptions(argc, argv, "tarvo-uploadbench",
        {{"--units", bench::Number(units, 1, 250)},
         {"--runs", bench::Number(runs, 1, 1000000)},
         {"--bytes", bench::Number(bytes, 1, 65535000)},
         {"--loss", bench::Number(lossPercent, 0, 90)},
         {"--seed", bench::Number(seed, 0, 0xFFFFFFFFll)}},
        PrintUsage);
    // Help ends the program with 0, any other result than PARSED_RUN with 2.
    if (parsed != bench::PARSED_RUN)
        return parsed == bench::PARSED_HELP ? 0 : 2;
    // Each run uploads to a different unit, so --units 2 --runs 5 gives 2 runs.
    if (runs > units)
    {
        runs = units;
    }

    // mkdtemp fills in the XXXXXX in place, so folder holds the real name afterwards and is used
    // again for the cleanup.
    char folder[] = "/tmp/tarvo-uploadbench-XXXXXX";
    if (mkdtemp(folder) == nullptr)
    {
        std::fprintf(stderr, "tarvo-uploadbench: cannot make a temporary folder\n");
        return 1;
    }
    const std::string path = std::string(folder) + "/firmware.bin";
    {
        // The file is closed at the end of this block, so it is fully written before the engine
        // reads it; byte i is (i * 13 + i / 997) & 0xFF, so i = 1000 gives 13001 & 0xFF = 201.
        std::ofstream file(path, std::ios::binary);
        for (std::size_t i = 0; i < bytes; ++i)
        {
            file.put(static_cast<char>((i * 13 + i / 997) & 0xFF));
        }
    }

    // Each fake unit holds its own socket, and the host also needs a discovery socket and a pipe,
    // so the descriptor limit is raised first; its result is not checked.
    CFakeUnitHost::RaiseFileLimit();
    CFakeUnitHost host;
    for (unsigned i = 0; i < units; ++i)
    {
        // Unit ids start at 1 and addresses at kFirstUnitIp, one step per unit.
        CFakeUnitState state = CFakeUnitState::MakeDefault(i + 1, kFirstUnitIp + i);
        state.prepareSteps = 1;  // ready at the first question: the upload starts half a second later
        // A fraction each way: --loss 15 gives 0.15 for requests and for replies.
        state.requestLoss = lossPercent / 100.0;
        state.replyLoss = lossPercent / 100.0;
        // Every unit draws from its own seed, so the same --seed gives the same losses again.
        state.lossSeed = seed + i;
        if (host.AddUnit(state) < 0)
        {
            std::fprintf(stderr, "tarvo-uploadbench: %s\n", host.GetLastError().c_str());
            return 1;
        }
    }
    // Port 0 lets the system pick a free discovery port, which GetDiscoveryPort then gives to the
    // engine's settings.
    if (!host.Start("127.0.0.1", 0))
    {
        std::fprintf(stderr, "tarvo-uploadbench: %s\n", host.GetLastError().c_str());
        return 1;
    }

    CEngineSettings settings;
    settings.discoveryTarget = CIpAddress(0x7F000001, host.GetDiscoveryPort());
    int result = 0;
    {
        // The engine lives in this block, so it is destroyed before host.Stop and the fake units
        // stay up while it shuts down.
        CEngine engine(settings);
        CBenchReceiver receiver(engine);
        engine.SetProxy(&receiver);
        // The first count request; later manager notifications make the receiver ask again, until
        // the count reaches units.
        Send(engine, CMessage(TModuleId::VindManager, TMessageId::GetCount));
        if (!PumpUntil(engine, [&]() { return receiver.GetCount() >= units; }, kDiscoveryTimeoutMs))
        {
            std::fprintf(stderr, "tarvo-uploadbench: only %u of %u units were found\n", receiver.GetCount(), units);
            return 1;
        }
        // Asks for every index's address; the replies fill the receiver's address list.
        for (unsigned i = 0; i < units; ++i)
        {
            CMessage ask(TModuleId::Vind, TMessageId::ccGetIpAddress);
            ask.SetIndex1(static_cast<std::int32_t>(i));
            Send(engine, ask);
        }
        // The last unit's address serves as the sign that the list is complete; the result is not
        // checked here, and a missing address is reported in its own run.
        PumpUntil(engine, [&]() { return receiver.IndexOf(kFirstUnitIp + units - 1) >= 0; }, kDiscoveryTimeoutMs);

        // Picks the target from the loss: 0 gives 1000 ms, 5 gives 30000 ms, and 15 or 90 give
        // 60000 ms.
        const double target =
            lossPercent == 0 ? kTargetUploadMs : lossPercent <= 10 ? kTargetUploadMsAt10 : kTargetUploadMsAt20;
        // The chunk count is bytes rounded up to whole thousands: 1000000 gives 1000 and 1500
        // gives 2.
        std::printf("%u fake units on loopback, firmware file of %zu bytes (%zu chunks), %ld %% loss each way"
                    " (seed %u)\n",
                    units, bytes, (bytes + 999) / 1000, lossPercent, seed);
        double worst = 0.0;
        for (unsigned run = 0; run < runs; ++run)
        {
            const std::uint32_t address = kFirstUnitIp + run;
            const int index = receiver.IndexOf(address);
            if (index < 0)
            {
                std::fprintf(stderr, "tarvo-uploadbench: unit %s is not in the list\n",
                             CIpAddress(address).ToString().c_str());
                result = 1;
                break;
            }
            // Poll counts before the request, so the later poll check only counts polls that come
            // after it.
            std::vector<std::size_t> pollsBefore(units);
            for (unsigned u = 0; u < units; ++u)
            {
                pollsBefore[u] = host.CountReceived(u, "gtoem");
            }
            CMessage request(TModuleId::Vind, TMessageId::ccUpgradeFirmware);
            request.SetIndex1(index);
            request.SetArgument1(CArgument(path));
            // Taken before sending, so the preparation time includes the engine's handling of the
            // request.
            const TClock::time_point requested = TClock::now();
            Send(engine, request);
            TClock::time_point firstChunk;
            TClock::time_point upgraded;
            // First phase: ends when the unit sees its first "fupld" or when the engine reports a
            // time-out; either way firstChunk gets the time.
            const bool started =
                PumpUntil(engine,
                          [&]() {
                              return host.CountReceived(run, "fupld") > 0
                                     || receiver.GetState(index) == UPGRADE_TIMEOUT;
                          },
                          kUploadTimeoutMs, &firstChunk);
            // The second phase runs only when the first one ended within its time-out.
            const bool done = started
                              && PumpUntil(engine,
                                           [&]() {
                                               // "fupgr" itself may be lost: the engine's
                                               // state tells the upload's end.
                                               return host.CountReceived(run, "fupgr") > 0
                                                      || receiver.GetState(index) == UPGRADE_REBOOTING
                                                      || receiver.GetState(index) == UPGRADE_TIMEOUT;
                                           },
                                           kUploadTimeoutMs, &upgraded);
            if (!done)
            {
                std::fprintf(stderr, "tarvo-uploadbench: the upload to %s did not finish\n",
                             CIpAddress(address).ToString().c_str());
                result = 1;
                break;
            }
            // A time-out marks the whole bench as failed, but it is not counted in worst, and the
            // loop goes on to the next unit.
            if (receiver.GetState(index) == UPGRADE_TIMEOUT)
            {
                std::printf("run %u, unit %s: the upload ended in a time-out after %.0f ms\n", run + 1,
                            CIpAddress(address).ToString().c_str(), MillisecondsBetween(firstChunk, upgraded));
                result = 1;
                continue;
            }
            std::string image;
            // A copy of the unit's state, taken after the upload ended.
            const CFakeUnitState state = host.GetUnit(run);
            // Intact needs an image that can be read back, exactly bytes long, and a true
            // lastVerdict.
            const bool intact = state.GetImage(image) && image.size() == bytes && state.lastVerdict;
            // Polls go on: wait until every unit has had a poll list since the request.
            TClock::time_point allPolled;
            const bool polled = PumpUntil(engine,
                                          [&]() {
                                              for (unsigned u = 0; u < units; ++u)
                                              {
                                                  if (host.CountReceived(u, "gtoem") <= pollsBefore[u])
                                                  {
                                                      return false;
                                                  }
                                              }
                                              return true;
                                          },
                                          kDiscoveryTimeoutMs, &allPolled);
            // Measured from the first chunk to the end, so the preparation time is left out.
            const double uploadMs = MillisecondsBetween(firstChunk, upgraded);
            worst = uploadMs > worst ? uploadMs : worst;
            // The rate uses the upload time: 1,000,000 bytes in 500 ms print 2.00 MB/s.
            std::printf("run %u, unit %s: preparation %.0f ms, upload %.0f ms (%.2f MB/s), image %s, "
                        "every unit polled again within %.0f ms of the request: %s\n",
                        run + 1, CIpAddress(address).ToString().c_str(), MillisecondsBetween(requested, firstChunk),
                        uploadMs, bytes / 1e6 / (uploadMs / 1000.0), intact ? "intact" : "WRONG",
                        MillisecondsBetween(requested, allPolled), polled ? "yes" : "NO");
            // A wrong image or missing polls fail the bench, but the runs go on.
            if (!intact || !polled)
            {
                result = 1;
            }
        }
        // "met" needs both a worst time within the target and no failure in any run.
        std::printf("slowest upload %.0f ms (target at most %.0f ms): %s\n", worst, target,
                    worst <= target && result == 0 ? "met" : "NOT met");
        if (worst > target)
        {
            result = 1;
        }
    }
    // Stopped only after the engine is gone; rmdir can remove the folder only once the file has
    // been unlinked.
    host.Stop();
    unlink(path.c_str());
    rmdir(folder);
    return result;
}
