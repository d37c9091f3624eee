// The front end's mirror of one unit: its last known values, and the operator's commands for it.
#include "app/proxy/PrxVind.h"

#include <cstdio>

#include "app/proxy/PrxVindManager.h"
#include "shared/foundation/Logger.h"
#include "shared/foundation/names/ModuleId.h"
#include "shared/foundation/names/Notify.h"
#include "shared/values/Macro.h"
#include "shared/values/Message.h"
#include "shared/values/SubnetRule.h"

namespace
{
const char* const kLogSender = "Proxy";
const TLogLevel kLogLevel = 1;
}

const std::vector<CPrxVind::TField>& CPrxVind::Fields()
{
    // The table is built once, on the first call. Each entry pairs a request with the notification
    // code it answers and a store that returns true when the value changed; the list order is the
    // order of requests in a full read. Two entries share NOTIFY_VERSION and two share
    // NOTIFY_SERVICE_WORK, so either code asks for both.
    static const std::vector<TField> fields = {
        {TMessageId::ccGetVersionPcb, NOTIFY_VERSION,
            [](CPrxVind& v, const CArgument& a) { return Set(v.mVersionPcb, a.GetVersion()); }},
        {TMessageId::ccGetVersion, NOTIFY_VERSION,
            [](CPrxVind& v, const CArgument& a) { return Set(v.mVersion, a.GetVersion()); }},
        {TMessageId::ccGetDate, NOTIFY_DATE, [](CPrxVind& v, const CArgument& a) { return Set(v.mDate, a.GetDate()); }},
        {TMessageId::ccGetTime, NOTIFY_TIME, [](CPrxVind& v, const CArgument& a) { return Set(v.mTime, a.GetTime()); }},
        {TMessageId::ccGetIpAddress, NOTIFY_IP_ADDRESS,
            [](CPrxVind& v, const CArgument& a) {
                // The read-back address is handed to TakeReadBack, together with the addresses
                // this mirror sent, before it is compared with the stored one.
                TakeReadBack(v.mSentIpAddresses, a.GetIpAddress());
                return Set(v.mIpAddress, a.GetIpAddress());
            }},
        {TMessageId::ccGetSubnetMask, NOTIFY_SUBNET_MASK,
            [](CPrxVind& v, const CArgument& a) {
                TakeReadBack(v.mSentSubnetMasks, a.GetIpAddress());
                return Set(v.mSubnetMask, a.GetIpAddress());
            }},
        {TMessageId::ccGetMacAddress, NOTIFY_MAC_ADDRESS,
            [](CPrxVind& v, const CArgument& a) { return Set(v.mMacAddress, a.GetMacAddress()); }},
        {TMessageId::GetLabel, NOTIFY_LABEL, [](CPrxVind& v, const CArgument& a) { return Set(v.mLabel, a.GetString()); }},
        {TMessageId::GetState, NOTIFY_STATE,
            [](CPrxVind& v, const CArgument& a) { return Set(v.mState, static_cast<TUpgradeState>(a.GetUnsigned())); }},
        {TMessageId::ccGetProgress, NOTIFY_PROGRESS,
            [](CPrxVind& v, const CArgument& a) { return Set(v.mProgress, a.GetFloat()); }},
        {TMessageId::ccGetPcbSerial, NOTIFY_PCB_SERIAL,
            [](CPrxVind& v, const CArgument& a) { return Set(v.mPcbSerial, a.GetUnsigned()); }},
        {TMessageId::ccGetOem, NOTIFY_OEM, [](CPrxVind& v, const CArgument& a) { return Set(v.mOem, a.GetUnsigned()); }},
        {TMessageId::ccGetServiceWork, NOTIFY_SERVICE_WORK,
            [](CPrxVind& v, const CArgument& a) { return Set(v.mServiceWork, static_cast<TServiceWork>(a.GetUnsigned())); }},
        {TMessageId::ccGetServiceProgress, NOTIFY_SERVICE_WORK,
            [](CPrxVind& v, const CArgument& a) { return Set(v.mServiceProgress, a.GetFloat()); }},
    };
    return fields;
}

// An identity of zero or below is stored as 0.
CPrxVind::CPrxVind(CPrxVindManager* owner, std::int32_t identity)
    : mOwner(owner),
      mProgress(0.0f),
      mState(UPGRADE_IDLE),
      mPcbSerial(0),
      mOem(0),
      mServiceWork(SERVICE_IDLE),
      mServiceProgress(0.0f),
      mIdentity(identity > 0 ? identity : 0),
      mReReadFrame(0)
{
}

CPrxVind::~CPrxVind() = default;

int CPrxVind::GetIndex() const
{
    return mOwner ? mOwner->IndexOf(this) : -1;
}

template <typename TFilter>
bool CPrxVind::Ask(TFilter takes)
{
    // Each question carries the mirror's position as first index and its identity, or -1 without
    // one, as second index; ReceiveReply compares that same second index on replies.
    CMessage request(TModuleId::Vind, TMessageId::Notify);
    request.SetIndex1(GetIndex());
    request.SetIndex2(HasIdentity() ? mIdentity : -1);
    CMacro macro;
    for (const TField& field : Fields())
    {
        if (takes(field))
        {
            request.SetId(field.request);
            macro.Add(request);
        }
    }
    // Returns false without sending when no field matched. Returns true once questions were made,
    // even when there is no owner to send them to.
    if (macro.GetCount() == 0)
    {
        return false;
    }
    if (mOwner)
    {
        mOwner->Send(macro);
    }
    return true;
}

void CPrxVind::ReadAll()
{
    // The next full re-read for a unit's own notification is let through again.
    mReReadCodes.clear();
    Ask([](const TField&) { return true; });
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
    // Without an owner the frame is 0, and frame 0 always grants the turn. Otherwise a code gets
    // one turn per frame: code c in frame 7 is granted, c again in frame 7 is refused, and c in
    // frame 8 is granted after the set is cleared.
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
    // These two codes never trigger a read.
    if (code == NOTIFY_MODIFIED || code == NOTIFY_RELEASE)
    {
        return;
    }
    // A code without its own requests re-reads everything, once per code and frame: the
    // requests of one frame are all answered after every change that was notified in it, so a
    // second round would bring nothing new.
    if (!Ask([code](const TField& field) { return field.code == static_cast<int>(code); }) && TakeReReadTurn(code))
    {
        // Example: NOTIFY_DATE asks only ccGetDate and takes no turn. A code that no field lists
        // asks nothing at first, so it takes a turn and, if granted, asks for every field. Thanks
        // to the short-circuit, the turn is taken only after the first Ask has failed.
        Ask([](const TField&) { return true; });
    }
}

template <typename T>
bool CPrxVind::Set(T& field, const T& value)
{
    // Written with operator!= alone, so T needs only that comparison.
    if (!(field != value))
    {
        return false;
    }
    field = value;
    return true;
}

void CPrxVind::ReceiveReply(const CMessage& message)
{
    // An answer about another unit than this mirror's is not taken for one about it.
    const std::int32_t about = message.GetIndex2();
    // A reply with no positive identity, or one reaching a mirror without an identity, is
    // accepted.
    if (about > 0 && HasIdentity() && about != mIdentity)
    {
        return;
    }
    // The answer to a backup examination goes to the owner when its argument is a string; any
    // other type is dropped.
    if (message.GetId() == TMessageId::ccExamineBackup)
    {
        const CArgument summary = message.GetArgument1();
        if (summary.GetType() == ARGUMENT_STRING && mOwner)
        {
            mOwner->ReceiveBackupSummary(*this, summary.GetString());
        }
        return;
    }
    for (const TField& field : Fields())
    {
        // The first field with the reply's id stores the value and notifies its code only on
        // change; ids that no field lists are ignored.
        if (field.request == message.GetId())
        {
            if (field.store(*this, message.GetArgument1()))
            {
                Notify(field.code);
            }
            return;
        }
    }
}

void CPrxVind::SendCommand(TMessageId id, const CArgument* argument)
{
    const int index = GetIndex();
    // A mirror without an identity sends nothing. When a logger exists, it only logs the request
    // id and the mirror's position.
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
    // The identity goes as the second index, as in Ask. A null argument leaves the first argument
    // as the message was built.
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
    // The address is recorded under the same identity check that lets SendCommand build the
    // request; the ccGetIpAddress field hands this list to TakeReadBack.
    if (HasIdentity())
        mSentIpAddresses.push_back(address);
}

void CPrxVind::SetSubnetMask(const CIpAddress& mask)
{
    const CArgument argument(mask);
    SendCommand(TMessageId::ccSetSubnetMask, &argument);
    // The mask is recorded as in SetIpAddress; the ccGetSubnetMask field passes this list to
    // TakeReadBack.
    if (HasIdentity())
        mSentSubnetMasks.push_back(mask);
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
    // Commands without an argument set no first argument. Like every command here, they are
    // refused while the mirror has no identity.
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

void CPrxVind::ExamineBackup()
{
    SendCommand(TMessageId::ccExamineBackup, nullptr);
}

void CPrxVind::Restore(const std::string& fingerprint)
{
    // The fingerprint travels as a string argument in a single message; nothing about it is
    // checked here.
    const CArgument argument(fingerprint);
    SendCommand(TMessageId::ccRestore, &argument);
}

void CPrxVind::ToggleOem()
{
    SendCommand(TMessageId::ccToggleOem, nullptr);
}
