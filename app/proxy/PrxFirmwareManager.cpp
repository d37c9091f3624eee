// The front end's mirror of the engine's firmware list: one firmware mirror per file of the store.
#include "app/proxy/PrxFirmwareManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/proxy/ObservedSet.h"
#include "app/proxy/Proxy.h"
#include "app/proxy/PrxFirmware.h"
#include "shared/foundation/Logger.h"
#include "shared/foundation/Observer.h"
#include "shared/foundation/names/MessageId.h"
#include "shared/foundation/names/ModuleId.h"
#include "shared/foundation/names/Notify.h"
#include "shared/values/Macro.h"
#include "shared/values/Message.h"

CPrxFirmwareManager::CPrxFirmwareManager(CProxy* proxy)
    : mProxy(proxy),
      mSelection(-1)
{
}

CPrxFirmwareManager::~CPrxFirmwareManager()
{
    // Observers hear the release while the mirrors still exist. Each pass takes the last mirror
    // and erases every slot that holds that pointer before deleting it, so no pointer is deleted
    // twice.
    Notify(NOTIFY_RELEASE);
    while (!mList.empty())
    {
        CPrxFirmware* mirror = mList.back();
        mList.erase(std::remove(mList.begin(), mList.end(), mirror), mList.end());
        delete mirror;
    }
}

CPrxFirmware* CPrxFirmwareManager::GetPrxFirmware(std::uint32_t index) const
{
    // The index is unsigned, so a negative position cast to it becomes large and yields null.
    return index < mList.size() ? mList[index] : nullptr;
}

std::uint32_t CPrxFirmwareManager::GetCount() const
{
    return static_cast<std::uint32_t>(mList.size());
}

int CPrxFirmwareManager::IndexOf(const CPrxFirmware* mirror) const
{
    const auto found = std::find(mList.begin(), mList.end(), mirror);
    return found == mList.end() ? -1 : static_cast<int>(found - mList.begin());
}

std::string CPrxFirmwareManager::GetSelectedName() const
{
    // A selection of -1, or one at or past the count, gives an empty name.
    if (mSelection < 0)
    {
        return std::string();
    }
    const CPrxFirmware* mirror = GetPrxFirmware(static_cast<std::uint32_t>(mSelection));
    return mirror ? mirror->GetLabel() : std::string();
}

CPrxFirmware* CPrxFirmwareManager::FindByName(const std::string& name) const
{
    // The search is linear in list order, and the first match wins when two paths compare as the
    // same.
    for (CPrxFirmware* mirror : mList)
    {
        if (IsSamePath(mirror->GetLabel(), name))
        {
            return mirror;
        }
    }
    return nullptr;
}

// Each list request travels alone in its own macro; without a proxy, Send drops it.
void CPrxFirmwareManager::SendListRequest(const CMessage& message)
{
    CMacro macro;
    macro.Add(message);
    Send(macro);
}

void CPrxFirmwareManager::Refresh()
{
    SendListRequest(CMessage(TModuleId::FirmwareManager, TMessageId::Refresh));
}

void CPrxFirmwareManager::SetFilename(const std::string& name)
{
    CMessage message(TModuleId::FirmwareManager, TMessageId::SetFilename);
    message.SetArgument1(CArgument(name));
    SendListRequest(message);
}

void CPrxFirmwareManager::Click(std::int32_t index)
{
    CMessage message(TModuleId::FirmwareManager, TMessageId::Click);
    // The index is carried as a float argument: index 3 is sent as 3.0.
    message.SetArgument1(CArgument(static_cast<float>(index)));
    SendListRequest(message);
}

void CPrxFirmwareManager::DblClick(std::int32_t index)
{
    CMessage message(TModuleId::FirmwareManager, TMessageId::DblClick);
    message.SetArgument1(CArgument(static_cast<float>(index)));
    SendListRequest(message);
}

void CPrxFirmwareManager::Send(const CMacro& macro)
{
    if (mProxy)
    {
        mProxy->Send(macro);
    }
}

void CPrxFirmwareManager::Receive(const CMessage& message)
{
    // The shared router gets both module ids and the lookup that turns a message's index into a
    // mirror.
    RouteModulePair(*this, message, TModuleId::FirmwareManager, TModuleId::Firmware, &CPrxFirmwareManager::GetPrxFirmware);
}

void CPrxFirmwareManager::ReceiveList(const CMessage& message)
{
    CMacro macro;
    CMessage request = message;
    // The request copies the message, so the questions keep its module and indexes and go back to
    // the list; all of them leave in one macro.
    auto ask = [&](TMessageId id) {
        request.SetId(id);
        macro.Add(request);
    };

    switch (message.GetId())
    {
    case TMessageId::Notify:
    {
        const std::uint32_t code = message.GetArgument1().GetUnsigned();
        // NOTIFY_LIST asks only for the count, and NOTIFY_SELECTION only for the selection. Any
        // other code asks for the count, path and selection.
        if (code == NOTIFY_LIST)
        {
            ask(TMessageId::GetCount);
        }
        else if (code == NOTIFY_SELECTION)
        {
            ask(TMessageId::ccGetSelection);
        }
        else
        {
            ask(TMessageId::GetCount);
            ask(TMessageId::ccGetPath);
            ask(TMessageId::ccGetSelection);
        }
        break;
    }
    case TMessageId::GetCount:
        ReceiveCount(message);
        break;
    case TMessageId::ccGetPath:
    {
        if (StorePath(mPath, message.GetArgument1().GetString()))
        {
            Notify(NOTIFY_UNKNOWN);
        }
        break;
    }
    case TMessageId::ccGetSelection:
    {
        const float value = message.GetArgument1().GetFloat();
        // Only a number that fits a signed 32-bit index names a selection; the
        // conversion of any other would be undefined.
        if (!std::isfinite(value) || value <= -2147483648.0f || value >= 2147483648.0f)
        {
            if (gLogger)
            {
                gLogger->Log("Proxy", "Firmware selection ignored: not an index", 1);
            }
            break;
        }
        // The cast truncates toward zero: 2.7 gives 2, -0.5 gives 0, and -1.0 gives -1, meaning no
        // selection.
        const std::int32_t selection = static_cast<std::int32_t>(value);
        if (selection != mSelection)
        {
            mSelection = selection;
            Notify(NOTIFY_SELECTION);
        }
        break;
    }
    default:
        break;
    }

    if (macro.GetCount() > 0)
    {
        Send(macro);
    }
}

void CPrxFirmwareManager::ReceiveCount(const CMessage& message)
{
    const std::uint32_t count = message.GetArgument1().GetUnsigned();
    bool changed = false;
    // The surplus goes from the front of the list.
    while (mList.size() > count)
    {
        // Example: seven mirrors and a count of five remove the first two, so the rest move down
        // two positions. The refresh below then re-reads every mirror for its new position.
        CPrxFirmware* mirror = mList.front();
        mList.erase(std::remove(mList.begin(), mList.end(), mirror), mList.end());
        delete mirror;
        changed = true;
    }
    while (mList.size() < count)
    {
        mList.push_back(new CPrxFirmware(this));
        changed = true;
    }

    // Every mirror, old or new, then gets a unit notification with its position as first index. In
    // CPrxFirmware::Receive this asks for the label, date and size, and those questions go out
    // before observers hear NOTIFY_LIST.
    CMessage refresh = message;
    refresh.SetModule(TModuleId::Firmware);
    refresh.SetId(TMessageId::Notify);
    refresh.SetArgument1(CArgument(static_cast<std::uint32_t>(NOTIFY_UNKNOWN)));
    for (std::size_t k = 0; k < mList.size(); ++k)
    {
        refresh.SetIndex1(static_cast<std::int32_t>(k));
        mList[k]->Receive(refresh);
    }

    // Observers hear NOTIFY_LIST only when mirrors were added or removed, not when only their
    // contents may differ.
    if (changed)
    {
        Notify(NOTIFY_LIST);
    }
}

std::uint32_t ObservePrxFirmwares(CObserver* observer, TObservedSet* set, CPrxFirmwareManager* list)
{
    return ObserveMirrors(observer, set, list, &CPrxFirmwareManager::GetPrxFirmware);
}
