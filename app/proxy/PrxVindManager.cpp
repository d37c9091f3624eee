// The front end's mirror of the engine's unit list: one unit mirror per unit, in the engine's order.
#include "app/proxy/PrxVindManager.h"

#include <algorithm>
#include <map>

#include "app/proxy/ObservedSet.h"
#include "app/proxy/Proxy.h"
#include "app/proxy/PrxVind.h"
#include "shared/foundation/Observer.h"
#include "shared/foundation/names/MessageId.h"
#include "shared/foundation/names/ModuleId.h"
#include "shared/foundation/names/Notify.h"
#include "shared/values/Macro.h"
#include "shared/values/Message.h"

CPrxVindManager::CPrxVindManager(CProxy* proxy)
    : mProxy(proxy),
      mFrame(1)
{
}

CPrxVindManager::~CPrxVindManager()
{
    // Observers hear the release while every mirror still exists, so they can stop observing the
    // mirrors before the deletes below.
    Notify(NOTIFY_RELEASE);
    while (!mList.empty())
    {
        CPrxVind* mirror = mList.back();
        // The pointer leaves the list before it is deleted, so whatever the mirror's destructor
        // triggers finds the list without it.
        mList.erase(std::remove(mList.begin(), mList.end(), mirror), mList.end());
        delete mirror;
    }
}

CPrxVind* CPrxVindManager::GetPrxVind(std::uint32_t index) const
{
    // Any index at or past the count, such as a stale one in a message, gives null instead of
    // reading outside the vector.
    return index < mList.size() ? mList[index] : nullptr;
}

std::uint32_t CPrxVindManager::GetCount() const
{
    return static_cast<std::uint32_t>(mList.size());
}

int CPrxVindManager::IndexOf(const CPrxVind* mirror) const
{
    const auto found = std::find(mList.begin(), mList.end(), mirror);
    return found == mList.end() ? -1 : static_cast<int>(found - mList.begin());
}

void CPrxVindManager::Send(const CMacro& macro)
{
    if (mProxy)
    {
        mProxy->Send(macro);
    }
}

CPrxVind* CPrxVindManager::FindByIdentity(std::int32_t identity) const
{
    for (CPrxVind* mirror : mList)
    {
        // Mirrors without an identity are skipped, so searching for 0 or a negative identity
        // always gives null.
        if (mirror->HasIdentity() && mirror->GetIdentity() == identity)
        {
            return mirror;
        }
    }
    return nullptr;
}

void CPrxVindManager::ReceiveBackupSummary(CPrxVind& unit, const std::string& summary)
{
    if (mProxy)
    {
        mProxy->ReceiveBackupSummary(unit, summary);
    }
}

void CPrxVindManager::Receive(const CMessage& message)
{
    // An answer about the backup file comes once the file was read: its unit may stand at another
    // position by then, and its identity finds it.
    if (message.GetModule() == TModuleId::Vind && message.GetId() == TMessageId::ccExamineBackup
        && message.GetIndex2() > 0)
    {
        // An answer whose identity no listed mirror holds is dropped here, not handed to whatever
        // mirror now stands at its first index.
        if (CPrxVind* mirror = FindByIdentity(message.GetIndex2()))
        {
            mirror->Receive(message);
        }
        return;
    }
    RouteModulePair(*this, message, TModuleId::VindManager, TModuleId::Vind, &CPrxVindManager::GetPrxVind);
}

void CPrxVindManager::ReceiveList(const CMessage& message)
{
    switch (message.GetId())
    {
    case TMessageId::Notify:
    {
        const std::uint32_t code = message.GetArgument1().GetUnsigned();
        CMacro macro;
        // Only notifications other than NOTIFY_MODIFIED and NOTIFY_RELEASE re-read the list; for
        // those two an empty macro goes out.
        if (code != NOTIFY_MODIFIED && code != NOTIFY_RELEASE)
        {
            macro.Add(CMessage(TModuleId::VindManager, TMessageId::GetCount));
        }
        Send(macro);
        break;
    }
    case TMessageId::ccGetIdentity:
    {
        const std::int32_t position = message.GetIndex1();
        // Negative positions and those from kMaxListed up are ignored; position 5 with mListed of
        // size 2 resizes it to 6, positions 2 to 4 holding 0.
        if (position >= 0 && static_cast<std::uint32_t>(position) < kMaxListed)
        {
            if (mListed.size() <= static_cast<std::size_t>(position))
            {
                mListed.resize(static_cast<std::size_t>(position) + 1, 0);
            }
            mListed[static_cast<std::size_t>(position)] = static_cast<std::int32_t>(message.GetArgument1().GetUnsigned());
        }
        break;
    }
    case TMessageId::GetCount:
        ReceiveCount(message.GetArgument1().GetUnsigned());
        break;
    default:
        break;
    }
}

void CPrxVindManager::ReceiveCount(std::uint32_t count)
{
    // Each kept mirror is erased from this map when taken, so if two positions list the same
    // identity the first keeps the mirror and the second gets a new one.
    std::map<std::int32_t, CPrxVind*> byIdentity;
    for (CPrxVind* mirror : mList)
    {
        if (mirror->HasIdentity())
        {
            byIdentity[mirror->GetIdentity()] = mirror;
        }
    }
    // Each listed unit keeps its mirror; a unit without one (or without an identity) gets a new one.
    std::vector<CPrxVind*> next;
    next.reserve(count);
    for (std::uint32_t position = 0; position < count; ++position)
    {
        // A position beyond the identities listed gets 0; a mirror without an identity is never in
        // the map, so it is always replaced by a new one.
        const std::int32_t identity = position < mListed.size() ? mListed[position] : 0;
        const auto kept = identity > 0 ? byIdentity.find(identity) : byIdentity.end();
        if (kept != byIdentity.end())
        {
            next.push_back(kept->second);
            byIdentity.erase(kept);
        }
        else
        {
            next.push_back(new CPrxVind(this, identity));
        }
    }
    // The identities are used once: a later count reply without fresh identity replies sees 0 at
    // every position.
    mListed.clear();
    // Compares the pointers in order, so a move, a join or a leave sets it; the same mirrors at
    // the same positions leave it false.
    const bool changed = next != mList;

    // The mirrors of the units that left go, in list order; their release drops them
    // from every selection.
    std::vector<CPrxVind*> gone;
    for (CPrxVind* mirror : mList)
    {
        if (std::find(next.begin(), next.end(), mirror) == next.end())
        {
            gone.push_back(mirror);
        }
    }
    // The swap comes before the deletes, so a mirror being deleted is no longer in mList.
    mList.swap(next);
    for (CPrxVind* mirror : gone)
    {
        delete mirror;
    }

    for (CPrxVind* mirror : mList)
    {
        mirror->ReadAll();
    }

    if (changed)
    {
        // The list is notified only after the old mirrors are gone and only when positions
        // changed; a changed value is the mirror's own notification.
        Notify(NOTIFY_LIST);
    }
}

void CPrxVindManager::Tick()
{
    ++mFrame;
}

std::uint32_t ObservePrxVinds(CObserver* observer, TObservedSet* set, CPrxVindManager* list)
{
    return ObserveMirrors(observer, set, list, &CPrxVindManager::GetPrxVind);
}
