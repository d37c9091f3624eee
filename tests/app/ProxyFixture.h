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

    // Makes the unit list hold count mirrors and forgets what that posted.
    void GiveUnits(std::uint32_t count)
    {
        Feed(Reply(TModuleId::VindManager, TMessageId::GetCount, -1, CArgument(count)));
        sent.clear();
    }

    // Tells the mirror at index its unit's identity and address, as the engine's replies do.
    // Here another address is another unit; the all-zero address gives no identity.
    void GiveAddress(std::int32_t index, const CIpAddress& address)
    {
        const std::int32_t identity = IdentityOf(address);
        if (identity > 0)
        {
            Feed(Reply(TModuleId::Vind, TMessageId::ccGetIdentity, index,
                       CArgument(static_cast<std::uint32_t>(identity))));
        }
        Feed(Reply(TModuleId::Vind, TMessageId::ccGetIpAddress, index, CArgument(address)));
        sent.clear();
    }

    // The identity these tests give the unit at an address: numbered in order of first use.
    std::int32_t IdentityOf(const CIpAddress& address)
    {
        if (address == CIpAddress())
        {
            return 0;
        }
        for (std::size_t i = 0; i < identities.size(); ++i)
        {
            if (identities[i] == address)
            {
                return static_cast<std::int32_t>(i + 1);
            }
        }
        identities.push_back(address);
        return static_cast<std::int32_t>(identities.size());
    }

    std::vector<CIpAddress> identities;
    std::vector<CMacro> sent;
    CProxy proxy;
};
