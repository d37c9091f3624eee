// A unit's action-list download: the "ga" query cascade and the replies that fill its lists,
// actions, tasks and scene slots.
#include "engine/Vind.h"
#include "engine/ReplyText.h"

#include "engine/Action.h"
#include "engine/ActionList.h"
#include "engine/LabelItem.h"
#include "engine/RestoreWork.h"
#include "engine/Task.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Lock.h"
#include "shared/foundation/Util.h"
#include "shared/values/Colour8.h"


#include <iterator>

namespace
{
// Builds the index suffix of an action query key, so a reply's parsed indexes give back the key
// that was asked: Indexes(2, 5) is "2 5", and "gacla" plus it is "gacla2 5".
std::string Indexes(int list, std::uint32_t action)
{
    return std::to_string(list) + " " + std::to_string(action);
}

// The three-index form for task keys: Indexes(1, 0, 3) is "1 0 3", giving keys such as "gatty1 0
// 3".
std::string Indexes(int list, int action, std::uint32_t task)
{
    return std::to_string(list) + " " + std::to_string(action) + " " + std::to_string(task);
}
}

bool CVind::IsDownloadRunning() const
{
    CLock lock(mLock);
    return mRead.IsRunning();
}

// Counts every list, action and task now held: 2 lists holding 3 and 1 actions, whose tasks number
// 2, 0, 1 and 4, give 2 + 4 + 7 = 13. It takes no lock; the callers in this file call it while
// holding mLock.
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

// Two limits apply: the count itself against kMaxDownloadCount, then the held items plus the
// growth against kMaxDownloadItems. grows is only the increase, so a count that shrinks or stays
// the same (grows 0) skips the total check. With 13 items held and a count adding 5, 18 is
// compared with the limit. On refusal the read is refused and the caller leaves its items
// unchanged.
bool CVind::CheckDownloadCount(const char* what, std::uint32_t count, std::uint32_t grows)
{
    if (count > kMaxDownloadCount)
    {
        Complain(mRefusedCounts, std::to_string(count) + " " + what + ", more than "
                 + std::to_string(kMaxDownloadCount) + " are not read");
        mRead.Refuse("the unit holds " + std::to_string(count) + " " + what + ", more than a backup can hold");
        return false;
    }
    const std::uint32_t items = CountDownloadItems();
    if (grows > 0 && items + grows > kMaxDownloadItems)
    {
        Complain(mRefusedCounts, std::to_string(count) + " " + what + ", which would make "
                 + std::to_string(items + grows) + " lists, actions and tasks, more than "
                 + std::to_string(kMaxDownloadItems));
        mRead.Refuse("the unit holds more than " + std::to_string(kMaxDownloadItems)
                     + " lists, actions and tasks, more than a backup can hold");
        return false;
    }
    return true;
}

// An answer counts only when superuser or service mode allows it and mRead.Take matches an open
// query key; otherwise the key is recorded as unasked. roundTripMs stays -1 unless Take sets it,
// and is sampled only in service mode.
bool CVind::TakeDownloadAnswer(const std::string& key)
{
    // Outside service mode only a backup's or a restore's read awaits answers.
    std::int64_t roundTripMs = -1;
    if ((!gSuperuser && !mServiceRead.IsActive()) || !mRead.Take(key, Now(), roundTripMs))
    {
        Complain(mUnasked, "\"" + key + "\"");
        return false;
    }
    if (mServiceRead.IsActive() && roundTripMs >= 0)
    {
        mServiceTimer.Sample(roundTripMs);
    }
    return true;
}

// held is false when the list, action or task the key names is not there; the answer is then not
// taken, so its query stays open.
bool CVind::TakeHeldAnswer(const std::string& key, bool held)
{
    if (!held)
    {
        Complain(mUnasked, "\"" + key + "\"");
        return false;
    }
    return TakeDownloadAnswer(key);
}

// True only when a restore exists, the count reads as a number and the restore takes the key; the
// reply is then spent on the restore and the callers return. False lets the reply go on to the
// download path.
bool CVind::TakeRestoreCount(const std::string& key, const std::string& count)
{
    std::uint32_t number = 0;
    std::int64_t roundTripMs = -1;
    if (!mRestore || !ReadUnsigned(count, number) || !mRestore->TakeCount(key, number, Now(), roundTripMs))
    {
        return false;
    }
    if (roundTripMs >= 0)
    {
        mServiceTimer.Sample(roundTripMs);
    }
    DriveService(Now());
    return true;
}

// A true result makes the callers return after the answer was taken, leaving the held items
// unchanged.
bool CVind::NoteRecheckedCount(std::uint32_t count, std::size_t held)
{
    return mServiceRead.NoteCount(count, held);
}

// The pause needs all three: service mode, a restore and a silent unit. The answer wait grows with
// the tries in service mode and is kDownloadAnswerMs otherwise; each query is sent as a download
// command.
void CVind::PumpDownload(std::int64_t nowMs)
{
    // A periodic download forgets what is late (the next one asks again); a whole read asks
    // again, unless a restore waits for a silent unit.
    const bool paused = mServiceRead.IsActive() && mRestore && IsUnitSilent(nowMs);
    mRead.Pump(
        nowMs,
        [this](unsigned tries) { return mServiceRead.IsActive() ? ServiceAnswerMs(tries) : kDownloadAnswerMs; },
        paused, [this](const std::string& query) { return AppendCommand(CByteBuffer(query), COMMAND_DOWNLOAD); });
}

// False only for a word that is not a download reply, so the caller can try other parsers.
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
        if ((!gSuperuser && !mServiceRead.IsActive()) || !mRead.IsRunning())
        {
            Complain(mUnasked, "\"gscla\"");
        }
        else if (ReadUnsigned(value, slot))
        {
            // A slot beyond the held scenes changes nothing.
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

// Example: with 3 lists held and a count of 5, grows is 2, two lists are appended and 15 queries
// (galso, galen, galco for lists 0 to 4) are added; a count of 2 drops list 2 and adds 6 queries.
void CVind::ReadActionListCount(const std::string& value)
{
    std::uint32_t count = 0;
    bool changed = false;
    {
        CLock lock(mLock);
        if (TakeRestoreCount("gamco", value))
        {
            return;
        }
        // A count that does not read answers nothing: the query stays open and is asked again.
        if (!ReadUnsigned(value, count) || !TakeDownloadAnswer("gamco") || NoteRecheckedCount(count, mActionLists.size())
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
        // Every list is asked again, so counts parked for an earlier source answer no longer
        // apply.
        mListsAwaitingSource.clear();
        for (std::uint32_t list = 0; list < count; ++list)
        {
            const std::string index = std::to_string(list);
            mRead.Add("galso" + index);
            mRead.Add("galen" + index);
            mRead.Add("galco" + index);
        }
        // Pumped under the lock so the new queries go out at once.
        PumpDownload(Now());
    }
    // Notified after the lock's scope has ended.
    if (changed)
    {
        Notify(NOTIFY_ACTION_LISTS);
    }
}

void CVind::ReadListReply(const std::string& word, const std::string& value)
{
    std::uint32_t index = 0;
    // A reply whose list index does not read is dropped without a complaint.
    if (!ReadUnsigned(value, index))
    {
        return;
    }
    const std::string text = Util::GetTextAfterSpace(value);
    CLock lock(mLock);
    // Only the count can belong to a restore; the source and enabled replies always go to the
    // download.
    if (word == "galco" && TakeRestoreCount(word + std::to_string(index), text))
    {
        return;
    }
    // An answer that does not read, or whose list the unit object does not hold, is no answer:
    // the query stays open and is asked again.
    std::uint32_t count = 0;
    CActionList* list = index < mActionLists.size() ? mActionLists[index].get() : nullptr;
    // The checks run in order: an unreadable count or an empty enabled text returns before the
    // answer is taken; a missing list returns through TakeHeldAnswer; a rechecked count returns
    // after it. list is not null past this point.
    if ((word == "galco" && (text.empty() || !ReadUnsigned(text, count))) || (word == "galen" && text.empty())
        || !TakeHeldAnswer(word + std::to_string(index), list != nullptr)
        || (word == "galco" && NoteRecheckedCount(count, list->GetActionCount())))
    {
        return;
    }
    if (word == "galso")
    {
        list->SetSource(text);
        // The source says which fields the list's actions have: a count that came first is
        // read now.
        auto waiting = mListsAwaitingSource.find(static_cast<int>(index));
        if (waiting != mListsAwaitingSource.end())
        {
            const std::uint32_t count = waiting->second;
            mListsAwaitingSource.erase(waiting);
            QueueActionQueries(*list, count);
        }
    }
    else if (word == "galen")
    {
        // text is not empty here, since an empty enabled reply returned above; a first character
        // '1' enables the list and any other disables it.
        list->SetEnabled(text[0] == '1');
    }
    else
    {
        // The count was read above, before the answer was taken.
        if (!CheckDownloadCount("actions", count, count > list->GetActionCount() ? count - list->GetActionCount() : 0))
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
        // A whole read waits for the list's source; a periodic download takes the form it has.
        if (mServiceRead.IsActive() && mRead.IsAwaited("galso" + std::to_string(index)))
        {
            mListsAwaitingSource[static_cast<int>(index)] = count;
            return;
        }
        QueueActionQueries(*list, count);
    }
}

// Five queries per action; a touch panel list asks for type and colour, other lists for trigger
// type and value. Example: list 2 with a count of 2 adds 10 keys, "gacla2 0" through "gactv2 1".
// The key takes the list's own index, not a reply's.
void CVind::QueueActionQueries(const CActionList& list, std::uint32_t count)
{
    const std::string position = std::to_string(list.GetIndex());
    const bool touchPanel = list.IsTouchPanel();
    for (std::uint32_t action = 0; action < count; ++action)
    {
        const std::string indexes = position + " " + std::to_string(action);
        for (const char* query : {"gacla", "gacco", "gactf", touchPanel ? "gacty" : "gactt", touchPanel ? "gaccl" : "gactv"})
        {
            mRead.Add(query + indexes);
        }
    }
    PumpDownload(Now());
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
    // An action count reply with nothing after the list index is dropped before any answer is
    // taken.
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
    // Only the task count can belong to a restore.
    if (word == "gacco" && TakeRestoreCount(word + Indexes(static_cast<int>(listIndex), actionIndex), text))
    {
        return;
    }
    std::uint32_t count = 0;
    CActionList* list = listIndex < mActionLists.size() ? mActionLists[listIndex].get() : nullptr;
    // action stays null when the list is missing, and TakeHeldAnswer then leaves the query open.
    CAction* action = list != nullptr ? list->GetAction(actionIndex) : nullptr;
    if ((word == "gacco" && (text.empty() || !ReadUnsigned(text, count)))
        || !TakeHeldAnswer(word + Indexes(static_cast<int>(listIndex), actionIndex), action != nullptr)
        || (word == "gacco" && NoteRecheckedCount(count, action->GetTaskCount())))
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
        // The colour text is read into a CColour8 before it is stored.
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
        // The count was read above, before the answer was taken.
        if (!CheckDownloadCount("tasks", count, count > action->GetTaskCount() ? count - action->GetTaskCount() : 0))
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
        // Example: a count of 2 for list 0, action 1 adds 10 keys, "gatty0 1 0" through "gatp10 1
        // 1".
        const int listPosition = list->GetIndex();
        const int actionPosition = action->GetIndex();
        for (std::uint32_t task = 0; task < count; ++task)
        {
            for (const char* query : {"gatty", "gatfe", "gatfu", "gatp0", "gatp1"})
            {
                mRead.Add(query + Indexes(listPosition, actionPosition, task));
            }
        }
        PumpDownload(Now());
    }
}

// Task replies have no restore path: each one is taken, or left open when the task is not held.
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
    // An empty task index is refused before it is read, so the reply is dropped without a
    // complaint.
    if (afterAction.empty() || !ReadUnsigned(afterAction, taskIndex))
    {
        return;
    }
    const std::string text = Util::GetTextAfterSpace(afterAction);
    CLock lock(mLock);
    CActionList* list = listIndex < mActionLists.size() ? mActionLists[listIndex].get() : nullptr;
    CAction* action = list != nullptr ? list->GetAction(actionIndex) : nullptr;
    CTask* task = action != nullptr ? action->GetTask(taskIndex) : nullptr;
    // The key is rebuilt from the parsed indexes and must match the key queued for this task.
    if (!TakeHeldAnswer(word + Indexes(static_cast<int>(listIndex), static_cast<int>(actionIndex), taskIndex),
                        task != nullptr))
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
