// A unit's transport thread: sends its queued commands over UDP and reads the unit's replies.
#include "engine/Vind.h"
#include "engine/ReplyText.h"
#include "engine/RestoreWork.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>


#include <boost/lexical_cast.hpp>

#include "shared/foundation/Lock.h"

namespace
{
// One loopback socket for the whole process, from which units wake their idle transport
// threads with an empty datagram. Without it the threads wait no longer than a normal cycle.
class CWakeSocket
{
public:
    CWakeSocket()
    {
        mHandle = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (mHandle < 0)
        {
            return;
        }
        sockaddr_in local;
        std::memset(&local, 0, sizeof(local));
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(local);
        if (::bind(mHandle, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0
            || ::getsockname(mHandle, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        {
            ::close(mHandle);
            mHandle = -1;
            return;
        }
        mPort = ntohs(local.sin_port);
    }
    ~CWakeSocket()
    {
        if (mHandle >= 0)
        {
            ::close(mHandle);
        }
    }
    CWakeSocket(const CWakeSocket&) = delete;
    CWakeSocket& operator=(const CWakeSocket&) = delete;

    bool IsOpen() const { return mHandle >= 0; }

    // True for a datagram that this socket sent.
    bool IsFrom(const sockaddr_in& sender) const
    {
        return IsOpen() && ntohl(sender.sin_addr.s_addr) == INADDR_LOOPBACK && ntohs(sender.sin_port) == mPort;
    }

    void Wake(std::uint16_t port) const
    {
        if (!IsOpen() || port == 0)
        {
            return;
        }
        sockaddr_in to;
        std::memset(&to, 0, sizeof(to));
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(port);
        // A lost wake-up only delays the thread by one idle wait.
        (void)::sendto(mHandle, "", 0, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
    }

private:
    int mHandle = -1;
    std::uint16_t mPort = 0;
};

const CWakeSocket& GetWakeSocket()
{
    static const CWakeSocket wakeSocket;
    return wakeSocket;
}

std::string FormatAddress(const sockaddr_in& address)
{
    const std::uint32_t host = ntohl(address.sin_addr.s_addr);
    return CIpAddress(host, ntohs(address.sin_port)).ToStringWithPort();
}

// "%X:%X:%X:%X:%X:%X": six hexadecimal fields joined by colons, each keeping its low 8 bits.
// False unless all six are read.
bool ReadMacAddress(const std::string& text, CMacAddress& mac)
{
    const char* position = text.c_str();
    CMacAddress result;
    for (unsigned i = 0; i < CMacAddress::kByteCount; ++i)
    {
        if (i > 0)
        {
            if (*position != ':')
            {
                return false;
            }
            ++position;
        }
        char* end = nullptr;
        const unsigned long long number = std::strtoull(position, &end, 16);
        if (end == position)
        {
            return false;
        }
        result.SetByte(i, static_cast<std::uint8_t>(number & 0xFFu));
        position = end;
    }
    mac = result;
    return true;
}

// Readers of reply values: false, leaving the value, when the text does not read.
bool ReadTime(const std::string& text, CTime& time)
{
    time.Parse(text);
    return true;
}

bool ReadDate(const std::string& text, CDate& date)
{
    date.Parse(text);
    return true;
}

bool ReadVersion(const std::string& text, CVersion& version)
{
    try
    {
        version.Parse(text);
    }
    catch (const boost::bad_lexical_cast&)
    {
        return false;
    }
    return true;
}

bool ReadMask(const std::string& text, CIpAddress& mask)
{
    try
    {
        mask.Parse(text);
    }
    catch (const boost::bad_lexical_cast&)
    {
        return false;
    }
    return true;
}

bool ReadText(const std::string& text, std::string& value)
{
    value = text;
    return true;
}

// True exactly when the text starts with "1"; an empty text gives false.
bool ReadFlag(const std::string& text, bool& flag)
{
    flag = !text.empty() && text[0] == '1';
    return true;
}

// "%u", its low 16 bits.
bool ReadLow16(const std::string& text, std::uint16_t& value)
{
    std::uint32_t number = 0;
    if (!ReadUnsigned(text, number))
    {
        return false;
    }
    value = static_cast<std::uint16_t>(number & 0xFFFFu);
    return true;
}

// Reads the value into a T and hands it to the unit's setter.
template <typename T, auto Read, auto Set>
bool Apply(CVind& unit, const std::string& value)
{
    T read{};
    if (!Read(value, read))
    {
        return false;
    }
    (unit.*Set)(read);
    return true;
}

// The replies that set one property each: the word, how its value reads, which setter takes it.
struct CReplyEntry
{
    const char* word;
    bool (*apply)(CVind& unit, const std::string& value);
};

const CReplyEntry kReplies[] = {
    {"gtime", &Apply<CTime, &ReadTime, &CVind::SetTime>},
    {"gdate", &Apply<CDate, &ReadDate, &CVind::SetDate>},
    {"gverf", &Apply<CVersion, &ReadVersion, &CVind::SetVersion>},
    {"gverp", &Apply<CVersion, &ReadVersion, &CVind::SetVersionPcb>},
    {"gpser", &Apply<std::uint32_t, &ReadUnsigned, &CVind::SetPcbSerial>},
    {"gtoem", &Apply<std::uint32_t, &ReadUnsigned, &CVind::SetOem>},
    {"gmaca", &Apply<CMacAddress, &ReadMacAddress, &CVind::SetMacAddress>},
    {"gsubn", &Apply<CIpAddress, &ReadMask, &CVind::SetSubnetMask>},
    {"glabl", &Apply<std::string, &ReadText, &CVind::SetLabel>},
    {"gseme", &Apply<std::uint32_t, &ReadUnsigned, &CVind::SetMemories>},
    {"gsedu", &Apply<bool, &ReadFlag, &CVind::SetDuplicate>},
    {"gseup", &Apply<std::uint16_t, &ReadLow16, &CVind::SetSeup>},
    {"gseop", &Apply<std::uint16_t, &ReadLow16, &CVind::SetSeop>},
    {"gsela", &Apply<float, &ReadFloat, &CVind::SetSela>},
    {"gselo", &Apply<float, &ReadFloat, &CVind::SetSelo>},
    {"gseut", &Apply<std::int32_t, &ReadInteger, &CVind::SetSeut>},
};
}

void CVind::TransportMain()
{
    try
    {
        RunTransport();
    }
    catch (...)
    {
        try
        {
            Log("Unit " + mAddress.ToStringWithPort() + ": the transport thread ended on an error");
        }
        catch (...)
        {
        }
    }
    mTransportRunning.store(false);
}

int CVind::OpenSocket()
{
    const int socketHandle = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socketHandle < 0)
    {
        const std::string error = ErrorText(errno);
        CLock lock(mLock);
        Complain(mTransportFailures, "the socket could not be opened: " + error);
        return -1;
    }
    sockaddr_in local;
    std::memset(&local, 0, sizeof(local));
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = 0;
    if (::bind(socketHandle, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0)
    {
        const std::string error = ErrorText(errno);
        ::close(socketHandle);
        CLock lock(mLock);
        Complain(mTransportFailures, "the socket could not be bound: " + error);
        return -1;
    }
    sockaddr_in bound;
    socklen_t length = sizeof(bound);
    std::memset(&bound, 0, sizeof(bound));
    if (::getsockname(socketHandle, reinterpret_cast<sockaddr*>(&bound), &length) == 0)
    {
        CLock lock(mLock);
        mOwnPort = ntohs(bound.sin_port);
    }
    return socketHandle;
}

void CVind::RunTransport()
{
    // A socket that cannot be made now (no file descriptors left) is tried again later; the
    // queue meanwhile stays bounded, as the poll adds no list while the last one waits.
    int socketHandle = OpenSocket();
    while (socketHandle < 0)
    {
        const std::int64_t triedAt = Now();
        // Ends also when the source steps back.
        while (!mStop.load() && Now() >= triedAt && Now() < triedAt + kTransportRetryMs)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(kReceiveWaitMs));
        }
        if (mStop.load())
        {
            return;
        }
        socketHandle = OpenSocket();
    }
    mTransportRunning.store(true);
    const CWakeSocket& wakeSocket = GetWakeSocket();

    // One byte more than is read, for the terminator.
    std::vector<char> buffer(kReceiveBufferBytes + 1, 0);
    const std::string unitName = "Unit " + mAddress.ToStringWithPort() + ": ";

    while (!mStop.load())
    {
        try
        {
            int waitMs = kReceiveWaitMs;
            {
                CLock lock(mLock);
                // A backup or restore waiting for answers is looked at every cycle.
                mIdle = mCommands.empty() && mQueries.empty() && !mRestore
                        && !(mServiceRead.IsActive() && mRead.IsRunning()) && wakeSocket.IsOpen() && mOwnPort != 0;
                if (mIdle)
                {
                    waitMs = kIdleWaitMs;
                }
                // An upgrade step waiting for its answer is looked at when its time comes.
                const std::int64_t stepWaitMs = GetStepWaitMs(Now());
                if (stepWaitMs >= 0 && stepWaitMs < waitMs)
                {
                    waitMs = static_cast<int>(stepWaitMs);
                }
            }
            pollfd wait;
            wait.fd = socketHandle;
            wait.events = POLLIN;
            wait.revents = 0;
            const bool readable = ::poll(&wait, 1, waitMs) > 0 && (wait.revents & POLLIN) != 0;
            {
                CLock lock(mLock);
                mIdle = false;
            }
            if (mStop.load())
            {
                break;
            }
            if (readable)
            {
                sockaddr_in from;
                socklen_t fromLength = sizeof(from);
                std::memset(&from, 0, sizeof(from));
                const ssize_t received = ::recvfrom(socketHandle, buffer.data(), kReceiveBufferBytes,
                    0, reinterpret_cast<sockaddr*>(&from), &fromLength);
                if (received >= 0)
                {
                    buffer[static_cast<std::size_t>(received)] = '\0';
                    if (wakeSocket.IsFrom(from))
                    {
                        // Only a wake-up: the cycle goes on to send.
                    }
                    else if (from.sin_family == AF_INET && ntohl(from.sin_addr.s_addr) == mAddress.GetAddress())
                    {
                        // A unit that answers its own polls is alive, even when its discovery
                        // replies are lost.
                        if (ParseReply(std::string(buffer.data())) && ntohs(from.sin_port) == mAddress.GetPort())
                        {
                            SetLastSeen(Now());
                        }
                    }
                    else
                    {
                        CLock lock(mLock);
                        Complain(mStrangers, FormatAddress(from));
                    }
                }
            }
            {
                CLock lock(mLock);
                const std::int64_t nowMs = Now();
                DriveUpgrade(nowMs);
                PumpDownload(nowMs);
                DriveService(nowMs);
            }
            const int sendError = SendNextCommand(socketHandle);
            if (sendError != 0)
            {
                CLock lock(mLock);
                Complain(mFailedSends, ErrorText(sendError));
            }
        }
        catch (const std::exception& error)
        {
            Log(unitName + "transport error: " + error.what());
        }
        catch (...)
        {
            Log(unitName + "unknown transport error");
        }
    }
    ::close(socketHandle);
}

void CVind::WakeTransport()
{
    GetWakeSocket().Wake(mOwnPort);
}

int CVind::SendNextCommand(int socketHandle)
{
    CLock lock(mLock);
    std::deque<CQueued>& queue = !mCommands.empty() ? mCommands : mQueries;
    if (queue.empty())
    {
        return 0;
    }
    const CQueued command = queue.front();
    queue.pop_front();
    std::string datagram = command.bytes.ToString();
    switch (command.kind)
    {
    case COMMAND_POLL:
        --mQueuedPolls;
        break;
    case COMMAND_DOWNLOAD:
        // From now on its answer is awaited.
        mRead.Sent(datagram, Now());
        break;
    case COMMAND_CONFIRM:
        if (mRestore)
        {
            mRestore->Sent(datagram, Now());
        }
        else
        {
            // A read-back the restore stopped awaiting, still queued when it ended: its answer may
            // still come.
            mDue.Sent(datagram, Now());
        }
        break;
    case COMMAND_STEP:
    case COMMAND_REBOOT:
        StepSent(command.kind);
        break;
    case COMMAND_OPERATOR:
    case COMMAND_RESTORE:
        break;
    }
    datagram.push_back('\0');

    sockaddr_in to;
    std::memset(&to, 0, sizeof(to));
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(mAddress.GetAddress());
    to.sin_port = htons(mAddress.GetPort());
    // Never block while the unit's lock is held: a full send buffer loses the command.
    const ssize_t sent = ::sendto(socketHandle, datagram.data(), datagram.size(), MSG_DONTWAIT,
        reinterpret_cast<const sockaddr*>(&to), sizeof(to));
    return sent >= 0 ? 0 : errno;
}

bool CVind::ParseReply(const std::string& text)
{
    {
        CLock lock(mLock);
        NoteAnswer(Now());
    }
    if (text.size() < kWordLength)
    {
        return false;
    }
    const std::string word = text.substr(0, kWordLength);
    const std::string value = text.substr(kWordLength);
    for (const CReplyEntry& entry : kReplies)
    {
        if (word == entry.word)
        {
            // A value that does not read leaves the property as it was and answers nothing.
            if (entry.apply(*this, value))
            {
                // Taken for a service read, but no round trip is measured from it: the poll asks
                // the same values, so the answer may be to its ask.
                CLock lock(mLock);
                std::int64_t roundTripMs = -1;
                if (mServiceRead.IsActive())
                {
                    mRead.Take(word, Now(), roundTripMs);
                }
            }
            return true;
        }
    }
    if (word == "fprep" || word == "fupld" || word == "fveri")
    {
        ParseUploadReply(word, value);
        return true;
    }
    // The download's replies; any other reply is dropped, the acknowledgements of set commands
    // among them.
    return ParseDownloadReply(word, value);
}
