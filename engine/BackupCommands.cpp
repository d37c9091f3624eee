// The restore's commands and the summary of a checked backup file.
#include "engine/BackupCommands.h"

#include "engine/Action.h"
#include "engine/ActionList.h"
#include "engine/BackupCheck.h"
#include "engine/BackupFormat.h"
#include "engine/LabelItem.h"
#include "engine/ReplyText.h"
#include "engine/Task.h"
#include "engine/UnitImage.h"

#include <tinyxml.h>

#include <algorithm>
#include <strings.h>

namespace
{
using Format = CBackupFormat;

std::string Number(unsigned value)
{
    return std::to_string(value);
}

// A command of numbers and a text, whole: the restore's work cuts it to what a command carries.
std::string Formatted(const std::string& head, const std::string& text)
{
    return head + text;
}

// "%u %u" of L and A, with the word in front and a blank after.
std::string Head(const char* word, unsigned list, unsigned action)
{
    // For example, Head("sacla", 2, 0) gives "sacla2 0 ".
    return word + Number(list) + " " + Number(action) + " ";
}

std::string Head(const char* word, unsigned list, unsigned action, unsigned task)
{
    return word + Number(list) + " " + Number(action) + " " + Number(task) + " ";
}
}

bool CBackupCommands::GetCommands(const TiXmlDocument& document, std::vector<std::string>& commands, std::string* error,
                                  CBackupSummary* summary)
{
    // The vector is cleared at the start, so every false return hands back an empty vector.
    commands.clear();
    // A file that fails the check sends nothing; CheckDocument has already put its cause in error.
    const TiXmlElement* root = CBackupCheck::CheckDocument(document, error);
    if (root == nullptr)
    {
        return false;
    }
    // This command always comes first, ahead of the settings and the lists.
    commands.push_back("samcl");
    unsigned lists = 0;
    CItemCount count;
    const TiXmlElement* settings = root->FirstChildElement(Format::kSettings);
    RestoreSettings(settings, commands);
    // Lists are numbered from 0, so the returned index equals the number of "actionlist" elements.
    lists = RestoreActionLists(root->FirstChildElement(Format::kActions), commands, 0, &count);
    // A restore that the unit could not hold, or whose lists could not be read back, would
    // leave it with part of them: nothing is sent.
    std::string beyond;
    // The limits look at the counts after all commands are built. For example, 3 lists of 2
    // actions with 4 tasks each give items 3 + 6 + 24 = 33 and largest 4.
    if (lists > Format::kMaxCount || count.largest > Format::kMaxCount)
    {
        beyond = "the backup holds more than " + std::to_string(Format::kMaxCount)
                 + " lists, actions of a list or tasks of an action";
    }
    else if (count.items > Format::kMaxItems)
    {
        beyond = "the backup holds " + std::to_string(count.items) + " lists, actions and tasks, more than "
                 + std::to_string(Format::kMaxItems);
    }
    if (!beyond.empty())
    {
        // The commands built so far are dropped, so the caller never receives a partial restore.
        commands.clear();
        if (error != nullptr)
        {
            *error = beyond;
        }
        return false;
    }
    if (summary != nullptr)
    {
        summary->hasSettings = settings != nullptr;
        // Only the first "label" and "ip" under the settings are read, and a missing one leaves an
        // empty text.
        const TiXmlElement* label = settings != nullptr ? settings->FirstChildElement(Format::kLabel) : nullptr;
        const TiXmlElement* ip = settings != nullptr ? settings->FirstChildElement(Format::kIp) : nullptr;
        summary->label = label != nullptr ? Format::ElementText(label) : std::string();
        summary->ip = ip != nullptr ? Format::ElementText(ip) : std::string();
        summary->lists = lists;
        summary->actions = count.actions;
        summary->tasks = count.tasks;
        // The uncarried description comes from replaying the finished command list, not from the
        // XML.
        summary->uncarried = CUnitImage::FromCommands(commands).DescribeUncarried();
    }
    return true;
}

void CBackupCommands::RestoreSettings(const TiXmlElement* settings, std::vector<std::string>& commands)
{
    if (settings == nullptr)
    {
        return;
    }
    // Commands follow the file's child order. Settings other than label, duplicate and memories
    // send no command.
    for (const TiXmlElement* child = settings->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        const std::string text = Format::ElementText(child);
        if (child->ValueStr() == Format::kLabel)
        {
            commands.push_back("slabl" + text);
        }
        else if (child->ValueStr() == Format::kDuplicate)
        {
            // Any letter case of "true" gives 1; anything else, including an empty text, gives 0.
            commands.push_back(strcasecmp(text.c_str(), "true") == 0 ? "ssedu1" : "ssedu0");
        }
        else if (child->ValueStr() == Format::kMemories)
        {
            std::uint32_t memories = 0;
            // A memories text that ReadUnsigned refuses sends no command.
            if (ReadUnsigned(text, memories))
            {
                commands.push_back("sseme" + Number(memories));
            }
        }
    }
}

unsigned CBackupCommands::RestoreActionLists(const TiXmlElement* actions, std::vector<std::string>& commands,
                                     unsigned firstList, CItemCount* count)
{
    CItemCount ignored;
    // Counting into a local keeps the loop free of null checks when the caller passes no count.
    CItemCount& counted = count != nullptr ? *count : ignored;
    if (actions == nullptr)
    {
        // Without an "actions" element, firstList comes back unchanged, so a caller's numbering
        // simply continues.
        return firstList;
    }
    unsigned listIndex = firstList;
    // The loop step advances listIndex, so each list element takes the next number. The result is
    // firstList plus the number of list elements.
    for (const TiXmlElement* element = actions->FirstChildElement(Format::kActionList); element != nullptr;
         element = element->NextSiblingElement(Format::kActionList), ++listIndex)
    {
        // A fresh list for every element: a missing "source" or "enabled" means the defaults,
        // never the values of the list before.
        CActionList list(nullptr);
        list.ReadXml(element);
        const bool touchPanel = list.IsTouchPanel();
        const unsigned l = listIndex;
        // Each list counts itself plus its actions in items; largest tracks the biggest action
        // count of any list.
        counted.items += 1 + list.GetActionCount();
        counted.actions += list.GetActionCount();
        counted.largest = std::max<std::uint32_t>(counted.largest, list.GetActionCount());

        commands.push_back("samad" + list.GetSource());
        // Only a disabled list sends a command; an enabled list relies on the default.
        if (!list.GetEnabled())
        {
            commands.push_back("salen" + Number(l) + " 0");
        }
        for (unsigned a = 0; a < list.GetActionCount(); ++a)
        {
            const CAction* action = list.GetAction(a);
            counted.items += action->GetTaskCount();
            counted.tasks += action->GetTaskCount();
            counted.largest = std::max<std::uint32_t>(counted.largest, action->GetTaskCount());
            commands.push_back("salad" + Number(l));
            commands.push_back(Formatted(Head("sacla", l, a), action->GetLabel()));
            // A touch-panel list sends type and colour in place of trigger type and value. Both
            // kinds send the flank.
            if (!touchPanel)
            {
                commands.push_back(Formatted(Head("sactt", l, a), action->GetTriggerType()));
                commands.push_back(Formatted(Head("sactv", l, a), action->GetTriggerValue()));
                commands.push_back(Formatted(Head("sactf", l, a), action->GetTriggerFlank()));
            }
            else
            {
                commands.push_back(Formatted(Head("sacty", l, a), action->GetType()));
                commands.push_back(Formatted(Head("saccl", l, a), action->GetColour().ToString()));
                // The flank is in the file and the unit holds it: it is restored too.
                commands.push_back(Formatted(Head("sactf", l, a), action->GetTriggerFlank()));
            }
            for (unsigned t = 0; t < action->GetTaskCount(); ++t)
            {
                const CTask* task = action->GetTask(t);
                // The add command names only the list and action. The four task commands that
                // follow name the task by its position t in the file's action.
                commands.push_back(Formatted(Head("sacad", l, a), task->GetType()));
                commands.push_back(Formatted(Head("satfe", l, a, t), task->GetFeature()));
                commands.push_back(Formatted(Head("satfu", l, a, t), task->GetFunction()));
                commands.push_back(Formatted(Head("satp0", l, a, t), task->GetParameter0()));
                commands.push_back(Formatted(Head("satp1", l, a, t), task->GetParameter1()));
            }
        }
    }
    return listIndex;
}

void CBackupCommands::RestoreScenes(const TiXmlElement* scenes, std::vector<std::string>& commands)
{
    if (scenes == nullptr)
    {
        return;
    }
    // Scenes are numbered from 0 in file order. Elements with other names are skipped and do not
    // take a number.
    unsigned sceneIndex = 0;
    for (const TiXmlElement* element = scenes->FirstChildElement(Format::kScene); element != nullptr;
         element = element->NextSiblingElement(Format::kScene), ++sceneIndex)
    {
        // A scene without a label sends an empty one, not the label of the scene before.
        CLabelItem scene(nullptr);
        scene.ReadLabel(element);
        // The scene number and a blank come before the label, for example "sscla0 " followed by
        // the label.
        commands.push_back(Formatted("sscla" + Number(sceneIndex) + " ", scene.GetLabel()));
    }
}
