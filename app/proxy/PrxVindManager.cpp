// The front end's mirror of the engine's unit list: one unit mirror per unit, in the engine's order.
#include "app/proxy/PrxVindManager.h"

#include <algorithm>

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
    Notify(NOTIFY_RELEASE);
    while (!mList.empty())
    {
        CPrxVind* mirror = mList.back();
        mList.erase(std::remove(mList.begin(), mList.end(), mirror), mList.end());
        delete mirror;
    }
}

CPrxVind* CPrxVindManager::GetPrxVind(std::uint32_t index) const
{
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

void CPrxVindManager::Receive(const CMessage& message)
{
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
        if (code != NOTIFY_MODIFIED && code != NOTIFY_RELEASE)
        {
            macro.Add(CMessage(TModuleId::VindManager, TMessageId::GetCount));
        }
        Send(macro);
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
    bool changed = false;
    // The surplus goes from the front of the list.
    while (mList.size() > count)
    {
        CPrxVind* mirror = mList.front();
        mList.erase(std::remove(mList.begin(), mList.end(), mirror), mList.end());
        delete mirror;
        changed = true;
    }
    while (mList.size() < count)
    {
        mList.push_back(new CPrxVind(this));
        changed = true;
    }

    // Every mirror reads all its values again under its position, which may now
    // stand for another unit than before; its identity tells.
    for (CPrxVind* mirror : mList)
    {
        mirror->ReadPosition();
    }

    if (changed)
    {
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
