// Action lists of a fake unit for backup and restore tests, and the commands a true restore of
// them sends.
#pragma once

#include <cctype>
#include <string>
#include <vector>

#include "tools/fakeunit/FakeUnitState.h"

// Gives the unit `lists` lists of `actions` actions of `tasks` tasks each; every second list is a
// touch-panel list, every third one disabled.
inline void FillLists(CFakeUnitState& unit, unsigned lists, unsigned actions, unsigned tasks)
{
    unit.actionLists.clear();
    for (unsigned l = 0; l < lists; ++l)
    {
        CFakeActionList list;
        list.source = l % 2 == 0 ? "Kestrivanol" : "Show " + std::to_string(l);
        list.enabled = l % 3 != 1;
        for (unsigned a = 0; a < actions; ++a)
        {
            const std::string at = std::to_string(l) + "." + std::to_string(a);
            CFakeAction action;
            action.label = "Action " + at;
            action.type = std::to_string(a % 3);
            action.colour = a % 2 == 0 ? "0xFF8000" : "0x00FF00";
            action.triggerType = "1";
            action.triggerValue = std::to_string(10 + a);
            action.triggerFlank = a % 2 == 0 ? "0" : "1";
            for (unsigned t = 0; t < tasks; ++t)
            {
                // Numbers, as a unit gives them, each field its own so that a mix-up shows.
                const unsigned long n = ((l * 1024UL + a) * 1024UL + t) * 5UL;
                action.tasks.push_back(CFakeTask{std::to_string(n), std::to_string(n + 1), std::to_string(n + 2),
                                                 std::to_string(n + 3), std::to_string(n + 4)});
            }
            list.actions.push_back(action);
        }
        unit.actionLists.push_back(list);
    }
}

// The list source that makes a touch-panel list, in any letter case.
inline bool IsTouchPanelSource(const std::string& source)
{
    const std::string name = "KESTRIVANOL";
    if (source.size() != name.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        if (std::toupper(static_cast<unsigned char>(source[i])) != name[i])
        {
            return false;
        }
    }
    return true;
}

// The commands that a restore of a true backup of the unit sends, in their order.
inline std::vector<std::string> RestoreCommandsOf(const CFakeUnitState& unit)
{
    std::vector<std::string> commands = {"samcl", "slabl" + unit.label, "sseme" + std::to_string(unit.memories),
                                         unit.duplicate ? "ssedu1" : "ssedu0"};
    for (std::size_t l = 0; l < unit.actionLists.size(); ++l)
    {
        const CFakeActionList& list = unit.actionLists[l];
        const std::string L = std::to_string(l);
        commands.push_back("samad" + list.source);
        if (!list.enabled)
        {
            commands.push_back("salen" + L + " 0");
        }
        for (std::size_t a = 0; a < list.actions.size(); ++a)
        {
            const CFakeAction& action = list.actions[a];
            const std::string LA = L + " " + std::to_string(a) + " ";
            commands.push_back("salad" + L);
            commands.push_back("sacla" + LA + action.label);
            if (IsTouchPanelSource(list.source))
            {
                commands.push_back("sacty" + LA + action.type);
                commands.push_back("saccl" + LA + action.colour);
                commands.push_back("sactf" + LA + action.triggerFlank);
            }
            else
            {
                commands.push_back("sactt" + LA + action.triggerType);
                commands.push_back("sactv" + LA + action.triggerValue);
                commands.push_back("sactf" + LA + action.triggerFlank);
            }
            for (std::size_t t = 0; t < action.tasks.size(); ++t)
            {
                const CFakeTask& task = action.tasks[t];
                const std::string LAT = LA + std::to_string(t) + " ";
                commands.push_back("sacad" + LA + task.type);
                commands.push_back("satfe" + LAT + task.feature);
                commands.push_back("satfu" + LAT + task.function);
                commands.push_back("satp0" + LAT + task.parameter0);
                commands.push_back("satp1" + LAT + task.parameter1);
            }
        }
    }
    return commands;
}
