// The front end's mirror of one unit: its last known values, and the operator's commands for it.
#include "app/proxy/PrxVind.h"

#include <cstdio>

#include "app/proxy/PrxVindManager.h"
#include "shared/foundation/Logger.h"
#include "shared/foundation/names/ModuleId.h"
#include "shared/foundation/names/Notify.h"
#include "shared/values/Macro.h"
#include "shared/values/Message.h"

namespace
{
const char* const kLogSender = "Proxy";
const TLogLevel kLogLevel = 1;

// The get requests of a full re-read, in the order they are sent.
// The identity comes first, so that a new unit at this position is known before its values.
const TMessageId kAllGets[] = {
    TMessageId::ccGetIdentity,
    TMessageId::ccGetVersionPcb, TMessageId::ccGetVersion,    TMessageId::ccGetDate,
    TMessageId::ccGetTime,       TMessageId::ccGetIpAddress,  TMessageId::ccGetSubnetMask,
    TMessageId::ccGetMacAddress, TMessageId::GetLabel,        TMessageId::GetState,
    TMessageId::ccGetProgress,   TMessageId::ccGetPcbSerial,  TMessageId::ccGetOem,
};
}

CPrxVind::CPrxVind(CPrxVindManager* owner)
    : mOwner(owner),
      mProgress(0.0f),
      mState(UPGRADE_IDLE),
      mPcbSerial(0),
      mOem(0),
      mIdentity(0),
      mReReadFrame(0)
{
}

CPrxVind::~CPrxVind() = default;

int CPrxVind::GetIndex() const
{
    return mOwner ? mOwner->IndexOf(this) : -1;
}

void CPrxVind::ReadPosition()
{
    // The next full re-read for a unit's own notification is let through again.
    mReReadCodes.clear();
    CMessage request(TModuleId::Vind, TMessageId::Notify);
    request.SetIndex1(GetIndex());
    CMacro macro;
    for (TMessageId id : kAllGets)
    {
        request.SetId(id);
        macro.Add(request);
    }
    if (mOwner)
    {
        mOwner->Send(macro);
    }
}

void CPrxVind::Receive(const CMessage& message)
{
    if (message.GetId() == TMessageId::Notify)
    {
        ReceiveNotify(message);
    }
    else
    {
        ReceiveReply(message);
    }
}

bool CPrxVind::TakeReReadTurn(std::uint32_t code)
{
    const std::uint64_t frame = mOwner ? mOwner->GetFrame() : 0;
    if (frame != mReReadFrame)
    {
        mReReadFrame = frame;
        mReReadCodes.clear();
    }
    return mReReadCodes.insert(code).second || frame == 0;
}

void CPrxVind::ReceiveNotify(const CMessage& message)
{
    const std::uint32_t code = message.GetArgument1().GetUnsigned();
    CMessage request = message;
    request.SetSender(CIpAddress());
    request.SetIndex2(HasIdentity() ? mIdentity : -1);
    CMacro macro;
    auto ask = [&](TMessageId id) {
        request.SetId(id);
        macro.Add(request);
    };

    switch (code)
    {
    case NOTIFY_LABEL:
        ask(TMessageId::GetLabel);
        break;
    case NOTIFY_MODIFIED:
    case NOTIFY_RELEASE:
        break;
    case NOTIFY_VERSION:
        ask(TMessageId::ccGetVersionPcb);
        ask(TMessageId::ccGetVersion);
        break;
    case NOTIFY_STATE:
        ask(TMessageId::GetState);
        break;
    case NOTIFY_TIME:
        ask(TMessageId::ccGetTime);
        break;
    case NOTIFY_PROGRESS:
        ask(TMessageId::ccGetProgress);
        break;
    case NOTIFY_DATE:
        ask(TMessageId::ccGetDate);
        break;
    case NOTIFY_IP_ADDRESS:
        ask(TMessageId::ccGetIpAddress);
        break;
    case NOTIFY_SUBNET_MASK:
        ask(TMessageId::ccGetSubnetMask);
        break;
    case NOTIFY_MAC_ADDRESS:
        ask(TMessageId::ccGetMacAddress);
        break;
    case NOTIFY_PCB_SERIAL:
        ask(TMessageId::ccGetPcbSerial);
        break;
    case NOTIFY_OEM:
        ask(TMessageId::ccGetOem);
        break;
    default:
        // A code without its own requests re-reads everything, once per code and
        // frame: the requests of one frame are all answered after every change
        // that was notified in it, so a second round would bring nothing new.
        if (TakeReReadTurn(code))
        {
            for (TMessageId id : kAllGets)
            {
                ask(id);
            }
        }
        break;
    }
    if (mOwner)
    {
        mOwner->Send(macro);
    }
}

template <typename T>
void CPrxVind::Store(T& field, const T& value, int code)
{
    if (field != value)
    {
        field = value;
        Notify(code);
    }
}

void CPrxVind::ReceiveReply(const CMessage& message)
{
    // An answer about the unit that stood here before this mirror read its new one.
    const std::int32_t about = message.GetIndex2();
    if (about > 0 && HasIdentity() && about != mIdentity)
    {
        return;
    }
    const CArgument value = message.GetArgument1();
    switch (message.GetId())
    {
    case TMessageId::ccGetIdentity:
    {
        const std::int32_t identity = static_cast<std::int32_t>(value.GetUnsigned());
        if (identity <= 0 || identity == mIdentity)
        {
            break;
        }
        const bool other = HasIdentity();
        mIdentity = identity;
        if (other)
        {
            Notify(kNotifyOtherUnit);
        }
        break;
    }
    case TMessageId::GetLabel:
        Store(mLabel, value.GetString(), NOTIFY_LABEL);
        break;
    case TMessageId::GetState:
        Store(mState, static_cast<TUpgradeState>(value.GetUnsigned()), NOTIFY_STATE);
        break;
    case TMessageId::ccGetDate:
        Store(mDate, value.GetDate(), NOTIFY_DATE);
        break;
    case TMessageId::ccGetVersionPcb:
        Store(mVersionPcb, value.GetVersion(), NOTIFY_VERSION);
        break;
    case TMessageId::ccGetVersion:
        Store(mVersion, value.GetVersion(), NOTIFY_VERSION);
        break;
    case TMessageId::ccGetTime:
        Store(mTime, value.GetTime(), NOTIFY_TIME);
        break;
    case TMessageId::ccGetProgress:
        Store(mProgress, value.GetFloat(), NOTIFY_PROGRESS);
        break;
    case TMessageId::ccGetIpAddress:
        Store(mIpAddress, value.GetIpAddress(), NOTIFY_IP_ADDRESS);
        break;
    case TMessageId::ccGetSubnetMask:
        Store(mSubnetMask, value.GetIpAddress(), NOTIFY_SUBNET_MASK);
        break;
    case TMessageId::ccGetMacAddress:
        Store(mMacAddress, value.GetMacAddress(), NOTIFY_MAC_ADDRESS);
        break;
    case TMessageId::ccGetPcbSerial:
        Store(mPcbSerial, value.GetUnsigned(), NOTIFY_PCB_SERIAL);
        break;
    case TMessageId::ccGetOem:
        Store(mOem, value.GetUnsigned(), NOTIFY_OEM);
        break;
    default:
        break;
    }
}

void CPrxVind::SendCommand(TMessageId id, const CArgument* argument)
{
    const int index = GetIndex();
    if (!HasIdentity())
    {
        if (gLogger)
        {
            char text[128];
            std::snprintf(text, sizeof(text),
                          "Request %u for unit %d not sent: the unit is not read yet",
                          static_cast<unsigned>(id), index);
            gLogger->Log(kLogSender, text, kLogLevel);
        }
        return;
    }
    CMessage message(TModuleId::Vind, id);
    message.SetIndex1(index);
    if (argument)
    {
        message.SetArgument1(*argument);
    }
    message.SetIndex2(mIdentity);
    CMacro macro;
    macro.Add(message);
    if (mOwner)
    {
        mOwner->Send(macro);
    }
}

void CPrxVind::SetLabel(const std::string& label)
{
    const CArgument argument(label);
    SendCommand(TMessageId::SetLabel, &argument);
}

void CPrxVind::SetIpAddress(const CIpAddress& address)
{
    const CArgument argument(address);
    SendCommand(TMessageId::ccSetIpAddress, &argument);
}

void CPrxVind::SetSubnetMask(const CIpAddress& mask)
{
    const CArgument argument(mask);
    SendCommand(TMessageId::ccSetSubnetMask, &argument);
}

void CPrxVind::SetMacAddress(const CMacAddress& address)
{
    const CArgument argument(address);
    SendCommand(TMessageId::ccSetMacAddress, &argument);
}

void CPrxVind::SetDate(const CDate& date)
{
    const CArgument argument(date);
    SendCommand(TMessageId::ccSetDate, &argument);
}

void CPrxVind::SetTime(const CTime& time)
{
    const CArgument argument(time);
    SendCommand(TMessageId::ccSetTime, &argument);
}

void CPrxVind::SetPcbSerial(std::uint32_t serial)
{
    const CArgument argument(serial);
    SendCommand(TMessageId::ccSetPcbSerial, &argument);
}

void CPrxVind::UpgradeFirmware(const std::string& path)
{
    const CArgument argument(path);
    SendCommand(TMessageId::ccUpgradeFirmware, &argument);
}

void CPrxVind::Blink()
{
    SendCommand(TMessageId::ccBlink, nullptr);
}

void CPrxVind::FactoryDefaults()
{
    SendCommand(TMessageId::ccFactoryDefaults, nullptr);
}

void CPrxVind::Backup()
{
    SendCommand(TMessageId::ccBackup, nullptr);
}

void CPrxVind::Restore()
{
    SendCommand(TMessageId::ccRestore, nullptr);
}

void CPrxVind::ToggleOem()
{
    SendCommand(TMessageId::ccToggleOem, nullptr);
}
