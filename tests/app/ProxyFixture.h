// Shared pieces of the proxy and mirror tests: a proxy whose requests are captured, and message builders.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "app/proxy/Proxy.h"
#include "app/proxy/PrxFirmware.h"
#include "app/proxy/PrxFirmwareManager.h"
#include "app/proxy/PrxVind.h"
#include "app/proxy/PrxVindManager.h"
#include "shared/foundation/Observer.h"
#include "shared/foundation/names/MessageId.h"
#include "shared/foundation/names/ModuleId.h"
#include "shared/foundation/names/Notify.h"
#include "shared/values/Macro.h"
#include "shared/values/Message.h"

// Records every code a subject delivers, with the subject.
class CRecordingObserver : public CObserver
{
public:
    void Update(CSubject* subject, int code) override
    {
        codes.push_back(std::make_pair(subject, code));
    }
    int Count(int code) const
    {
        int n = 0;
        for (const auto& entry : codes)
        {
            n += entry.second == code ? 1 : 0;
        }
        return n;
    }
    std::vector<std::pair<CSubject*, int>> codes;
};

inline CMacro MacroOf(const CMessage& message)
{
    CMacro macro;
    macro.Add(message);
    return macro;
}

inline CMessage Notification(TModuleId module, std::int32_t index, std::uint32_t code)
{
    CMessage message(module, TMessageId::Notify);
    message.SetIndex1(index);
    message.SetArgument1(CArgument(code));
    return message;
}

inline CMessage Reply(TModuleId module, TMessageId id, std::int32_t index, const CArgument& value)
{
    CMessage message(module, id);
    message.SetIndex1(index);
    message.SetArgument1(value);
    return message;
}

inline std::vector<TMessageId> IdsOf(const CMacro& macro)
{
    std::vector<TMessageId> ids;
    for (unsigned i = 0; i < macro.GetCount(); ++i)
    {
        ids.push_back(macro.GetMessageAt(i).GetId());
    }
    return ids;
}

// A proxy without engine thread: what it posts lands in sent.
class ProxyFixture : public ::testing::Test
{
protected:
    ProxyFixture()
        : proxy([this](const CMacro& macro) { sent.push_back(macro); })
    {
    }

    CPrxVindManager* Units() { return proxy.GetPrxVindManager(); }
    CPrxFirmwareManager* Firmwares() { return proxy.GetPrxFirmwareManager(); }

    void Feed(const CMessage& message) { proxy.Receive(MacroOf(message)); }

    // The engine's answer to a count request: the identity of the unit at each position, then the count.
    static CMacro ListOf(const std::vector<std::int32_t>& identities)
    {
        CMacro macro;
        for (std::size_t i = 0; i < identities.size(); ++i)
        {
            macro.Add(Reply(TModuleId::VindManager, TMessageId::ccGetIdentity, static_cast<std::int32_t>(i),
                            CArgument(static_cast<std::uint32_t>(identities[i]))));
        }
        macro.Add(Reply(TModuleId::VindManager, TMessageId::GetCount, -1,
                        CArgument(static_cast<std::uint32_t>(identities.size()))));
        return macro;
    }

    // Makes the unit list hold the units of these identities, in this order, and forgets what
    // that posted.
    void GiveList(const std::vector<std::int32_t>& identities)
    {
        proxy.Receive(ListOf(identities));
        sent.clear();
    }

    // Makes the unit list hold the units numbered 1 to count.
    void GiveUnits(std::uint32_t count)
    {
        std::vector<std::int32_t> identities;
        for (std::uint32_t i = 1; i <= count; ++i)
        {
            identities.push_back(static_cast<std::int32_t>(i));
        }
        GiveList(identities);
    }

    // Tells the mirror at index its unit's address, as the engine's replies do.
    void GiveAddress(std::int32_t index, const CIpAddress& address)
    {
        Feed(Reply(TModuleId::Vind, TMessageId::ccGetIpAddress, index, CArgument(address)));
        sent.clear();
    }

    std::vector<CMacro> sent;
    CProxy proxy;
};
