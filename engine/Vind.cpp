// The engine-side object of one unit: values, setters with their notifications, requests and the poll.
#include "engine/Vind.h"

#include <cstdio>
#include <iterator>
#include <system_error>

#include "engine/ActionList.h"
#include "engine/Backup.h"
#include "engine/BackupReader.h"
#include "engine/LabelItem.h"
#include "engine/RestoreWork.h"
#include "engine/VindManager.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Lock.h"
#include "shared/foundation/Logger.h"
#include "shared/foundation/SteadyClock.h"
#include "shared/foundation/Util.h"
#include "shared/values/Argument.h"
#include "shared/values/Macro.h"
#include "shared/values/Message.h"
#include "shared/values/SubnetRule.h"

namespace
{
const char* const kTypeName = "Kalvind";
// Sender name of the units' log lines.
const char* const kLogSender = "Vind";
const TLogLevel kLogLevel = 1;

// A copy of a member of the unit, taken under the unit's lock.
template <typename T>
T CopyUnderLock(CMutexCell* lock, const T& member)
{
    CLock hold(lock);
    return member;
}

// The get requests: answered at once with the stored value.
struct CGetRequest
{
    TMessageId id;
    CArgument (*read)(const CVind& unit);
};

const CGetRequest kGetRequests[] = {
    {TMessageId::GetLabel, [](const CVind& u) { return CArgument(u.GetLabel()); }},
    {TMessageId::GetState, [](const CVind& u) { return CArgument(static_cast<std::uint32_t>(u.GetUpgradeState())); }},
    {TMessageId::ccGetDate, [](const CVind& u) { return CArgument(u.GetDate()); }},
    {TMessageId::ccGetVersionPcb, [](const CVind& u) { return CArgument(u.GetVersionPcb()); }},
    {TMessageId::ccGetVersion, [](const CVind& u) { return CArgument(u.GetVersion()); }},
    {TMessageId::ccGetTime, [](const CVind& u) { return CArgument(u.GetTime()); }},
    {TMessageId::ccGetProgress, [](const CVind& u) { return CArgument(u.GetProgress()); }},
    {TMessageId::ccGetIpAddress, [](const CVind& u) { return CArgument(u.GetIpAddress()); }},
    {TMessageId::ccGetSubnetMask, [](const CVind& u) { return CArgument(u.GetSubnetMask()); }},
    {TMessageId::ccGetMacAddress, [](const CVind& u) { return CArgument(u.GetMacAddress()); }},
    {TMessageId::ccGetPcbSerial, [](const CVind& u) { return CArgument(u.GetPcbSerial()); }},
    {TMessageId::ccGetOem, [](const CVind& u) { return CArgument(u.GetOem()); }},
    {TMessageId::ccGetIdentity, [](const CVind& u) { return CArgument(static_cast<std::uint32_t>(u.GetIdentity())); }},
    {TMessageId::ccGetServiceWork, [](const CVind& u) { return CArgument(static_cast<std::uint32_t>(u.GetServiceWork())); }},
    {TMessageId::ccGetServiceProgress, [](const CVind& u) { return CArgument(u.GetServiceProgress()); }},
};

// The set requests: the command word, the type the argument must have (ARGUMENT_UNKNOWN: none
// is read) and the text of the argument that follows the word.
struct CSetRequest
{
    TMessageId id;
    const char* word;
    std::uint32_t argumentType;
    std::string (*format)(const CArgument& argument);
};

const CSetRequest kSetRequests[] = {
    {TMessageId::SetLabel, "slabl", ARGUMENT_STRING, [](const CArgument& a) { return a.GetString(); }},
    {TMessageId::ccSetDate, "sdate", ARGUMENT_DATE, [](const CArgument& a) { return a.GetDate().ToString(); }},
    // Hours, minutes and seconds, without hundredths.
    {TMessageId::ccSetTime, "stime", ARGUMENT_TIME,
     [](const CArgument& a) { return a.GetTime().ToString(true, true, false); }},
    // The address without its port.
    {TMessageId::ccSetIpAddress, "sipad", ARGUMENT_IP_ADDRESS,
     [](const CArgument& a) { return a.GetIpAddress().ToString(); }},
    {TMessageId::ccSetSubnetMask, "ssubn", ARGUMENT_IP_ADDRESS,
     [](const CArgument& a) { return a.GetIpAddress().ToString(); }},
    {TMessageId::ccSetMacAddress, "smaca", ARGUMENT_MAC_ADDRESS,
     [](const CArgument& a) { return a.GetMacAddress().ToString(); }},
    {TMessageId::ccSetPcbSerial, "spser", ARGUMENT_UNSIGNED,
     [](const CArgument& a) { return std::to_string(a.GetUnsigned()); }},
    {TMessageId::ccBlink, "blink", ARGUMENT_UNKNOWN, nullptr},
    {TMessageId::ccFactoryDefaults, "fadef", ARGUMENT_UNKNOWN, nullptr},
};

const char* SubnetPlaceName(TSubnetPlace place)
{
    return place == SUBNET_NETWORK ? "network" : "broadcast";
}

std::string DescribeRequest(const CMessage& message)
{
    const std::string name = GetMessageName(message.GetId());
    const std::string number = std::to_string(static_cast<std::uint32_t>(message.GetId()));
    return name.empty() ? "request " + number : "request " + name + " (" + number + ")";
}
}

CVind::CVind(CVindManager* owner, const CIpAddress& address, const CEngineSettings& settings,
             std::int32_t identity)
    : mOwner(owner), mAddress(address), mIdentity(identity), mSettings(settings), mRead(mDue),
      mWatch(settings.serviceLimits)
{
    mOem = gApplication != APPLICATION_TARVO ? 1 : 0;
    mScenes.reserve(kSceneCount);
    for (unsigned i = 0; i < kSceneCount; ++i)
    {
        mScenes.push_back(std::make_unique<CLabelItem>(this));
    }
    mLock = CreateMutexCell();
    mTransportTriedMs = Now();
    StartTransport();
}

CVind::~CVind()
{
    mStop.store(true);
    {
        CLock lock(mLock);
        WakeTransport();
    }
    if (mTransport.joinable())
    {
        mTransport.join();
    }
    {
        CLock lock(mLock);
        for (CDropCounter* counter :
             {&mStrangers, &mFailedSends, &mQueueFull, &mRefusedCounts, &mUnasked, &mTransportFailures})
        {
            const std::string line = counter->Flush();
            if (!line.empty())
            {
                Log("Unit " + mAddress.ToStringWithPort() + ": " + line);
            }
        }
    }
    // A unit deleted without its owner's word (EndServiceWork) counts as one that left.
    if (mRestore || mServiceWork != SERVICE_IDLE)
    {
        EndServiceWork(false);
    }
    CloseFirmwareFile();
    DestroyMutexCell(mLock);
    mScenes.clear();
    mActionLists.clear();
}

void CVind::StartTransport()
{
    // The thread carries the unit's address as its name (at most 15 characters).
    std::string name = mAddress.ToStringWithPort();
    if (name.size() > 15)
    {
        name = mAddress.ToString();
    }
    try
    {
        mTransport = mSettings.StartThread(name, [this]() { TransportMain(); });
    }
    catch (const std::exception& error)
    {
        CLock lock(mLock);
        Complain(mTransportFailures, std::string("the transport thread could not be started: ") + error.what());
    }
}

CVersion CVind::GetVersion() const { return CopyUnderLock(mLock, mVersion); }
CVersion CVind::GetVersionPcb() const { return CopyUnderLock(mLock, mVersionPcb); }
CIpAddress CVind::GetSubnetMask() const { return CopyUnderLock(mLock, mSubnetMask); }
CMacAddress CVind::GetMacAddress() const { return CopyUnderLock(mLock, mMacAddress); }
CDate CVind::GetDate() const { return CopyUnderLock(mLock, mDate); }
CTime CVind::GetTime() const { return CopyUnderLock(mLock, mTime); }
std::string CVind::GetLabel() const { return CopyUnderLock(mLock, mLabel); }
std::uint32_t CVind::GetPcbSerial() const { return CopyUnderLock(mLock, mPcbSerial); }
std::uint32_t CVind::GetOem() const { return CopyUnderLock(mLock, mOem); }
std::uint32_t CVind::GetMemories() const { return CopyUnderLock(mLock, mMemories); }
bool CVind::GetDuplicate() const { return CopyUnderLock(mLock, mDuplicate); }
std::uint16_t CVind::GetSeop() const { return CopyUnderLock(mLock, mSeop); }
std::uint16_t CVind::GetSeup() const { return CopyUnderLock(mLock, mSeup); }
float CVind::GetSela() const { return CopyUnderLock(mLock, mSela); }
float CVind::GetSelo() const { return CopyUnderLock(mLock, mSelo); }
std::int32_t CVind::GetSeut() const { return CopyUnderLock(mLock, mSeut); }
float CVind::GetProgress() const { return CopyUnderLock(mLock, mProgress); }
TUpgradeState CVind::GetUpgradeState() const { return CopyUnderLock(mLock, mUpgradeState); }

std::string CVind::GetTypeName() const
{
    return kTypeName;
}

int CVind::GetIndex() const
{
    return mOwner ? mOwner->IndexOf(this) : -1;
}

unsigned CVind::GetActionListCount() const
{
    CLock lock(mLock);
    return static_cast<unsigned>(mActionLists.size());
}

CActionList* CVind::GetActionList(std::uint32_t i) const
{
    CLock lock(mLock);
    return i < mActionLists.size() ? mActionLists[i].get() : nullptr;
}

unsigned CVind::GetSceneCount() const
{
    CLock lock(mLock);
    return static_cast<unsigned>(mScenes.size());
}

CLabelItem* CVind::GetScene(std::uint32_t i) const
{
    CLock lock(mLock);
    return i < mScenes.size() ? mScenes[i].get() : nullptr;
}

int CVind::IndexOfActionList(const CActionList* list) const
{
    CLock lock(mLock);
    for (std::size_t i = 0; i < mActionLists.size(); ++i)
    {
        if (mActionLists[i].get() == list)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CVind::IndexOfScene(const CLabelItem* scene) const
{
    CLock lock(mLock);
    for (std::size_t i = 0; i < mScenes.size(); ++i)
    {
        if (mScenes[i].get() == scene)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

template <typename T>
void CVind::SetValue(T& member, const T& value, TNotify code)
{
    CLock lock(mLock);
    if (member != value)
    {
        member = value;
        Notify(code);
    }
}

void CVind::SetLabel(const std::string& value) { SetValue(mLabel, value, NOTIFY_LABEL); }
void CVind::SetVersion(const CVersion& value) { SetValue(mVersion, value, NOTIFY_VERSION); }
void CVind::SetVersionPcb(const CVersion& value) { SetValue(mVersionPcb, value, NOTIFY_VERSION); }
void CVind::SetTime(const CTime& value) { SetValue(mTime, value, NOTIFY_TIME); }
void CVind::SetDate(const CDate& value) { SetValue(mDate, value, NOTIFY_DATE); }
void CVind::SetSubnetMask(const CIpAddress& value)
{
    {
        CLock lock(mLock);
        TakeReadBack(mSentSubnetMasks, value);
    }
    SetValue(mSubnetMask, value, NOTIFY_SUBNET_MASK);
}
void CVind::SetMacAddress(const CMacAddress& value) { SetValue(mMacAddress, value, NOTIFY_MAC_ADDRESS); }
void CVind::SetPcbSerial(std::uint32_t value) { SetValue(mPcbSerial, value, NOTIFY_PCB_SERIAL); }
void CVind::SetOem(std::uint32_t value) { SetValue(mOem, value, NOTIFY_OEM); }
void CVind::SetMemories(std::uint32_t value) { SetValue(mMemories, value, NOTIFY_MEMORIES); }
void CVind::SetDuplicate(bool value) { SetValue(mDuplicate, value, NOTIFY_DUPLICATE); }
void CVind::SetSeop(std::uint16_t value) { SetValue(mSeop, value, NOTIFY_SEOP); }
void CVind::SetSeup(std::uint16_t value) { SetValue(mSeup, value, NOTIFY_SEUP); }
void CVind::SetSela(float value) { SetValue(mSela, value, NOTIFY_SELA_SELO_SEUT); }
void CVind::SetSelo(float value) { SetValue(mSelo, value, NOTIFY_SELA_SELO_SEUT); }
void CVind::SetSeut(std::int32_t value) { SetValue(mSeut, value, NOTIFY_SELA_SELO_SEUT); }

void CVind::SetProgress(float value)
{
    SetValue(mProgress, value > 1.0f ? 1.0f : value, NOTIFY_PROGRESS);
}

void CVind::Notify(TNotify code)
{
    if (!mOwner)
    {
        return;
    }
    CMessage message(TModuleId::Vind, TMessageId::Notify);
    message.SetIndex1(GetIndex());
    message.SetArgument1(CArgument(static_cast<std::uint32_t>(code)));
    mOwner->NotifyProxy(message);
}

void CVind::PostReply(const CMacro& macro)
{
    if (mOwner)
    {
        mOwner->SendToProxy(macro);
    }
}

bool CVind::CheckSender(const CMessage& message) const
{
    const CIpAddress sender = message.GetSender();
    if (sender == CIpAddress() || sender == mAddress)
    {
        return true;
    }
    Log("Dropped " + DescribeRequest(message) + " for unit " + mAddress.ToStringWithPort()
        + ": it was meant for " + sender.ToStringWithPort());
    return false;
}

bool CVind::CheckArgumentType(const CMessage& message, std::uint32_t expected) const
{
    const TArgumentType type = message.GetArgument1().GetType();
    if (type == expected)
    {
        return true;
    }
    Log("Dropped " + DescribeRequest(message) + " for unit " + mAddress.ToStringWithPort()
        + ": its argument is of type " + std::to_string(static_cast<std::uint32_t>(type)) + " \""
        + CArgument::GetTypeName(type) + "\" instead of \""
        + CArgument::GetTypeName(static_cast<TArgumentType>(expected)) + "\"");
    return false;
}

bool CVind::IsCommand(TMessageId id)
{
    for (const CSetRequest& set : kSetRequests)
    {
        if (id == set.id)
        {
            return true;
        }
    }
    // The examination of the backup file is the first step of a restore.
    return id == TMessageId::ccBackup || id == TMessageId::ccRestore || id == TMessageId::ccExamineBackup
           || id == TMessageId::ccUpgradeFirmware || id == TMessageId::ccToggleOem;
}

void CVind::Receive(const CMessage& message)
{
    if (!CheckSender(message))
    {
        return;
    }
    const CArgument argument = message.GetArgument1();
    // Backup and restore work on files: the unit's lock is taken only while its values are
    // read or its commands queued, not while the file is written or read.
    if (message.GetId() == TMessageId::ccBackup)
    {
        StartBackup();
        return;
    }
    // A restore reads the file twice, each time on a thread of its own: once for the operator to
    // confirm what it holds, once more when confirmed, to send what was confirmed and nothing else.
    if (message.GetId() == TMessageId::ccExamineBackup || message.GetId() == TMessageId::ccRestore)
    {
        const TServiceWork work = GetServiceWork();
        std::string busy;
        if (mBackupRead)
        {
            busy = "the backup file is still being read";
        }
        else if (work != SERVICE_IDLE)
        {
            busy = work == SERVICE_BACKUP ? "a backup of the unit is still reading it"
                                          : "the previous restore of the unit is still running";
        }
        if (!busy.empty())
        {
            ReportFailure("Restore refused: " + busy + "\n" + GetDisplayName());
            return;
        }
        // A restore names the fingerprint of the file the operator confirmed; one without (or
        // with an empty one, which no examination gives) is refused before anything is read.
        const bool restore = message.GetId() == TMessageId::ccRestore;
        if (restore && (argument.GetType() != ARGUMENT_STRING || argument.GetString().empty()))
        {
            ReportFailure("Restore refused: the restore was not confirmed; examine the backup file and confirm "
                          "what it holds first\n" + GetDisplayName());
            return;
        }
        mBackupRead.reset(
            new CBackupReader(CBackup::FilePath(), message, restore ? argument.GetString() : std::string()));
        return;
    }
    for (const CGetRequest& get : kGetRequests)
    {
        if (message.GetId() == get.id)
        {
            CMessage reply(message);
            reply.ClearArguments();
            reply.SetArgument1(get.read(*this));
            CMacro macro;
            macro.Add(reply);
            PostReply(macro);
            return;
        }
    }
    for (const CSetRequest& set : kSetRequests)
    {
        if (message.GetId() == set.id)
        {
            if (set.argumentType == ARGUMENT_UNKNOWN || CheckArgumentType(message, set.argumentType))
            {
                const std::string refusal = set.argumentType == ARGUMENT_IP_ADDRESS
                    ? TakeAddressCommand(message.GetId(), argument.GetIpAddress()) : std::string();
                if (!refusal.empty())
                {
                    ReportFailure(refusal + "\n" + GetDisplayName());
                    return;
                }
                QueueCommand(set.word + (set.format != nullptr ? set.format(argument) : std::string()));
            }
            return;
        }
    }
    if (message.GetId() == TMessageId::ccUpgradeFirmware)
    {
        if (CheckArgumentType(message, ARGUMENT_STRING))
        {
            RequestUpgrade(argument.GetString());
        }
    }
    else if (message.GetId() == TMessageId::ccToggleOem)
    {
        // The opposite of the stored flag; the next poll reads the new one back.
        CLock lock(mLock);
        QueueCommand(mOem != 0 ? "stoem0" : "stoem1");
    }
    // Anything else is ignored.
}

std::string CVind::TakeAddressCommand(TMessageId id, const CIpAddress& value)
{
    // Checked as late as the engine can: against what the unit holds and what it was sent, since
    // at such an address the unit answers nobody until it is reset by hand.
    CLock lock(mLock);
    if (id == TMessageId::ccSetIpAddress)
    {
        std::vector<CIpAddress> masks = {mSubnetMask};
        masks.insert(masks.end(), mSentSubnetMasks.begin(), mSentSubnetMasks.end());
        for (const CIpAddress& mask : masks)
        {
            const TSubnetPlace place = SubnetPlace(value, mask);
            if (place != SUBNET_HOST)
                return "IP address refused: under the mask " + mask.ToString() + ", " + value.ToString()
                    + " is the subnet's " + SubnetPlaceName(place) + " address";
        }
        mSentIpAddresses.push_back(value);
    }
    else if (id == TMessageId::ccSetSubnetMask)
    {
        std::vector<CIpAddress> addresses = {mAddress};
        addresses.insert(addresses.end(), mSentIpAddresses.begin(), mSentIpAddresses.end());
        for (const CIpAddress& address : addresses)
        {
            const TSubnetPlace place = SubnetPlace(address, value);
            if (place != SUBNET_HOST)
                return "Subnet mask refused: under " + value.ToString() + ", the unit's address "
                    + address.ToString() + " is the subnet's " + SubnetPlaceName(place) + " address";
        }
        mSentSubnetMasks.push_back(value);
    }
    return std::string();
}

void CVind::ReportFailure(const std::string& reason)
{
    LogShown(reason);
    if (mOwner)
    {
        mOwner->ReportFailure(reason);
    }
}

void CVind::ReportSuccess(const std::string& text)
{
    LogShown(text);
    if (mOwner)
    {
        mOwner->ReportSuccess(text);
    }
}

void CVind::LogShown(const std::string& text) const
{
    // The message as the operator sees it, its lines joined.
    std::string line;
    for (const std::string& part : Util::SplitLines(text))
    {
        line += (line.empty() ? "" : " | ") + part;
    }
    Log("Unit " + mAddress.ToStringWithPort() + ": " + line);
}

std::string CVind::GetDisplayName() const
{
    return Util::UnitDisplayName(GetLabel(), mAddress.ToString());
}

bool CVind::QueueCommand(const std::string& text)
{
    CLock lock(mLock);
    return AppendCommand(CByteBuffer(text), COMMAND_OPERATOR);
}

std::size_t CVind::GetQueuedCount() const
{
    CLock lock(mLock);
    return mCommands.size() + mQueries.size();
}

bool CVind::AppendCommand(const CByteBuffer& command, TCommandKind kind)
{
    if (mCommands.size() + mQueries.size() >= kMaxQueuedCommands)
    {
        Complain(mQueueFull, "\"" + command.ToString().substr(0, kWordLength) + "\"");
        return false;
    }
    if (kind == COMMAND_POLL || kind == COMMAND_DOWNLOAD)
    {
        mQueries.push_back(CQueued{command, kind});
        mQueuedPolls += kind == COMMAND_POLL ? 1 : 0;
    }
    else
    {
        mCommands.push_back(CQueued{command, kind});
    }
    if (mIdle)
    {
        mIdle = false;
        WakeTransport();
    }
    return true;
}

void CVind::Complain(CDropCounter& counter, const std::string& detail)
{
    const std::string line = counter.Count(detail, Now());
    if (!line.empty())
    {
        Log("Unit " + mAddress.ToStringWithPort() + ": " + line);
    }
}

void CVind::Poll(float dt)
{
    PollAt(dt, Now());
}

void CVind::PollAt(float dt, std::int64_t nowMs)
{
    // Every interval is measured on the settings' clock; dt is not needed.
    (void)dt;
    if (!mTransport.joinable() && (Now() < mTransportTriedMs || Now() - mTransportTriedMs >= kTransportRetryMs))
    {
        mTransportTriedMs = Now();
        StartTransport();
    }
    bool backupEnded = false;
    CBackupEnd backupEnd;
    {
        // The upgrade's and the download's times are always those of the settings' clock, on
        // which the transport thread stamps its sends.
        // Read under the lock: a stamp the transport thread made meanwhile must not lie after it
        // (that would look like a clock stepping back and resend at once).
        CLock lock(mLock);
        const std::int64_t clockMs = Now();
        DriveUpgrade(clockMs);
        PumpDownload(clockMs);
        DriveService(clockMs);
        backupEnded = EndBackupRead(backupEnd);
    }
    // A backup whose read has ended is written here, on the engine thread, outside the lock.
    if (backupEnded)
    {
        FinishBackup(backupEnd);
    }
    FinishBackupRead();
    // A clock that stepped back to before the last poll makes the poll due at once.
    const bool steppedBack = mPolled && nowMs < mNextPollMs - kPollPeriodMs;
    if (mPolled && nowMs < mNextPollMs && !steppedBack)
    {
        return;
    }
    // Keep the 5-second rhythm; after a stall of more than one period, or a step back, start
    // afresh from now.
    mNextPollMs = mPolled && !steppedBack && nowMs < mNextPollMs + kPollPeriodMs ? mNextPollMs + kPollPeriodMs
                                                                                : nowMs + kPollPeriodMs;
    mPolled = true;
    CLock lock(mLock);
    // A new list only when the previous one has left the queue: a backed-up unit is asked
    // once, not once per period.
    if (mQueuedPolls > 0)
    {
        return;
    }
    for (const char* query : kPollList)
    {
        AppendCommand(CByteBuffer(query), COMMAND_POLL);
    }
    // A new download cascade starts when the previous one has ended, and not while a backup or
    // restore reads or rebuilds the lists.
    if (gSuperuser && !mRead.IsRunning() && mServiceWork == SERVICE_IDLE)
    {
        mRead.Begin(1);
        mServiceRead.End();
        mListsAwaitingSource.clear();
        mRead.Add(kActionListCountQuery);
        PumpDownload(Now());
    }
}

void CVind::FinishBackupRead()
{
    CBackupFile::CRead read;
    if (!mBackupRead || !mBackupRead->Take(read))
    {
        return;
    }
    const std::unique_ptr<CBackupReader> done = std::move(mBackupRead);
    if (done->GetRequest().GetId() == TMessageId::ccRestore)
    {
        CBackupReader::StartRestore(*this, std::move(read), done->GetConfirmed());
    }
    else
    {
        CBackupReader::AnswerExamination(*this, done->GetRequest(), read);
    }
}

bool CVind::IsRestoreFileBeingRead() const
{
    return mBackupRead != nullptr && mBackupRead->GetRequest().GetId() == TMessageId::ccRestore;
}

void CVind::Log(const std::string& text) const
{
    if (gLogger)
    {
        gLogger->Log(kLogSender, text, kLogLevel);
    }
}
