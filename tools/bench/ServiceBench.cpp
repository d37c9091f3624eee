// tarvo-servicebench: times backups and restores through the engine against fake units on loopback,
// without and with loss, and checks that the file and the restored unit hold what the source holds.
#include "engine/Backup.h"
#include "engine/BackupFile.h"
#include "engine/Engine.h"
#include "engine/MacroReceiver.h"
#include "engine/Vind.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/names/Notify.h"
#include "shared/values/Macro.h"
#include "shared/values/Message.h"
#include "tools/bench/BenchOptions.h"
#include "tools/fakeunit/FakeAddress.h"
#include "tools/fakeunit/FakeUnitHost.h"
#include "tools/fakeunit/FakeUnitProtocol.h"

#include <boost/filesystem/operations.hpp>
#include <tinyxml.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fs = boost::filesystem;

namespace
{
typedef std::chrono::steady_clock TClock;

static_assert(CFakeUnitState::kLargestFirstTasks == CVind::kMaxDownloadCount - 1
                  && 3 + CFakeUnitState::kLargestFirstTasks + CFakeUnitState::kLargestSecondTasks
                         == CVind::kMaxDownloadItems,
              "the fake unit's largest lists are the largest that the engine's bounds allow");

const int kPumpMs = 5;                // delivery cadence of the playing front end
const int kCountEveryMs = 100;        // how often a restore's commands are counted, without an outcome
const int kQuietMs = 3000;            // without outcome reports: the work has ended when nothing came for this long
const int kListedTimeoutMs = 30000;   // both units listed and polled
const int kReferenceTimeoutMs = 180000;
const double kTodayLargestRestoreMs = 5400.0;  // the largest restore at no loss before the checked restore
const std::uint32_t kSourceIp = 0x7F000002;    // 127.0.0.2
const std::uint32_t kTargetIp = 0x7F000003;
const std::size_t kSource = 0;                 // host indexes
const std::size_t kTarget = 1;

double MillisecondsBetween(TClock::time_point from, TClock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// An outcome the engine reported to the front end.
struct COutcome
{
    bool success = false;
    std::string text;
    TClock::time_point when;
};

// Plays the front end: the unit list, each unit's address, identity and first poll, outcome reports,
// and whether the engine answers the service-work request.
class CBenchReceiver : public CMacroReceiver
{
public:
    explicit CBenchReceiver(CEngine& engine) : mEngine(engine) {}

    void Receive(const CMacro& macro) override
    {
        for (unsigned i = 0; i < macro.GetCount(); ++i)
        {
            const CMessage message = macro.GetMessageAt(i);
            const TModuleId module = message.GetModule();
            const TMessageId id = message.GetId();
            const std::int32_t index = message.GetIndex1();
            if (module == TModuleId::VindManager && id == TMessageId::Notify)
            {
                Ask(CMessage(TModuleId::VindManager, TMessageId::GetCount));
            }
            else if (module == TModuleId::VindManager && id == TMessageId::GetCount)
            {
                mCount = message.GetArgument1().GetUnsigned();
                for (unsigned unit = 0; unit < mCount; ++unit)
                {
                    AskUnit(TMessageId::ccGetIpAddress, static_cast<std::int32_t>(unit));
                    AskUnit(TMessageId::ccGetIdentity, static_cast<std::int32_t>(unit));
                }
            }
            else if (module == TModuleId::Vind && id == TMessageId::ccGetIpAddress && index >= 0)
            {
                mUnits[index].address = message.GetArgument1().GetIpAddress().GetAddress();
            }
            else if (module == TModuleId::Vind && id == TMessageId::ccGetIdentity && index >= 0)
            {
                mUnits[index].identity = static_cast<std::int32_t>(message.GetArgument1().GetUnsigned());
            }
            else if (module == TModuleId::Vind && id == TMessageId::Notify && index >= 0
                     && message.GetArgument1().GetUnsigned() == NOTIFY_PCB_SERIAL)
            {
                mUnits[index].polled = true;
            }
            else if (module == TModuleId::Vind && id == TMessageId::ccGetServiceWork)
            {
                mServiceWorkAnswered = true;
            }
            else if (module == TModuleId::Engine
                     && (id == TMessageId::ccBeepSuccess || id == TMessageId::ccBeepFailure))
            {
                COutcome outcome;
                outcome.success = id == TMessageId::ccBeepSuccess;
                const CArgument text = message.GetArgument1();
                outcome.text = text.GetType() == ARGUMENT_STRING ? text.GetString() : std::string();
                outcome.when = TClock::now();
                mOutcomes.push_back(outcome);
            }
        }
    }

    // The list index and identity of the unit at that address once it has been polled; false before.
    bool FindPolled(std::uint32_t address, std::int32_t& index, std::int32_t& identity) const
    {
        for (const auto& unit : mUnits)
        {
            if (unit.second.address == address && unit.second.identity > 0 && unit.second.polled
                && static_cast<unsigned>(unit.first) < mCount)
            {
                index = unit.first;
                identity = unit.second.identity;
                return true;
            }
        }
        return false;
    }

    // A request to the unit, named by its identity as the front end names it.
    void SendToUnit(TMessageId id, std::int32_t index, std::int32_t identity, const CArgument& argument = CArgument())
    {
        CMessage message(TModuleId::Vind, id);
        message.SetIndex1(index);
        message.SetIndex2(identity);
        message.SetArgument1(argument);
        Ask(message);
    }

    const std::vector<COutcome>& GetOutcomes() const { return mOutcomes; }
    bool ServiceWorkAnswered() const { return mServiceWorkAnswered; }

private:
    struct CUnit
    {
        std::uint32_t address = 0;
        std::int32_t identity = 0;
        bool polled = false;
    };

    void Ask(const CMessage& message)
    {
        CMacro macro;
        macro.Add(message);
        mEngine.SendToEngine(macro);
    }

    void AskUnit(TMessageId id, std::int32_t index)
    {
        CMessage message(TModuleId::Vind, id);
        message.SetIndex1(index);
        Ask(message);
    }

    CEngine& mEngine;
    unsigned mCount = 0;
    std::map<std::int32_t, CUnit> mUnits;
    std::vector<COutcome> mOutcomes;
    bool mServiceWorkAnswered = false;
};

// The lists the source unit holds.
enum TListShape
{
    SHAPE_NUMBERS,  // 6 x 6 x 6, the first list a touch panel, values mostly numbers
    SHAPE_LARGEST,  // the largest lists the bounds allow
    SHAPE_TEXTS     // 12 x 12 x 12, every third list a touch panel, every value a text
};
struct CSourceLists
{
    const char* name;
    TListShape shape;
};
const CSourceLists kShapes[] = {{"6x6x6", SHAPE_NUMBERS}, {"largest", SHAPE_LARGEST}, {"12x12x12", SHAPE_TEXTS}};

// Lists whose values are texts as an operator writes them (blanks, punctuation, letters beyond
// ASCII); every third list is a touch panel, whose actions report a trigger flank too.
void AddTextLists(CFakeUnitState& unit, unsigned lists, unsigned actions, unsigned tasks)
{
    unit.actionLists.assign(lists, CFakeActionList());
    for (unsigned l = 0; l < lists; ++l)
    {
        CFakeActionList& list = unit.actionLists[l];
        const bool touchPanel = l % 3 == 0;
        const std::string at = std::to_string(l + 1);
        list.source = touchPanel ? "Kestrivanol" : "Scène " + at + " – front of house";
        list.enabled = l % 4 != 3;
        for (unsigned a = 0; a < actions; ++a)
        {
            const std::string here = at + "." + std::to_string(a + 1);
            CFakeAction action;
            action.label = " Cue " + here + ": fade \"warm\" & <hold> ";
            action.triggerFlank = a % 2 == 0 ? "rising edge" : "falling edge";
            if (touchPanel)
            {
                action.type = "button " + here;
                char colour[16];
                std::snprintf(colour, sizeof(colour), "0x%06X", ((l * actions + a + 1) * 0x0F1E2Du) & 0xFFFFFFu);
                action.colour = colour;
            }
            else
            {
                action.triggerType = "time of day";
                action.triggerValue = "at " + std::to_string(8 + a % 12) + ":30 on weekdays";
            }
            for (unsigned t = 0; t < tasks; ++t)
            {
                const std::string task = here + "." + std::to_string(t + 1);
                action.tasks.push_back(CFakeTask{"scene recall", "group " + task, "level to 75 %",
                                                 "fade in 2.5 s", "note: " + task + " ok"});
            }
            list.actions.push_back(action);
        }
    }
}

CFakeUnitState MakeSource(const CSourceLists& shape)
{
    CFakeUnitState source = CFakeUnitState::MakeDefault(1, kSourceIp);
    source.label = "Stage 1";
    source.memories = 24;
    source.duplicate = true;
    switch (shape.shape)
    {
    case SHAPE_LARGEST:
        source.AddLargestActionLists();
        break;
    case SHAPE_TEXTS:
        AddTextLists(source, 12, 12, 12);
        break;
    case SHAPE_NUMBERS:
        source.AddActionLists(6, 6, 6);
        break;
    }
    return source;
}

// The target holds other lists and settings, so that a restore must replace all of them.
CFakeUnitState MakeTarget()
{
    CFakeUnitState target = CFakeUnitState::MakeDefault(2, kTargetIp);
    target.label = "Stage 2";
    target.AddSampleActionLists();
    return target;
}

struct CTally
{
    unsigned lists = 0, actions = 0, tasks = 0;
};

CTally Count(const CFakeUnitState& unit)
{
    CTally tally;
    for (const CFakeActionList& list : unit.actionLists)
    {
        ++tally.lists;
        for (const CFakeAction& action : list.actions)
        {
            ++tally.actions;
            tally.tasks += static_cast<unsigned>(action.tasks.size());
        }
    }
    return tally;
}

// What of `want` that a restore sets (label, memories, duplicate flag, every list, action and task
// field) `got` does not hold, in a few words; empty when it holds all of it.
std::string Compare(const CFakeUnitState& want, const CFakeUnitState& got)
{
    std::vector<std::string> differences;
    if (got.label != want.label)
        differences.push_back("label \"" + got.label + "\" instead of \"" + want.label + "\"");
    if (got.memories != want.memories)
        differences.push_back("memories " + std::to_string(got.memories) + " instead of " + std::to_string(want.memories));
    if (got.duplicate != want.duplicate)
        differences.push_back("duplicate flag differs");

    unsigned fields = 0;
    std::string first;
    const auto field = [&](const std::string& where, const std::string& name, const std::string& value,
                           const std::string& wanted) {
        if (value != wanted)
        {
            if (fields++ == 0)
                first = where + " " + name + " \"" + value + "\" instead of \"" + wanted + "\"";
        }
    };
    for (std::size_t l = 0; l < want.actionLists.size() && l < got.actionLists.size(); ++l)
    {
        const CFakeActionList& wl = want.actionLists[l];
        const CFakeActionList& gl = got.actionLists[l];
        const std::string list = "list " + std::to_string(l + 1);
        field(list, "source", gl.source, wl.source);
        field(list, "enabled", gl.enabled ? "1" : "0", wl.enabled ? "1" : "0");
        for (std::size_t a = 0; a < wl.actions.size() && a < gl.actions.size(); ++a)
        {
            const CFakeAction& wa = wl.actions[a];
            const CFakeAction& ga = gl.actions[a];
            const std::string action = list + " action " + std::to_string(a + 1);
            field(action, "label", ga.label, wa.label);
            field(action, "type", ga.type, wa.type);
            field(action, "colour", ga.colour, wa.colour);
            field(action, "trigger type", ga.triggerType, wa.triggerType);
            field(action, "trigger value", ga.triggerValue, wa.triggerValue);
            field(action, "flank", ga.triggerFlank, wa.triggerFlank);
            for (std::size_t t = 0; t < wa.tasks.size() && t < ga.tasks.size(); ++t)
            {
                const CFakeTask& wt = wa.tasks[t];
                const CFakeTask& gt = ga.tasks[t];
                const std::string task = action + " task " + std::to_string(t + 1);
                field(task, "type", gt.type, wt.type);
                field(task, "feature", gt.feature, wt.feature);
                field(task, "function", gt.function, wt.function);
                field(task, "parameter 0", gt.parameter0, wt.parameter0);
                field(task, "parameter 1", gt.parameter1, wt.parameter1);
            }
        }
    }
    const CTally w = Count(want);
    const CTally g = Count(got);
    if (w.lists != g.lists || w.actions != g.actions || w.tasks != g.tasks)
    {
        differences.insert(differences.begin(), "holds " + std::to_string(g.lists) + "/" + std::to_string(g.actions)
                                                    + "/" + std::to_string(g.tasks) + " lists/actions/tasks of "
                                                    + std::to_string(w.lists) + "/" + std::to_string(w.actions) + "/"
                                                    + std::to_string(w.tasks));
    }
    if (fields > 0)
        differences.push_back(std::to_string(fields) + " fields differ, first " + first);
    std::string text;
    for (const std::string& difference : differences)
        text += (text.empty() ? "" : "; ") + difference;
    return text;
}

// The text of a settings value of the backup file, or "(none)".
std::string SettingOf(const TiXmlDocument& document, const char* name)
{
    const TiXmlElement* root = document.FirstChildElement("backup");
    const TiXmlElement* settings = root != nullptr ? root->FirstChildElement("settings") : nullptr;
    const TiXmlElement* element = settings != nullptr ? settings->FirstChildElement(name) : nullptr;
    if (element == nullptr)
        return "(none)";
    return element->GetText() != nullptr ? element->GetText() : "";
}

std::string MacText(const std::array<uint8_t, 6>& mac)
{
    char text[20];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

// What the backup file misses of the source unit: its settings as read, and its lists as a restore
// of the file would build them on a blank unit. Empty when it holds all of it.
std::string CompareFile(const CFakeUnitState& source)
{
    const fs::path path = CBackup::FilePath();
    if (!fs::exists(path))
        return "no file";
    std::vector<std::string> differences;
    TiXmlDocument document;
    if (!document.LoadFile(path.string().c_str()))
        return "the file does not read";
    const struct
    {
        const char* name;
        std::string value;
    } settings[] = {
        {"ip", CFakeAddress::Format(source.ip)},
        {"subnet", CFakeAddress::Format(source.subnetMask)},
        {"mac", MacText(source.mac)},
        {"pcb_serial", std::to_string(source.pcbSerial)},
    };
    for (const auto& setting : settings)
    {
        const std::string value = SettingOf(document, setting.name);
        if (value != setting.value)
            differences.push_back(std::string(setting.name) + " " + value + " instead of " + setting.value);
    }

    CBackupFile::CRead read;
    if (!CBackupFile::Read(CBackup::FilePath(), read))
        return "the file is refused: " + read.error;
    CFakeUnitState paper = MakeTarget();
    for (const std::string& command : read.commands)
    {
        std::string reply;
        CFakeUnitProtocol::HandleCommand(paper, command + std::string(1, '\0'), reply);
    }
    const std::string lists = Compare(source, paper);
    if (!lists.empty())
        differences.push_back(lists);
    std::string text;
    for (const std::string& difference : differences)
        text += (text.empty() ? "" : "; ") + difference;
    return text;
}

// One backup or restore as measured.
struct CRun
{
    bool ended = false;            // an outcome came, or (without outcome reports) the work went quiet
    double ms = 0.0;               // request to outcome (or to the last sign of work)
    bool reported = false;
    COutcome outcome;
    std::size_t requests = 0, requestsLost = 0, sets = 0, replies = 0, repliesLost = 0;
    std::string differs;           // empty: whole
};

// Datagrams the unit received from the `from`th to before the `to`th, with their losses.
void CountDatagrams(const CFakeUnitHost& host, std::size_t unit, std::size_t from, std::size_t to, CRun& run)
{
    const std::vector<CFakeDatagram> received = host.GetReceived(unit);
    for (std::size_t i = from; i < received.size() && i < to; ++i)
    {
        const TFakeHandling handling = received[i].handling;
        ++run.requests;
        run.sets += !received[i].bytes.empty() && received[i].bytes[0] == 's' ? 1 : 0;
        run.requestsLost += handling == FAKE_DROPPED ? 1 : 0;
        run.replies += handling == FAKE_ANSWERED || handling == FAKE_REPLY_DROPPED ? 1 : 0;
        run.repliesLost += handling == FAKE_REPLY_DROPPED ? 1 : 0;
    }
}

// Set commands the unit received from `from` on (its polls and reads are queries).
std::size_t CountSetCommands(const CFakeUnitHost& host, std::size_t unit, std::size_t from)
{
    const std::vector<CFakeDatagram> received = host.GetReceived(unit);
    std::size_t count = 0;
    for (std::size_t i = from; i < received.size(); ++i)
        count += !received[i].bytes.empty() && received[i].bytes[0] == 's' ? 1 : 0;
    return count;
}

// A session: both fake units with their loss, an engine, and the front end played.
class CSession
{
public:
    CSession(const CSourceLists& shape, double loss, std::uint32_t seed)
    {
        CFakeUnitState source = MakeSource(shape);
        CFakeUnitState target = MakeTarget();
        for (CFakeUnitState* unit : {&source, &target})
        {
            // The units answer every command at once, set commands with their word.
            unit->ackSetCommands = true;
            unit->requestLoss = loss;
            unit->replyLoss = loss;
        }
        source.lossSeed = seed;
        target.lossSeed = seed + 1;
        mHost.AddUnit(source);
        mHost.AddUnit(target);
    }

    ~CSession()
    {
        // The engine's threads end before the front end they report to, and the units last.
        mEngine.reset();
        mReceiver.reset();
        mHost.Stop();
    }

    bool Start(std::string& error)
    {
        if (!mHost.Start("127.0.0.1", 0))
        {
            error = mHost.GetLastError();
            return false;
        }
        CEngineSettings settings;
        settings.discoveryTarget = CIpAddress(0x7F000001, mHost.GetDiscoveryPort());
        mEngine.reset(new CEngine(settings));
        mReceiver.reset(new CBenchReceiver(*mEngine));
        mEngine->SetProxy(mReceiver.get());
        CMacro count;
        count.Add(CMessage(TModuleId::VindManager, TMessageId::GetCount));
        mEngine->SendToEngine(count);
        const TClock::time_point deadline = TClock::now() + std::chrono::milliseconds(kListedTimeoutMs);
        while (!(mReceiver->FindPolled(kSourceIp, mSourceIndex, mSourceIdentity)
                 && mReceiver->FindPolled(kTargetIp, mTargetIndex, mTargetIdentity)))
        {
            if (TClock::now() > deadline)
            {
                error = "the two units were not listed and polled within " + std::to_string(kListedTimeoutMs) + " ms";
                return false;
            }
            Pump();
        }
        return true;
    }

    // Presses Backup on the source; the file is checked against the source.
    CRun Backup(int deadlineMs)
    {
        fs::remove(CBackup::FilePath());
        CRun run = Await(TMessageId::ccBackup, kSource, mSourceIndex, mSourceIdentity, deadlineMs,
                         [this](CSign& sign) {
                             if (!sign.seen && fs::exists(CBackup::FilePath()))
                                 sign = CSign{true, TClock::now(), mHost.CountReceived(kSource)};
                         });
        run.differs = CompareFile(mHost.GetUnit(kSource));
        return run;
    }

    // Restores the file at `reference` onto the target; the target is checked against the source.
    // False, with the reason in `error`, when the examination refuses the file: there is nothing
    // the operator could confirm, and no restore is asked for.
    bool Restore(const fs::path& reference, int deadlineMs, CRun& result, std::string& error)
    {
        fs::copy_file(reference, CBackup::FilePath(), fs::copy_options::overwrite_existing);
        // Confirmed as the operator confirms it: with the fingerprint the examination gives the file.
        CBackupFile::CRead examined;
        if (!CBackupFile::Read(CBackup::FilePath(), examined))
        {
            error = "the reference backup is refused: " + examined.error;
            return false;
        }
        const std::size_t from = mHost.CountReceived(kTarget);
        std::size_t commands = 0;
        TClock::time_point counted = TClock::now();
        CRun run = Await(TMessageId::ccRestore, kTarget, mTargetIndex, mTargetIdentity, deadlineMs,
                         [&](CSign& sign) {
                             if (sign.seen && MillisecondsBetween(counted, TClock::now()) < kCountEveryMs)
                                 return;
                             counted = TClock::now();
                             const std::size_t now = CountSetCommands(mHost, kTarget, from);
                             if (!sign.seen || now != commands)
                             {
                                 commands = now;
                                 sign = CSign{true, counted, mHost.CountReceived(kTarget)};
                             }
                         },
                         CArgument(examined.summary.fingerprint));
        const CFakeUnitState target = mHost.GetUnit(kTarget);
        run.differs = Compare(mHost.GetUnit(kSource), target);
        result = run;
        return true;
    }

private:
    // The last sign of a work's progress: when it was seen and how many datagrams the unit had
    // received by then.
    struct CSign
    {
        bool seen;
        TClock::time_point when;
        std::size_t received;
    };

    // Sends the request and delivers until the engine reports an outcome with a text. An engine
    // that answers no service-work request reports no success: its work has ended when `update`
    // (which keeps the last sign of progress) has seen none for kQuietMs. The unit's datagrams are
    // counted from the request to the end.
    template <typename TUpdate>
    CRun Await(TMessageId request, std::size_t unit, std::int32_t index, std::int32_t identity, int deadlineMs,
               TUpdate update, const CArgument& argument = CArgument())
    {
        const std::size_t from = mHost.CountReceived(unit);
        std::size_t outcomes = mReceiver->GetOutcomes().size();
        const TClock::time_point start = TClock::now();
        mReceiver->SendToUnit(request, index, identity, argument);
        mReceiver->SendToUnit(TMessageId::ccGetServiceWork, index, identity);
        CRun run;
        CSign sign{false, start, from};
        const TClock::time_point deadline = start + std::chrono::milliseconds(deadlineMs);
        while (!run.ended && TClock::now() < deadline)
        {
            Pump();
            // A beep without a text is a sound alone, not an outcome.
            for (; outcomes < mReceiver->GetOutcomes().size() && !run.ended; ++outcomes)
            {
                run.outcome = mReceiver->GetOutcomes()[outcomes];
                run.reported = run.ended = !run.outcome.text.empty();
                run.ms = MillisecondsBetween(start, run.outcome.when);
            }
            if (!run.ended && !mReceiver->ServiceWorkAnswered())
            {
                update(sign);
                run.ended = sign.seen && MillisecondsBetween(sign.when, TClock::now()) > kQuietMs;
                run.ms = MillisecondsBetween(start, sign.when);
            }
        }
        if (!run.ended)
            run.ms = MillisecondsBetween(start, TClock::now());
        CountDatagrams(mHost, unit, from, run.reported || !run.ended ? mHost.CountReceived(unit) : sign.received, run);
        return run;
    }

    void Pump()
    {
        mEngine->DeliverToProxy();
        std::this_thread::sleep_for(std::chrono::milliseconds(kPumpMs));
    }

    CFakeUnitHost mHost;
    std::unique_ptr<CEngine> mEngine;
    std::unique_ptr<CBenchReceiver> mReceiver;
    std::int32_t mSourceIndex = -1, mSourceIdentity = 0, mTargetIndex = -1, mTargetIdentity = 0;
};

// The verdict of one run: whole, or told what differs (allowed at heavy loss only), never silent.
const char* Judge(const CRun& run, bool mustBeWhole, bool& met)
{
    const bool whole = run.differs.empty();
    const bool toldFailure = run.reported && !run.outcome.success && !run.outcome.text.empty();
    met = false;
    if (!run.ended)
        return "MISSED: no outcome before the deadline";
    if (whole && run.reported && !run.outcome.success)
        return "MISSED: whole, but reported as failed";
    if (whole)
    {
        met = true;
        return "met: whole";
    }
    if (!toldFailure)
        return "MISSED: not whole, and not told";
    if (mustBeWhole)
        return "MISSED: not whole (told)";
    met = true;
    return "met: told what differs";
}

const char* Verdict(unsigned works, unsigned good)
{
    return works == 0 ? "not measured" : good == works ? "met" : "MISSED";
}

void PrintRun(const char* shape, unsigned lossPercent, unsigned run, const char* work, const CRun& result,
              const char* verdict)
{
    std::printf("%-8s %3u%% run %u %-7s %9.0f ms  to unit %6zu (%5zu sets, %5zu lost)  replies %6zu (%5zu lost)\n",
                shape, lossPercent, run, work, result.ms, result.requests, result.sets, result.requestsLost,
                result.replies, result.repliesLost);
    std::printf("    %s: %s\n", work[0] == 'b' ? "file" : "unit", result.differs.empty() ? "whole" : result.differs.c_str());
    if (!result.reported)
        std::printf("    outcome: none reported\n");
    else
    {
        std::string text = result.outcome.text;
        std::replace(text.begin(), text.end(), '\n', '|');
        std::printf("    outcome: %s \"%s\"\n", result.outcome.success ? "success" : "failure", text.c_str());
    }
    std::printf("    verdict: %s\n", verdict);
    std::fflush(stdout);
}

// A backup of the source at no loss that holds all of it, for the restores; made again until whole.
bool MakeReference(const CSourceLists& shape, const fs::path& reference, std::string& error)
{
    CSession session(shape, 0.0, 1);
    if (!session.Start(error))
        return false;
    const TClock::time_point deadline = TClock::now() + std::chrono::milliseconds(kReferenceTimeoutMs);
    std::string differs;
    while (TClock::now() < deadline)
    {
        const CRun run = session.Backup(kReferenceTimeoutMs);
        if (run.differs.empty())
        {
            fs::copy_file(CBackup::FilePath(), reference, fs::copy_options::overwrite_existing);
            return true;
        }
        differs = run.differs;
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }
    error = "no whole backup at no loss within " + std::to_string(kReferenceTimeoutMs) + " ms: " + differs;
    return false;
}

void PrintUsage(const char* program)
{
    std::printf("usage: %s [--runs N] [--seed N] [--loss PERCENT[,PERCENT...]] [--deadline SECONDS] [--shape NAME]\n"
                "Backs up and restores through the engine, against two fake units on loopback: a source holding\n"
                "6 x 6 x 6 action lists, then one holding the largest lists the bounds allow (one list, two\n"
                "actions, 1023 + 1022 tasks), then one holding 12 x 12 x 12 lists with text values, every third\n"
                "a touch-panel list (--shape 6x6x6, largest or 12x12x12: that source alone), and a target\n"
                "holding other lists. Each run starts both units and\n"
                "an engine, presses Backup on the source once it has been polled and checks that the file holds\n"
                "what the source holds, then restores a whole backup of the source (made at no loss before the\n"
                "runs) onto the target and checks that the target ends holding it.\n"
                "For every --loss (default 0,1,10) the units lose that share of the datagrams each way, seeded\n"
                "by --seed (default 1) and the run; --runs (default 3) runs each. Per run: the time from the\n"
                "request to the outcome the engine reported (ccBeepSuccess or ccBeepFailure; an engine that\n"
                "reports none: to the last sign of the work), the datagrams the unit received (polls and\n"
                "reads included; the set commands among them) and its replies with the losses, what differs,\n"
                "the outcome and a verdict. The units answer every command at once, set commands with their\n"
                "word. Every run ends by --deadline (default 300 s).\n"
                "Targets: at no loss and at 1 %% loss every backup and restore ends whole; at 10 %% each ends\n"
                "whole or tells what differs, never silently; at no loss the largest restore takes at most\n"
                "%.1f s (twice %.1f s).\n",
                program, 2 * kTodayLargestRestoreMs / 1000.0, kTodayLargestRestoreMs / 1000.0);
}
}

int main(int argc, char** argv)
{
    unsigned runs = 3;
    unsigned seed = 1;
    unsigned deadlineSeconds = 300;
    std::vector<unsigned> losses{0, 1, 10};
    std::string shapeName;
    const bench::TParsed parsed = bench::ParseOptions(argc, argv, "tarvo-servicebench",
        {{"--runs", bench::Number(runs, 1, 1000)},
         {"--seed", bench::Number(seed, 0, 0xFFFFFFFFll)},
         {"--loss", bench::NumberList(losses, 0, 90)},
         {"--deadline", bench::Number(deadlineSeconds, 1, 24 * 3600)},
         {"--shape", bench::Text(shapeName)}},
        PrintUsage);
    if (parsed != bench::PARSED_RUN)
        return parsed == bench::PARSED_HELP ? 0 : 2;
    bool knownShape = shapeName.empty();
    for (const CSourceLists& shape : kShapes)
        knownShape = knownShape || shapeName == shape.name;
    if (!knownShape)
    {
        std::fprintf(stderr, "tarvo-servicebench: --shape must be 6x6x6, largest or 12x12x12\n");
        return 2;
    }

    char folder[] = "/tmp/tarvo-servicebench-XXXXXX";
    if (mkdtemp(folder) == nullptr)
    {
        std::fprintf(stderr, "tarvo-servicebench: cannot make a temporary folder\n");
        return 1;
    }
    gDataDirectory = fs::path(folder);
    // Backup and restore are service work: the engine reads a unit's lists only in service mode.
    gSuperuser = true;
    const int deadlineMs = static_cast<int>(deadlineSeconds * 1000);

    unsigned lowLossWorks = 0, lowLossWhole = 0;    // at no loss and 1 %: backups and restores, and those whole
    unsigned heavyLossWorks = 0, heavyLossMet = 0;  // at heavier loss: those whole or told
    bool allEnded = true;
    double slowestLargestRestore = 0.0;
    bool measuredLargest = false;
    int result = 0;
    for (const CSourceLists& shape : kShapes)
    {
        if (!shapeName.empty() && shapeName != shape.name)
            continue;
        const fs::path reference = fs::path(folder) / (std::string("reference-") + shape.name + ".xml");
        std::string error;
        if (!MakeReference(shape, reference, error))
        {
            std::fprintf(stderr, "tarvo-servicebench: %s: %s\n", shape.name, error.c_str());
            result = 1;
            continue;
        }
        for (unsigned lossPercent : losses)
        {
            for (unsigned run = 1; run <= runs; ++run)
            {
                CSession session(shape, lossPercent / 100.0, seed + 2 * (run - 1));
                if (!session.Start(error))
                {
                    std::printf("%-8s %3u%% run %u: %s\n", shape.name, lossPercent, run, error.c_str());
                    allEnded = false;
                    continue;
                }
                const bool mustBeWhole = lossPercent <= 1;
                for (int work = 0; work < 2; ++work)
                {
                    CRun measured;
                    if (work == 0)
                        measured = session.Backup(deadlineMs);
                    else if (!session.Restore(reference, deadlineMs, measured, error))
                    {
                        std::fprintf(stderr, "tarvo-servicebench: %s: %s\n", shape.name, error.c_str());
                        result = 1;
                        break;
                    }
                    bool met = false;
                    const char* verdict = Judge(measured, mustBeWhole, met);
                    PrintRun(shape.name, lossPercent, run, work == 0 ? "backup" : "restore", measured, verdict);
                    allEnded = allEnded && measured.ended;
                    unsigned& works = mustBeWhole ? lowLossWorks : heavyLossWorks;
                    unsigned& good = mustBeWhole ? lowLossWhole : heavyLossMet;
                    ++works;
                    good += met ? 1 : 0;
                    if (work == 1 && shape.shape == SHAPE_LARGEST && lossPercent == 0)
                    {
                        measuredLargest = true;
                        slowestLargestRestore = std::max(slowestLargestRestore, measured.ms);
                    }
                }
            }
        }
    }

    const bool fastEnough = measuredLargest && slowestLargestRestore <= 2 * kTodayLargestRestoreMs;
    std::printf("targets:\n");
    std::printf("  every backup and restore at no loss and 1 %% loss ends whole: %u of %u, %s\n", lowLossWhole,
                lowLossWorks, Verdict(lowLossWorks, lowLossWhole));
    std::printf("  every one at heavier loss ends whole or tells what differs, never silently: %u of %u, %s\n",
                heavyLossMet, heavyLossWorks, Verdict(heavyLossWorks, heavyLossMet));
    if (measuredLargest)
        std::printf("  the largest restore at no loss within %.0f ms: slowest %.0f ms, %s\n",
                    2 * kTodayLargestRestoreMs, slowestLargestRestore, fastEnough ? "met" : "MISSED");
    else
        std::printf("  the largest restore at no loss: not measured (no run at 0 %% loss)\n");
    if (!allEnded || lowLossWhole != lowLossWorks || heavyLossMet != heavyLossWorks || (measuredLargest && !fastEnough))
        result = 1;
    fs::remove_all(folder);
    return result;
}
