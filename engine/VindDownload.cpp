// A unit's action-list download: the "ga" query cascade and the replies that fill its lists,
// actions, tasks and scene slots.
#include "engine/Vind.h"
#include "engine/ReplyText.h"

#include "engine/Action.h"
#include "engine/ActionList.h"
#include "engine/LabelItem.h"
#include "engine/Task.h"
#include "shared/foundation/Lock.h"
#include "shared/foundation/Util.h"
#include "shared/values/Colour8.h"


namespace
{
std::string Indexes(int list, std::uint32_t action)
{
    return std::to_string(list) + " " + std::to_string(action);
}

std::string Indexes(int list, int action, std::uint32_t task)
{
    return std::to_string(list) + " " + std::to_string(action) + " " + std::to_string(task);
}
}

bool CVind::IsDownloadQueued() const
{
    CLock lock(mLock);
    for (const CByteBuffer& command : mCommands)
    {
        if (command.GetSize() >= 2 && command.GetData()[0] == 'g' && command.GetData()[1] == 'a')
        {
            return true;
        }
    }
    return false;
}

bool CVind::CheckDownloadCount(const char* what, std::uint32_t count)
{
    if (count <= kMaxDownloadCount)
    {
        return true;
    }
    const std::string refused = std::to_string(count) + " " + what;
    if (refused == mRefusedCount)
    {
        return false;
    }
    mRefusedCount = refused;
    Log("Unit " + mAddress.ToStringWithPort() + " reports " + refused + "; more than "
        + std::to_string(kMaxDownloadCount) + " are not read, the reply is ignored");
    return false;
}

bool CVind::ParseDownloadReply(const std::string& word, const std::string& value)
{
    if (word == "gamco")
    {
        ReadActionListCount(value);
    }
    else if (word == "galso" || word == "galen" || word == "galco")
    {
        ReadListReply(word, value);
    }
    else if (word == "gacla" || word == "gacty" || word == "gaccl" || word == "gactt" || word == "gactv"
             || word == "gactf" || word == "gacco")
    {
        ReadActionReply(word, value);
    }
    else if (word == "gatty" || word == "gatfe" || word == "gatfu" || word == "gatp0" || word == "gatp1")
    {
        ReadTaskReply(word, value);
    }
    else if (word == "gscla")
    {
        std::uint32_t slot = 0;
        if (ReadUnsigned(value, slot))
        {
            CLock lock(mLock);
            if (slot < mScenes.size())
            {
                mScenes[slot]->SetLabel(Util::GetTextAfterSpace(value));
            }
        }
    }
    else
    {
        return false;
    }
    return true;
}

void CVind::ReadActionListCount(const std::string& value)
{
    std::uint32_t count = 0;
    if (!ReadUnsigned(value, count) || !CheckDownloadCount("action lists", count))
    {
        return;
    }
    bool changed = false;
    {
        CLock lock(mLock);
        // Surplus lists go from the end, like surplus actions and tasks.
        while (mActionLists.size() > count)
        {
            mActionLists.pop_back();
            changed = true;
        }
        while (mActionLists.size() < count)
        {
            mActionLists.push_back(std::make_unique<CActionList>(this));
            changed = true;
        }
        for (std::uint32_t list = 0; list < count; ++list)
        {
            const std::string index = std::to_string(list);
            AppendCommand(CByteBuffer("galso" + index));
            AppendCommand(CByteBuffer("galen" + index));
            AppendCommand(CByteBuffer("galco" + index));
        }
    }
    if (changed)
    {
        Notify(NOTIFY_ACTION_LISTS);
    }
}

void CVind::ReadListReply(const std::string& word, const std::string& value)
{
    std::uint32_t index = 0;
    if (!ReadUnsigned(value, index))
    {
        return;
    }
    const std::string text = Util::GetTextAfterSpace(value);
    CLock lock(mLock);
    CActionList* list = index < mActionLists.size() ? mActionLists[index].get() : nullptr;
    if (list == nullptr)
    {
        return;
    }
    if (word == "galso")
    {
        list->SetSource(text);
    }
    else if (word == "galen")
    {
        if (!text.empty())
        {
            list->SetEnabled(text[0] == '1');
        }
    }
    else
    {
        std::uint32_t count = 0;
        if (text.empty() || !ReadUnsigned(text, count) || !CheckDownloadCount("actions", count))
        {
            return;
        }
        while (list->GetActionCount() > count)
        {
            list->RemoveAction(list->GetActionCount() - 1);
        }
        while (list->GetActionCount() < count)
        {
            list->AddAction();
        }
        const int position = list->GetIndex();
        const bool touchPanel = list->IsTouchPanel();
        for (std::uint32_t action = 0; action < count; ++action)
        {
            const std::string indexes = Indexes(position, action);
            AppendCommand(CByteBuffer("gacla" + indexes));
            AppendCommand(CByteBuffer("gacco" + indexes));
            AppendCommand(CByteBuffer("gactf" + indexes));
            AppendCommand(CByteBuffer((touchPanel ? "gacty" : "gactt") + indexes));
            AppendCommand(CByteBuffer((touchPanel ? "gaccl" : "gactv") + indexes));
        }
    }
}

void CVind::ReadActionReply(const std::string& word, const std::string& value)
{
    std::uint32_t listIndex = 0;
    std::uint32_t actionIndex = 0;
    if (!ReadUnsigned(value, listIndex))
    {
        return;
    }
    const std::string afterList = Util::GetTextAfterSpace(value);
    if (word == "gacco" && afterList.empty())
    {
        return;
    }
    if (!ReadUnsigned(afterList, actionIndex))
    {
        return;
    }
    const std::string text = Util::GetTextAfterSpace(afterList);
    CLock lock(mLock);
    CActionList* list = listIndex < mActionLists.size() ? mActionLists[listIndex].get() : nullptr;
    CAction* action = list != nullptr ? list->GetAction(actionIndex) : nullptr;
    if (action == nullptr)
    {
        return;
    }
    if (word == "gacla")
    {
        action->SetLabel(text);
    }
    else if (word == "gacty")
    {
        action->SetType(text);
    }
    else if (word == "gaccl")
    {
        CColour8 colour;
        colour.Parse(text);
        action->SetColour(colour);
    }
    else if (word == "gactt")
    {
        action->SetTriggerType(text);
    }
    else if (word == "gactv")
    {
        action->SetTriggerValue(text);
    }
    else if (word == "gactf")
    {
        action->SetTriggerFlank(text);
    }
    else
    {
        std::uint32_t count = 0;
        if (text.empty() || !ReadUnsigned(text, count) || !CheckDownloadCount("tasks", count))
        {
            return;
        }
        while (action->GetTaskCount() > count)
        {
            action->RemoveTask(action->GetTaskCount() - 1);
        }
        while (action->GetTaskCount() < count)
        {
            action->AddTask();
        }
        const int listPosition = list->GetIndex();
        const int actionPosition = action->GetIndex();
        for (std::uint32_t task = 0; task < count; ++task)
        {
            const std::string indexes = Indexes(listPosition, actionPosition, task);
            for (const char* query : {"gatty", "gatfe", "gatfu", "gatp0", "gatp1"})
            {
                AppendCommand(CByteBuffer(query + indexes));
            }
        }
    }
}

void CVind::ReadTaskReply(const std::string& word, const std::string& value)
{
    std::uint32_t listIndex = 0;
    std::uint32_t actionIndex = 0;
    std::uint32_t taskIndex = 0;
    if (!ReadUnsigned(value, listIndex))
    {
        return;
    }
    const std::string afterList = Util::GetTextAfterSpace(value);
    if (!ReadUnsigned(afterList, actionIndex))
    {
        return;
    }
    const std::string afterAction = Util::GetTextAfterSpace(afterList);
    if (afterAction.empty() || !ReadUnsigned(afterAction, taskIndex))
    {
        return;
    }
    const std::string text = Util::GetTextAfterSpace(afterAction);
    CLock lock(mLock);
    CActionList* list = listIndex < mActionLists.size() ? mActionLists[listIndex].get() : nullptr;
    CAction* action = list != nullptr ? list->GetAction(actionIndex) : nullptr;
    CTask* task = action != nullptr ? action->GetTask(taskIndex) : nullptr;
    if (task == nullptr)
    {
        return;
    }
    if (word == "gatty")
    {
        task->SetType(text);
    }
    else if (word == "gatfe")
    {
        task->SetFeature(text);
    }
    else if (word == "gatfu")
    {
        task->SetFunction(text);
    }
    else if (word == "gatp0")
    {
        task->SetParameter0(text);
    }
    else
    {
        task->SetParameter1(text);
    }
}
