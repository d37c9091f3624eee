// Fuzzes the unit's reply words: CVind::ParseReply on a new unit per input whose peer is the
// discard port on loopback, with the operator's upgrade request and engine ticks in between so
// that the upload replies ("fprep", "fupld", "fveri") and the download cascade are reached.
// The unit gets no transport thread (what it would send stays queued) and a fixed monotonic
// clock: parsing never waits on the thread, and starting and joining one per input would cost
// a hundred times the parse.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/EngineSettings.h"
#include "engine/Vind.h"
#include "shared/foundation/Lock.h"
#include "harness/FuzzSupport.h"

namespace
{
// Three chunks and a bit: enough for every upload step.
const std::string& FirmwarePath()
{
    static const std::string path = []
    {
        const std::string file = fuzz::ScratchFolder() + "/firmware.bin";
        std::string bytes(3100, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i)
        {
            bytes[i] = static_cast<char>(i * 31 + 7);
        }
        fuzz::WriteFile(file, bytes);
        return file;
    }();
    return path;
}

const CEngineSettings& ThreadlessSettings()
{
    static const CEngineSettings settings = []
    {
        CEngineSettings s;
        s.steadyMilliseconds = [] { return std::int64_t(1000000); };
        s.startThread = [](const std::string&, std::function<void()>) { return std::thread(); };
        return s;
    }();
    return settings;
}
}  // namespace

// The input is a list of records, one per line:
//   "!upgrade"  the operator asks for an upgrade with a 3100-byte file;
//   "!tick"     an engine tick 600 ms of the monotonic clock after the last;
//   anything else is one reply datagram's text, given to ParseReply as it stands.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> records = fuzz::SplitRecords(data, size);
    const std::string& firmware = FirmwarePath();
    CVind unit(nullptr, CIpAddress(127, 0, 0, 1, 9), ThreadlessSettings());
    std::int64_t nowMs = 1000000;
    for (const std::string& record : records)
    {
        if (record == "!upgrade")
        {
            unit.RequestUpgrade(firmware);
        }
        else if (record == "!tick")
        {
            nowMs += 600;
            unit.PollAt(0.6f, nowMs);
        }
        else
        {
            unit.ParseReply(record);
        }
    }
    // Everything the replies built must read back consistently.
    {
        CLock lock(unit.GetLock());
        const unsigned lists = unit.GetActionListCount();
        for (unsigned i = 0; i < lists; ++i)
        {
            if (unit.GetActionList(i) == nullptr || unit.IndexOfActionList(unit.GetActionList(i)) != int(i))
            {
                __builtin_trap();
            }
        }
        if (unit.GetActionList(lists) != nullptr)
        {
            __builtin_trap();
        }
        const unsigned scenes = unit.GetSceneCount();
        for (unsigned i = 0; i < scenes; ++i)
        {
            if (unit.GetScene(i) == nullptr || unit.IndexOfScene(unit.GetScene(i)) != int(i))
            {
                __builtin_trap();
            }
        }
    }
    (void)unit.GetLabel();
    (void)unit.GetProgress();
    return 0;
}
