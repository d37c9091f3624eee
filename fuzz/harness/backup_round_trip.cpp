// Fuzzes the backup's round trip: a unit state made from the input (values of any bytes a reply
// can carry, up to the longest) is written as Save writes it, read as a restore reads it
// (CBackupFile::Read), and must give back every value in the restore's commands.
#include "harness/FuzzSupport.h"

#include "engine/Action.h"
#include "engine/ActionList.h"
#include "engine/Backup.h"
#include "engine/BackupFile.h"
#include "engine/BackupFormat.h"
#include "engine/Task.h"
#include "engine/Vind.h"
#include "shared/foundation/Globals.h"
#include "shared/values/Colour8.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Takes the input apart: numbers and values of any bytes but zero (which ends a reply).
class CInput
{
public:
    CInput(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}

    unsigned Byte() { return mAt < mSize ? mData[mAt++] : 0u; }

    std::string Value()
    {
        // Mostly short values; now and then one up to the longest a reply carries.
        unsigned length = Byte();
        if (length >= 0xF0)
        {
            length = (Byte() << 8 | Byte()) % (CBackupFormat::kMaxTextBytes + 1);
        }
        std::string text;
        for (unsigned i = 0; i < length && mAt < mSize; ++i)
        {
            const unsigned c = Byte();
            text += static_cast<char>(c == 0 ? 1 : c);
        }
        return text;
    }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mAt = 0;
};

CVind& Unit()
{
    static CVind* unit = [] {
        gDataDirectory = fuzz::ScratchFolder();
        CBackup folder;  // makes the folder and keeps the white space of texts
        CEngineSettings settings;
        settings.startThread = [](const std::string&, std::function<void()>) { return std::thread(); };
        return new CVind(nullptr, CIpAddress(127, 0, 0, 20, 9), settings);
    }();
    return *unit;
}

std::string Colour(const CColour8& colour)
{
    return colour.ToString();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CVind& unit = Unit();
    CInput input(data, size);
    const std::string label = input.Value();
    const std::uint32_t memories = input.Byte() << 24 | input.Byte() << 16 | input.Byte() << 8 | input.Byte();
    const bool duplicate = (input.Byte() & 1) != 0;
    unit.SetLabel(label);
    unit.SetMemories(memories);
    unit.SetDuplicate(duplicate);

    std::vector<std::string> expected = {"samcl", "slabl" + label, "sseme" + std::to_string(memories),
                                         duplicate ? "ssedu1" : "ssedu0"};
    TiXmlElement* settings = new TiXmlElement("settings");
    TiXmlElement* actions = new TiXmlElement("actions");
    CBackup::WriteSettings(settings, unit);
    std::vector<std::unique_ptr<CActionList>> lists;
    for (unsigned l = input.Byte() % 4; l > 0; --l)
    {
        const std::string L = std::to_string(lists.size());
        std::unique_ptr<CActionList> list(new CActionList(nullptr));
        const unsigned kind = input.Byte();
        const std::string source = kind % 3 == 0 ? "Kestrivanol" : input.Value();
        list->SetSource(source);
        list->SetEnabled((kind & 4) != 0);
        expected.push_back("samad" + source);
        if ((kind & 4) == 0)
        {
            expected.push_back("salen" + L + " 0");
        }
        for (unsigned a = input.Byte() % 3; a > 0; --a)
        {
            const std::string LA = L + " " + std::to_string(list->GetActionCount()) + " ";
            CAction* action = list->AddAction();
            // What the unit gave, kept apart from the model: the expected commands come from these.
            const std::string label = input.Value();
            const std::string type = input.Value();
            const CColour8 colour(static_cast<std::uint8_t>(input.Byte()), static_cast<std::uint8_t>(input.Byte()),
                                  static_cast<std::uint8_t>(input.Byte()));
            const std::string triggerType = input.Value();
            const std::string triggerValue = input.Value();
            const std::string triggerFlank = input.Value();
            action->SetLabel(label);
            action->SetType(type);
            action->SetColour(colour);
            action->SetTriggerType(triggerType);
            action->SetTriggerValue(triggerValue);
            action->SetTriggerFlank(triggerFlank);
            expected.push_back("salad" + L);
            expected.push_back("sacla" + LA + label);
            if (list->IsTouchPanel())
            {
                expected.push_back("sacty" + LA + type);
                expected.push_back("saccl" + LA + Colour(colour));
            }
            else
            {
                expected.push_back("sactt" + LA + triggerType);
                expected.push_back("sactv" + LA + triggerValue);
            }
            expected.push_back("sactf" + LA + triggerFlank);
            for (unsigned t = input.Byte() % 3; t > 0; --t)
            {
                const std::string LAT = LA + std::to_string(action->GetTaskCount()) + " ";
                CTask* task = action->AddTask();
                const std::string values[5] = {input.Value(), input.Value(), input.Value(), input.Value(),
                                               input.Value()};
                task->SetType(values[0]);
                task->SetFeature(values[1]);
                task->SetFunction(values[2]);
                task->SetParameter0(values[3]);
                task->SetParameter1(values[4]);
                expected.push_back("sacad" + LA + values[0]);
                expected.push_back("satfe" + LAT + values[1]);
                expected.push_back("satfu" + LAT + values[2]);
                expected.push_back("satp0" + LAT + values[3]);
                expected.push_back("satp1" + LAT + values[4]);
            }
        }
        // As WriteActionLists writes each list of the unit.
        TiXmlElement* element = new TiXmlElement("actionlist");
        list->WriteXml(element);
        actions->LinkEndChild(element);
        lists.push_back(std::move(list));
    }

    std::vector<std::string> lines;
    if (!CBackup::PrintLines("1.05", settings, actions, lines))
    {
        __builtin_trap();  // the writer could not print what a unit holds
    }
    std::string text;
    for (const std::string& line : lines)
    {
        text += line + "\n";
    }
    const std::string path = CBackup::FilePath().string();
    fuzz::WriteFile(path, text);
    CBackupFile::CRead read;
    if (!CBackupFile::Read(path, read))
    {
        std::fprintf(stderr, "refused: %s\n", read.error.c_str());
        __builtin_trap();  // the restore refused what the program wrote
    }
    if (read.commands != expected)
    {
        for (std::size_t i = 0; i < read.commands.size() && i < expected.size(); ++i)
        {
            if (read.commands[i] != expected[i])
            {
                std::fprintf(stderr, "command %zu differs\n", i);
                break;
            }
        }
        __builtin_trap();  // a value did not come back as the unit held it
    }
    return 0;
}
