// A unit's action-list download: the "ga" query cascade and the replies that fill its lists,
// actions, tasks and scene slots.
#include "engine/Vind.h"
#include "engine/ReplyText.h"

#include "engine/Action.h"
#include "engine/ActionList.h"
#include "engine/LabelItem.h"
#include "engine/Task.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Lock.h"
#include "shared/foundation/Util.h"
#include "shared/values/Colour8.h"


#include <iterator>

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

std::string CVind::CDownloadQuery::ToText() const
{
    switch (indexes)
    {
    case 1:
        return word + std::to_string(list);
    case 2:
        return word + Indexes(list, static_cast<std::uint32_t>(action));
    case 3:
        return word + Indexes(list, action, task);
    default:
        return word;
    }
}

bool CVind::IsDownloadRunning() const
{
    CLock lock(mLock);
    return !mDownloadBacklog.empty() || !mDownloadAwaited.empty();
}

std::uint32_t CVind::CountDownloadItems() const
{
    std::uint32_t items = static_cast<std::uint32_t>(mActionLists.size());
    for (const std::unique_ptr<CActionList>& list : mActionLists)
    {
        items += list->GetActionCount();
        for (unsigned a = 0; a < list->GetActionCount(); ++a)
        {
            items += list->GetAction(a)->GetTaskCount();
        }
    }
    return items;
}

bool CVind::CheckDownloadCount(const char* what, std::uint32_t count, std::uint32_t grows)
{
    if (count > kMaxDownloadCount)
    {
        Complain(mRefusedCounts, std::to_string(count) + " " + what + ", more than "
                 + std::to_string(kMaxDownloadCount) + " are not read");
        return false;
    }
    const std::uint32_t items = CountDownloadItems();
    if (grows > 0 && items + grows > kMaxDownloadItems)
    {
        Complain(mRefusedCounts, std::to_string(count) + " " + what + ", which would make "
                 + std::to_string(items + grows) + " lists, actions and tasks, more than "
                 + std::to_string(kMaxDownloadItems));
        return false;
    }
    return true;
}

bool CVind::TakeDownloadAnswer(const std::string& key)
{
    // Outside service mode no cascade runs: nothing is awaited.
    auto awaited = mDownloadAwaited.find(key);
    if (!gSuperuser || awaited == mDownloadAwaited.end())
    {
        Complain(mUnasked, "\"" + key + "\"");
        return false;
    }
    mDownloadAwaited.erase(awaited);
    return true;
}

void CVind::PumpDownload(std::int64_t nowMs)
{
    for (auto it = mDownloadAwaited.begin(); it != mDownloadAwaited.end();)
    {
        // A query sent that long ago lost itself or its answer; its value waits for the next cascade.
        // A source that stepped back counts as that long, too.
        const bool expired = it->second >= 0 && (nowMs < it->second || nowMs - it->second > kDownloadAnswerMs);
        it = expired ? mDownloadAwaited.erase(it) : std::next(it);
    }
    while (mDownloadAwaited.size() < kDownloadWindow && !mDownloadBacklog.empty())
    {
        const std::string text = mDownloadBacklog.front().ToText();
        mDownloadBacklog.pop_front();
        if (mDownloadAwaited.count(text) != 0 || !AppendCommand(CByteBuffer(text), COMMAND_DOWNLOAD))
        {
            continue;
        }
        mDownloadAwaited[text] = -1;
    }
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
        CLock lock(mLock);
        // Never asked for: taken only while the cascade runs, in service mode.
        if (!gSuperuser || (mDownloadBacklog.empty() && mDownloadAwaited.empty()))
        {
            Complain(mUnasked, "\"gscla\"");
        }
        else if (ReadUnsigned(value, slot))
        {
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
    bool changed = false;
    {
        CLock lock(mLock);
        if (!TakeDownloadAnswer("gamco") || !ReadUnsigned(value, count)
            || !CheckDownloadCount("action lists", count,
                   count > mActionLists.size() ? count - static_cast<std::uint32_t>(mActionLists.size()) : 0))
        {
            return;
        }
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
            const int index = static_cast<int>(list);
            mDownloadBacklog.push_back(CDownloadQuery{"galso", index, 0, 0, 1});
            mDownloadBacklog.push_back(CDownloadQuery{"galen", index, 0, 0, 1});
            mDownloadBacklog.push_back(CDownloadQuery{"galco", index, 0, 0, 1});
        }
        PumpDownload(Now());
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
    if (!TakeDownloadAnswer(word + std::to_string(index)))
    {
        return;
    }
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
        if (text.empty() || !ReadUnsigned(text, count)
            || !CheckDownloadCount("actions", count, count > list->GetActionCount() ? count - list->GetActionCount() : 0))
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
            const int a = static_cast<int>(action);
            for (const char* query : {"gacla", "gacco", "gactf", touchPanel ? "gacty" : "gactt", touchPanel ? "gaccl" : "gactv"})
            {
                mDownloadBacklog.push_back(CDownloadQuery{query, position, a, 0, 2});
            }
        }
        PumpDownload(Now());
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
    if (!TakeDownloadAnswer(word + Indexes(static_cast<int>(listIndex), actionIndex)))
    {
        return;
    }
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
        if (text.empty() || !ReadUnsigned(text, count)
            || !CheckDownloadCount("tasks", count, count > action->GetTaskCount() ? count - action->GetTaskCount() : 0))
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
            for (const char* query : {"gatty", "gatfe", "gatfu", "gatp0", "gatp1"})
            {
                mDownloadBacklog.push_back(CDownloadQuery{query, listPosition, actionPosition, task, 3});
            }
        }
        PumpDownload(Now());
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
    if (!TakeDownloadAnswer(word + Indexes(static_cast<int>(listIndex), static_cast<int>(actionIndex), taskIndex)))
    {
        return;
    }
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
