// The engine's list of units: discovery thread, intake, expiry and the requests of module 89.
#include "engine/VindManager.h"
#include "engine/ReplyText.h"

#include "engine/Engine.h"
#include "engine/Vind.h"
#include "shared/foundation/Lock.h"
#include "shared/foundation/Logger.h"
#include "shared/foundation/XmlInput.h"
#include "shared/values/Macro.h"
#include "shared/values/Message.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <tinyxml.h>

#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>


namespace
{
const char* const kSender = "VindManager";
const char* const kDiscoveryThreadName = "Discovery";
const char* const kReplyElement = "kelmar_identify";
const char* const kUnitLabel = "Kalvind";
const std::uint32_t kLimitedBroadcast = 0xFFFFFFFFu;

void Log(const std::string& text)
{
    if (gLogger != nullptr)
    {
        gLogger->Log(kSender, text, 1);
    }
}

// Failures that leave the engine without units go to standard error as well as the log.
void Report(const std::string& text)
{
    std::fprintf(stderr, "[%s] %s\n", kSender, text.c_str());
    Log(text);
}

bool IsBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

bool IsMulticast(std::uint32_t address)
{
    return (address >> 28) == 0xE;
}

std::string AddressText(std::uint32_t address)
{
    return CIpAddress(address).ToString();
}

// The number of an "ip" text's fifth piece (after four separators '.' or ':'), the port, read
// before it is cut to 16 bits; 0 when the text has no fifth piece.
std::uint32_t PortPieceOf(const std::string& text)
{
    std::string::size_type start = 0;
    for (unsigned separators = 0; separators < 4; ++separators)
    {
        const std::string::size_type end = text.find_first_of(".:", start);
        if (end == std::string::npos)
        {
            return 0;
        }
        start = end + 1;
    }
    const std::string::size_type end = text.find_first_of(".:", start);
    return boost::lexical_cast<std::uint32_t>(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
}
}

CVindManager::CVindManager(CEngine* engine, const CEngineSettings& settings)
    : mEngine(engine)
    , mSettings(settings)
    , mMaxUnits(std::min(settings.maxUnits, CEngineSettings::kMaxUnits))
{
    mLock = CreateMutexCell();
    mLastExpiryPassMs = mSettings.GetSteadyMilliseconds();
    mDiscoveryRunning.store(true);
    try
    {
        mDiscovery = mSettings.StartThread(kDiscoveryThreadName, [this]() { RunDiscovery(); });
    }
    catch (const std::exception& error)
    {
        mDiscoveryRunning.store(false);
        Report(std::string("The discovery thread could not be started (") + error.what()
               + "): running without units");
    }
}

CVindManager::~CVindManager()
{
    mStop.store(true);
    if (mDiscovery.joinable())
    {
        mDiscovery.join();
    }
    for (;;)
    {
        CVind* unit = nullptr;
        {
            CLock lock(mLock);
            if (mUnits.empty())
            {
                break;
            }
            unit = mUnits.back();
            mUnits.pop_back();
        }
        // The program ends: a backup or restore cut short is logged as such, not reported.
        unit->EndServiceWork(true);
        delete unit;
    }
    {
        CLock lock(mLock);
        mAddresses.clear();
        FlushDrop(mWrongPeer);
        FlushDrop(mQueueFull);
    }
    FlushDrop(mSendFailed);
    FlushDrop(mOverLimit);
    DestroyMutexCell(mLock);
}

void CVindManager::Update(float seconds)
{
    for (CVind* unit : mUnits)
    {
        unit->Poll(seconds);
    }
    const std::int64_t now = mSettings.GetSteadyMilliseconds();
    bool changed = false;
    // The replies that arrived first: after a stall of the engine thread they show which units
    // are still there, before the expiry pass judges them by their last reply.
    TakeInAddresses(now, changed);
    // A monotonic source that stepped back makes the pass due at once (it re-bases every time).
    if (now < mLastExpiryPassMs || now - mLastExpiryPassMs >= kExpiryPassPeriodMs)
    {
        ExpireUnits(now, changed);
    }
    if (changed)
    {
        Notify(NOTIFY_LIST);
    }
}

void CVindManager::ExpireUnits(std::int64_t nowMs, bool& changed)
{
    std::vector<CVind*> gone;
    {
        CLock lock(mLock);
        for (std::size_t i = mUnits.size(); i-- > 0;)
        {
            const std::int64_t seen = mUnits[i]->GetLastSeen();
            if (seen > nowMs)
            {
                // The source stepped back: count the unit's ten seconds from now.
                mUnits[i]->SetLastSeen(nowMs);
            }
            else if (nowMs - seen > kUnitExpiryMs)
            {
                gone.push_back(mUnits[i]);
                mUnits.erase(mUnits.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        mLastExpiryPassMs = nowMs;
    }
    // Outside the lock: deleting a unit waits for its transport thread, which may want the lock.
    for (CVind* unit : gone)
    {
        // A backup or restore it was doing failed, and the operator is told.
        unit->EndServiceWork(false);
        // The screen tells of an examination whose unit left; a confirmed restore is told here.
        if (unit->IsRestoreFileBeingRead())
        {
            unit->ReportFailure("Restore failed: the unit left the list while the backup file was read; nothing was "
                                "sent\n" + unit->GetDisplayName());
        }
        unit->ReportUpgradeCutShort();
        delete unit;
    }
    changed = changed || !gone.empty();
}

void CVindManager::TakeInAddresses(std::int64_t nowMs, bool& changed)
{
    CLock lock(mLock);
    while (!mAddresses.empty())
    {
        const CIpAddress address = mAddresses.front();
        mAddresses.pop_front();
        auto known = std::find_if(mUnits.begin(), mUnits.end(),
                                  [&address](const CVind* unit) { return unit->GetIpAddress() == address; });
        if (known != mUnits.end())
        {
            (*known)->SetLastSeen(nowMs);
            continue;
        }
        if (mUnits.size() >= mMaxUnits)
        {
            CountDrop(mOverLimit, "discovered units beyond the limit of " + std::to_string(mMaxUnits)
                      + " (last: " + address.ToStringWithPort() + ")", nowMs);
            continue;
        }
        // Made under the lock so that the unit has its index from its first moment on.
        CVind* unit = nullptr;
        try
        {
            unit = new CVind(this, address, mSettings, NewIdentity());
        }
        catch (const std::exception& error)
        {
            Log("Unit " + address.ToStringWithPort() + " could not be made: " + error.what());
            continue;
        }
        unit->SetLastSeen(nowMs);
        mUnits.push_back(unit);
        changed = true;
    }
}

std::int32_t CVindManager::NewIdentity()
{
    for (;;)
    {
        mLastIdentity = mLastIdentity == INT32_MAX ? 1 : mLastIdentity + 1;
        if (GetVindByIdentity(mLastIdentity) == nullptr)
        {
            return mLastIdentity;
        }
    }
}

void CVindManager::Dispatch(const CMessage& message)
{
    if (message.GetModule() == TModuleId::VindManager)
    {
        Receive(message);
        return;
    }
    if (message.GetModule() != TModuleId::Vind)
    {
        return;
    }
    const std::int32_t index = message.GetIndex1();
    CVind* unit = index < 0 ? nullptr : GetVind(static_cast<std::uint32_t>(index));
    // A request that names its unit reaches that unit, also when the list moved it, and no
    // other: a unit that has left takes nothing.
    const std::int32_t identity = message.GetIndex2();
    if (identity > 0 && (unit == nullptr || unit->GetIdentity() != identity))
    {
        unit = GetVindByIdentity(identity);
        if (unit == nullptr)
        {
            Log("Dropped request " + std::to_string(static_cast<std::uint32_t>(message.GetId())) + " for unit "
                + std::to_string(identity) + ": it has left the list");
            if (CVind::IsCommand(message.GetId()))
            {
                // The operator chose a unit that left before the screen knew: nothing was sent.
                ReportFailure("Nothing sent: the unit has left the list");
            }
        }
    }
    if (unit == nullptr)
    {
        return;
    }
    // A request that names its unit's address is carried out only by that unit, so one queued
    // just before the list shifted never reaches another unit.
    const CIpAddress sender = message.GetSender();
    const bool hasSender = sender.GetAddress() != 0 || sender.GetPort() != 0;
    if (hasSender && sender != unit->GetIpAddress())
    {
        Log("Dropped request " + std::to_string(static_cast<std::uint32_t>(message.GetId())) + " for unit "
            + std::to_string(index) + ": it was meant for " + sender.ToStringWithPort() + ", the unit is "
            + unit->GetIpAddress().ToStringWithPort());
        return;
    }
    unit->Receive(message);
}

void CVindManager::Receive(const CMessage& message)
{
    CMessage reply(message);
    reply.ClearArguments();
    CMacro macro;
    if (message.GetId() == TMessageId::GetCount)
    {
        ListIdentities(message, macro);
        reply.SetArgument1(CArgument(static_cast<std::uint32_t>(mUnits.size())));
        macro.Add(reply);
    }
    if (macro.GetCount() > 0)
    {
        SendToProxy(macro);
    }
}

void CVindManager::ListIdentities(const CMessage& request, CMacro& macro) const
{
    CMessage entry(request);
    entry.ClearArguments();
    entry.SetId(TMessageId::ccGetIdentity);
    for (std::size_t i = 0; i < mUnits.size(); ++i)
    {
        entry.SetIndex1(static_cast<std::int32_t>(i));
        entry.SetArgument1(CArgument(static_cast<std::uint32_t>(mUnits[i]->GetIdentity())));
        macro.Add(entry);
    }
}

void CVindManager::Notify(TNotify code)
{
    CMessage message(TModuleId::VindManager, TMessageId::Notify);
    message.SetArgument1(CArgument(static_cast<std::uint32_t>(code)));
    NotifyProxy(message);
}

void CVindManager::NotifyProxy(const CMessage& message)
{
    if (mEngine != nullptr)
    {
        mEngine->NotifyProxy(message);
    }
}

void CVindManager::ReportFailure(const std::string& reason)
{
    PostSound(TMessageId::ccBeepFailure, reason);
}

void CVindManager::ReportSuccess(const std::string& text)
{
    PostSound(TMessageId::ccBeepSuccess, text);
}

void CVindManager::PostSound(TMessageId sound, const std::string& text)
{
    CMessage message(TModuleId::Engine, sound);
    message.SetArgument1(CArgument(text));
    CMacro macro;
    macro.Add(message);
    SendToProxy(macro);
}

void CVindManager::SendToProxy(const CMacro& macro)
{
    if (mEngine != nullptr)
    {
        mEngine->SendToProxy(macro);
    }
}

CVind* CVindManager::GetVind(std::uint32_t index) const
{
    CLock lock(mLock);
    return index < mUnits.size() ? mUnits[index] : nullptr;
}

CVind* CVindManager::GetVindByIdentity(std::int32_t identity) const
{
    // Only the engine thread changes the list, so it reads it without the lock.
    auto found = std::find_if(mUnits.begin(), mUnits.end(),
                              [identity](const CVind* unit) { return unit->GetIdentity() == identity; });
    return found == mUnits.end() ? nullptr : *found;
}

unsigned CVindManager::GetCount() const
{
    CLock lock(mLock);
    return static_cast<unsigned>(mUnits.size());
}

int CVindManager::IndexOf(const CVind* vind) const
{
    CLock lock(mLock);
    auto found = std::find(mUnits.begin(), mUnits.end(), vind);
    return found == mUnits.end() ? -1 : static_cast<int>(found - mUnits.begin());
}

bool CVindManager::FindByAddress(const CIpAddress& address) const
{
    CLock lock(mLock);
    return std::any_of(mUnits.begin(), mUnits.end(),
                       [&address](const CVind* unit) { return unit->GetIpAddress() == address; });
}

bool CVindManager::ReadIdentifyReply(const std::string& text, CIpAddress& address)
{
    // The XML library's error status is not looked at: what it built before an error counts.
    TiXmlDocument document;
    ParseXmlInput(document, text);
    TiXmlNode* node = document.FirstChild(kReplyElement);
    const TiXmlElement* root = node != nullptr ? node->ToElement() : nullptr;
    if (root == nullptr)
    {
        return false;
    }
    CIpAddress announced;
    // The port as written, so that one beyond 16 bits is not taken for a smaller one.
    std::uint32_t port = 0;
    try
    {
        for (const TiXmlElement* child = root->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement())
        {
            const TiXmlNode* first = child->FirstChild();
            const TiXmlText* textNode = first != nullptr ? first->ToText() : nullptr;
            if (textNode == nullptr || IsBlank(textNode->ValueStr()))
            {
                continue;
            }
            if (child->ValueStr() == "ip")
            {
                announced.Parse(textNode->ValueStr());
                port = PortPieceOf(textNode->ValueStr());
            }
            else if (child->ValueStr() == "port")
            {
                port = boost::lexical_cast<std::uint32_t>(textNode->ValueStr());
                announced.SetPort(static_cast<std::uint16_t>(port));
            }
        }
    }
    catch (const boost::bad_lexical_cast&)
    {
        return false;
    }
    const char* label = root->Attribute("label");
    if (label == nullptr || std::strcmp(label, kUnitLabel) != 0)
    {
        return false;
    }
    // No unit can be reached without a port: such a reply would list a unit that every
    // command fails to.
    if (port < kMinUnitPort || port > kMaxUnitPort)
    {
        return false;
    }
    address = announced;
    return true;
}

bool CVindManager::IsAcceptablePeer(std::uint32_t source, std::uint32_t announced)
{
    return source == announced && announced != 0 && announced != kLimitedBroadcast && !IsMulticast(announced);
}

bool CVindManager::ParseIdentifyReply(const std::string& text, std::uint32_t source)
{
    CIpAddress announced;
    if (!ReadIdentifyReply(text, announced))
    {
        return false;
    }
    const std::int64_t now = mSettings.GetSteadyMilliseconds();
    CLock lock(mLock);
    if (!IsAcceptablePeer(source, announced.GetAddress()))
    {
        CountDrop(mWrongPeer, "discovery replies not sent from the address they announce (last: from "
                  + AddressText(source) + ", announcing " + announced.ToString() + ")", now);
        return false;
    }
    if (mAddresses.size() >= kMaxQueuedAddresses)
    {
        CountDrop(mQueueFull, "discovery replies: too many waiting (last: " + announced.ToStringWithPort() + ")", now);
        return false;
    }
    mAddresses.push_back(announced);
    return true;
}

void CVindManager::CountDrop(CDropCounter& drop, const std::string& what, std::int64_t nowMs)
{
    const std::string line = drop.Count(what, nowMs);
    if (!line.empty())
    {
        Log("Dropped " + line);
    }
}

void CVindManager::FlushDrop(CDropCounter& drop)
{
    const std::string line = drop.Flush();
    if (!line.empty())
    {
        Log("Dropped " + line);
    }
}

void CVindManager::RunDiscovery()
{
    const int handle = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (handle < 0)
    {
        mDiscoveryRunning.store(false);
        Report("The discovery socket could not be opened (" + ErrorText(errno) + "): running without units");
        return;
    }
    const int yes = 1;
    // Room for the replies of many units answering at once; the system may grant less.
    const int bufferBytes = static_cast<int>(kSocketBufferBytes);
    ::setsockopt(handle, SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof bufferBytes);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = 0;
    if (::setsockopt(handle, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes) != 0
        || ::bind(handle, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
    {
        const int error = errno;
        ::close(handle);
        mDiscoveryRunning.store(false);
        Report("The discovery socket could not be set up (" + ErrorText(error) + "): running without units");
        return;
    }

    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(mSettings.discoveryTarget.GetAddress());
    target.sin_port = htons(mSettings.discoveryTarget.GetPort());
    std::vector<char> buffer(kReceiveBufferBytes);
    bool identifySent = false;
    std::int64_t lastIdentifyMs = 0;
    while (!mStop.load())
    {
        pollfd wait{};
        wait.fd = handle;
        wait.events = POLLIN;
        if (::poll(&wait, 1, static_cast<int>(kReceiveWaitMs)) > 0 && (wait.revents & POLLIN) != 0)
        {
            // The datagrams waiting now. A datagram longer than the buffer is cut at its size;
            // nothing is written past it.
            for (unsigned n = 0; n < kMaxRepliesPerCycle && !mStop.load(); ++n)
            {
                sockaddr_in from{};
                socklen_t length = sizeof from;
                const ssize_t received = ::recvfrom(handle, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                                    reinterpret_cast<sockaddr*>(&from), &length);
                if (received < 0)
                {
                    break;
                }
                try
                {
                    ParseIdentifyReply(std::string(buffer.data(), static_cast<std::size_t>(received)),
                                       ntohl(from.sin_addr.s_addr));
                }
                catch (const std::exception& error)
                {
                    Log(std::string("A discovery reply could not be read: ") + error.what());
                }
            }
        }
        const std::int64_t now = mSettings.GetSteadyMilliseconds();
        // Due also when the source stepped back, so discovery never waits for it to catch up.
        if (!identifySent || now < lastIdentifyMs || now - lastIdentifyMs > kIdentifyPeriodMs)
        {
            if (::sendto(handle, kIdentifyKeyword, kIdentifyBytes, MSG_DONTWAIT,
                         reinterpret_cast<const sockaddr*>(&target), sizeof target) < 0)
            {
                const int error = errno;
                CountDrop(mSendFailed, "identify datagrams that could not be sent to "
                          + mSettings.discoveryTarget.ToStringWithPort() + " (last: " + ErrorText(error) + ")", now);
            }
            identifySent = true;
            lastIdentifyMs = now;
        }
    }
    ::close(handle);
}
