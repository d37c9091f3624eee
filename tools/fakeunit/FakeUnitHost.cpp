// The fake units' sockets, their thread, the records of what they received and the waits for tests.
#include "tools/fakeunit/FakeUnitHost.h"

#include "tools/fakeunit/FakeAddress.h"
#include "tools/fakeunit/FakeUnitProtocol.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

// Largest datagram kept whole in a record.
static const size_t kReceiveBufferBytes = 65536;
// Datagrams read from one socket per wake-up, so that one busy unit cannot starve the others.
static const int kDatagramsPerWake = 16;
// Bytes of a datagram shown in a log line.
static const size_t kLogBytes = 60;

// One fake unit with its sockets and records; every shown method reads or writes it only while
// holding the host's mMutex.
struct CFakeUnitHost::CUnitSlot
{
    CFakeUnitState state;
    int fd = -1;
    // What fd is bound to; BindUnit compares these with state.ip and state.port to decide whether
    // a new socket is needed.
    uint32_t boundIp = 0;
    uint16_t boundPort = 0;
    // Optional second socket bound to replyFromIp; it only sends and is never polled.
    int replyFd = -1;
    uint32_t replyIp = 0;
    std::vector<CFakeDatagram> received;
    bool hasSender = false;
    uint32_t lastSenderIp = 0;
    uint16_t lastSenderPort = 0;
    // A default time point is the clock's epoch, so a new unit starts out not silent.
    std::chrono::steady_clock::time_point silentUntil;

    int SendFd() const
    {
        // Replies, identify answers and test sends leave from the reply socket when there is one,
        // so they come from replyFromIp.
        return replyFd >= 0 ? replyFd : fd;
    }

    bool IsSilent() const
    {
        return std::chrono::steady_clock::now() < silentUntil;
    }
};

static sockaddr_in MakeAddress(uint32_t ip, uint16_t port)
{
    sockaddr_in address;
    std::memset(&address, 0, sizeof(address));
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(ip);
    address.sin_port = htons(port);
    return address;
}

// A non-blocking UDP socket bound to (ip, port); -1 with `error` set on failure.
static int OpenSocket(uint32_t ip, uint16_t port, uint16_t& boundPort, std::string& error)
{
    // Non-blocking, so the Run loop's reads end with EAGAIN instead of blocking.
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    sockaddr_in address = MakeAddress(ip, port);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        error = "bind " + CFakeAddress::Format(ip) + ":" + std::to_string(port) + ": " + std::strerror(errno);
        close(fd);
        return -1;
    }
    socklen_t length = sizeof(address);
    // With port 0 the system picks a free port; getsockname reads which one it was.
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    boundPort = ntohs(address.sin_port);
    return fd;
}

static bool SendTo(int fd, const std::string& bytes, uint32_t ip, uint16_t port)
{
    if (fd < 0)
    {
        return false;
    }
    sockaddr_in address = MakeAddress(ip, port);
    // True only when the whole datagram was sent; a partial or failed send gives false.
    return sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof(address))
           == static_cast<ssize_t>(bytes.size());
}

// The bytes as readable text for a log line.
static std::string Printable(const std::string& bytes)
{
    std::string text;
    for (size_t i = 0; i < bytes.size() && i < kLogBytes; ++i)
    {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        // Printable bytes are kept, others escaped: "ab" followed by a byte 0 gives "ab\x00"; more
        // than kLogBytes bytes are cut and end in "...".
        if (c >= 0x20 && c < 0x7F)
        {
            text += static_cast<char>(c);
        }
        else
        {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02X", c);
            text += escaped;
        }
    }
    if (bytes.size() > kLogBytes)
    {
        text += "...";
    }
    return text;
}

CFakeUnitHost::CFakeUnitHost()
{
}

CFakeUnitHost::~CFakeUnitHost()
{
    // Ends the thread and closes the sockets if the host is still running.
    Stop();
}

bool CFakeUnitHost::RaiseFileLimit()
{
    rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
    {
        return false;
    }
    // Raises the soft limit to the hard limit; false when either call fails.
    limit.rlim_cur = limit.rlim_max;
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

int CFakeUnitHost::AddUnit(const CFakeUnitState& state)
{
    std::unique_lock<std::mutex> lock(mMutex);
    std::unique_ptr<CUnitSlot> slot(new CUnitSlot);
    slot->state = state;
    // Bound now only while running; otherwise Start binds every unit. On failure the unit is not
    // added, -1 is returned and the error is kept.
    if (mRunning)
    {
        std::string error;
        if (!BindUnit(*slot, error))
        {
            mLastError = error;
            return -1;
        }
    }
    mUnits.push_back(std::move(slot));
    int index = static_cast<int>(mUnits.size()) - 1;
    // Touch and Wake lock mMutex themselves, so the lock is released first; Wake makes Run rebuild
    // its poll list with the new socket.
    lock.unlock();
    Touch();
    Wake();
    return index;
}

int CFakeUnitHost::AddUnit(const std::string& ip, uint16_t port)
{
    uint32_t address = 0;
    if (!CFakeAddress::Parse(ip, address))
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLastError = "not an IPv4 address: " + ip;
        return -1;
    }
    // The id follows the unit count, so a third unit gets id 3.
    CFakeUnitState state = CFakeUnitState::MakeDefault(static_cast<unsigned>(GetUnitCount()) + 1, address);
    state.port = port;
    return AddUnit(state);
}

bool CFakeUnitHost::BindUnit(CUnitSlot& slot, std::string& error)
{
    bool ok = true;
    // Rebinds when there is no socket or when state.ip or state.port differ from the bound ones;
    // port 0 binds a system port and writes it back to state.port, so the next call finds them
    // equal and keeps the socket.
    if (slot.fd < 0 || slot.boundIp != slot.state.ip || slot.boundPort != slot.state.port)
    {
        uint16_t boundPort = 0;
        int fd = OpenSocket(slot.state.ip, slot.state.port, boundPort, error);
        if (fd < 0)
        {
            // The old socket stays in place; the reply socket is still checked, and false is
            // returned at the end.
            ok = false;
        }
        else
        {
            if (slot.fd >= 0)
            {
                // Not closed here, because this round's poll list in Run may still hold it; Run
                // closes pending sockets at the start of its next round, and Stop closes them at
                // the end.
                mClosePending.push_back(slot.fd);
            }
            slot.fd = fd;
            slot.boundIp = slot.state.ip;
            slot.boundPort = boundPort;
            slot.state.port = boundPort;
        }
    }
    // Opens a reply socket when one is asked for and is missing or bound to another address; when
    // the option is cleared, the old socket goes to the deferred close list.
    if (slot.state.replyFromIp && (slot.replyFd < 0 || slot.replyIp != *slot.state.replyFromIp))
    {
        uint16_t boundPort = 0;
        int fd = OpenSocket(*slot.state.replyFromIp, 0, boundPort, error);
        if (fd < 0)
        {
            ok = false;
        }
        else
        {
            if (slot.replyFd >= 0)
            {
                mClosePending.push_back(slot.replyFd);
            }
            slot.replyFd = fd;
            slot.replyIp = *slot.state.replyFromIp;
        }
    }
    else if (!slot.state.replyFromIp && slot.replyFd >= 0)
    {
        mClosePending.push_back(slot.replyFd);
        slot.replyFd = -1;
    }
    return ok;
}

void CFakeUnitHost::CloseUnitSockets(CUnitSlot& slot)
{
    if (slot.fd >= 0)
    {
        close(slot.fd);
    }
    if (slot.replyFd >= 0)
    {
        close(slot.replyFd);
    }
    slot.fd = -1;
    slot.replyFd = -1;
    slot.boundIp = 0;
    slot.boundPort = 0;
}

bool CFakeUnitHost::Start(const std::string& discoveryAddress, uint16_t discoveryPort)
{
    // mLifecycle keeps Start and Stop from overlapping, so a thread start can never meet a join;
    // mMutex guards the data.
    std::lock_guard<std::mutex> lifecycle(mLifecycle);
    std::unique_lock<std::mutex> lock(mMutex);
    if (mRunning)
    {
        mLastError = "already running";
        return false;
    }
    uint32_t address = 0;
    if (!CFakeAddress::Parse(discoveryAddress, address))
    {
        mLastError = "not an IPv4 address: " + discoveryAddress;
        return false;
    }
    std::string error;
    int pipeFds[2];
    // The wake pipe lets other threads interrupt Run's poll; both ends are non-blocking, so a
    // writer never blocks and Run's drain loop ends.
    bool ok = pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) == 0;
    if (!ok)
    {
        error = std::string("pipe: ") + std::strerror(errno);
    }
    else
    {
        mWakeRead = pipeFds[0];
        mWakeWrite = pipeFds[1];
        mDiscoveryFd = OpenSocket(address, discoveryPort, mDiscoveryPortBound, error);
        ok = mDiscoveryFd >= 0;
    }
    for (size_t i = 0; ok && i < mUnits.size(); ++i)
    {
        ok = BindUnit(*mUnits[i], error);
    }
    // Any failure undoes everything: all sockets closed and the descriptors set to -1, so a later
    // Start begins from scratch.
    if (!ok)
    {
        for (auto& slot : mUnits)
        {
            CloseUnitSockets(*slot);
        }
        for (int fd : {mDiscoveryFd, mWakeRead, mWakeWrite})
        {
            if (fd >= 0)
            {
                close(fd);
            }
        }
        mDiscoveryFd = mWakeRead = mWakeWrite = -1;
        mDiscoveryPortBound = 0;
        mLastError = error;
        return false;
    }
    mRunning = true;
    mStop = false;
    // The generation step and notify let WaitFor callers test their conditions again.
    ++mGeneration;
    lock.unlock();
    mChanged.notify_all();
    // Started after unlocking, since Run takes mMutex at once.
    mThread = std::thread(&CFakeUnitHost::Run, this);
    return true;
}

void CFakeUnitHost::Stop()
{
    std::lock_guard<std::mutex> lifecycle(mLifecycle);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mRunning)
        {
            return;
        }
    }
    // Run checks mStop between polls; Wake interrupts a poll that may otherwise wait without
    // limit.
    mStop = true;
    Wake();
    mThread.join();

    // After the join no other thread uses the sockets, so closing them here cannot overlap a poll.
    std::unique_lock<std::mutex> lock(mMutex);
    for (auto& slot : mUnits)
    {
        CloseUnitSockets(*slot);
    }
    for (int fd : mClosePending)
    {
        close(fd);
    }
    mClosePending.clear();
    for (int fd : {mDiscoveryFd, mWakeRead, mWakeWrite})
    {
        close(fd);
    }
    mDiscoveryFd = mWakeRead = mWakeWrite = -1;
    mDiscoveryPortBound = 0;
    mRunning = false;
    ++mGeneration;
    lock.unlock();
    mChanged.notify_all();
}

bool CFakeUnitHost::IsRunning() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRunning;
}

uint16_t CFakeUnitHost::GetDiscoveryPort() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mDiscoveryPortBound;
}

std::string CFakeUnitHost::GetLastError() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLastError;
}

void CFakeUnitHost::SetLog(const std::function<void(const std::string&)>& log, bool everyDatagram)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mLog = log;
    mLogEveryDatagram = everyDatagram;
}

size_t CFakeUnitHost::GetUnitCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mUnits.size();
}

CFakeUnitState CFakeUnitHost::GetUnit(size_t unit) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    // A copy; an index out of range gives a default state.
    return unit < mUnits.size() ? mUnits[unit]->state : CFakeUnitState();
}

bool CFakeUnitHost::ChangeUnit(size_t unit, const std::function<void(CFakeUnitState&)>& change)
{
    std::unique_lock<std::mutex> lock(mMutex);
    if (unit >= mUnits.size())
    {
        return false;
    }
    CUnitSlot& slot = *mUnits[unit];
    // Runs with mMutex held, between Run's datagrams; the callback must not call back into the
    // host, whose methods lock the same std::mutex.
    change(slot.state);
    bool ok = true;
    if (mRunning)
    {
        std::string error;
        // Rebinding while running makes a changed ip, port or replyFromIp take effect at once.
        ok = BindUnit(slot, error);
        if (!ok)
        {
            mLastError = error;
        }
    }
    lock.unlock();
    Touch();
    Wake();
    return ok;
}

uint32_t CFakeUnitHost::GetBoundIp(size_t unit) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return unit < mUnits.size() ? mUnits[unit]->boundIp : 0;
}

uint16_t CFakeUnitHost::GetBoundPort(size_t unit) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return unit < mUnits.size() ? mUnits[unit]->boundPort : 0;
}

std::vector<CFakeDatagram> CFakeUnitHost::GetReceived(size_t unit) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return unit < mUnits.size() ? mUnits[unit]->received : std::vector<CFakeDatagram>();
}

std::vector<CFakeDatagram> CFakeUnitHost::GetReceived(size_t unit, const std::string& word) const
{
    // Filters a copy, so records that arrive meanwhile are not in the result.
    std::vector<CFakeDatagram> all = GetReceived(unit);
    std::vector<CFakeDatagram> matching;
    for (const CFakeDatagram& datagram : all)
    {
        if (datagram.GetWord() == word)
        {
            matching.push_back(datagram);
        }
    }
    return matching;
}

size_t CFakeUnitHost::CountReceived(size_t unit, const std::string& word) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (unit >= mUnits.size())
    {
        return 0;
    }
    const std::vector<CFakeDatagram>& received = mUnits[unit]->received;
    // An empty word counts every datagram of the unit.
    if (word.empty())
    {
        return received.size();
    }
    return static_cast<size_t>(std::count_if(received.begin(), received.end(),
                                             [&](const CFakeDatagram& d) { return d.GetWord() == word; }));
}

std::vector<CFakeDatagram> CFakeUnitHost::GetDiscoveryReceived() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mDiscoveryReceived;
}

size_t CFakeUnitHost::GetIdentifyCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mIdentifyCount;
}

std::vector<CFakeDatagram> CFakeUnitHost::GetAllReceived() const
{
    std::vector<CFakeDatagram> all;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        all = mDiscoveryReceived;
        for (const auto& slot : mUnits)
        {
            all.insert(all.end(), slot->received.begin(), slot->received.end());
        }
    }
    // Merges the discovery socket's and every unit's records into host-wide receive order.
    std::sort(all.begin(), all.end(),
              [](const CFakeDatagram& a, const CFakeDatagram& b) { return a.order < b.order; });
    return all;
}

void CFakeUnitHost::ClearReceived()
{
    // mOrder is not reset, so later datagrams go on numbering after the cleared ones.
    std::lock_guard<std::mutex> lock(mMutex);
    mDiscoveryReceived.clear();
    mIdentifyCount = 0;
    for (auto& slot : mUnits)
    {
        slot->received.clear();
    }
}

bool CFakeUnitHost::SendFromUnit(size_t unit, const std::string& bytes, const std::string& ip, uint16_t port)
{
    uint32_t address = 0;
    if (!CFakeAddress::Parse(ip, address))
    {
        return false;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    // False for a bad address, an unknown unit or an incomplete send.
    return unit < mUnits.size() && SendTo(mUnits[unit]->SendFd(), bytes, address, port);
}

bool CFakeUnitHost::SendToLastSender(size_t unit, const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Works only once the unit has received at least one datagram.
    if (unit >= mUnits.size() || !mUnits[unit]->hasSender)
    {
        return false;
    }
    const CUnitSlot& slot = *mUnits[unit];
    return SendTo(slot.SendFd(), bytes, slot.lastSenderIp, slot.lastSenderPort);
}

bool CFakeUnitHost::WaitFor(const std::function<bool()>& condition, int timeoutMs) const
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;)
    {
        // The generation is read before the condition is tested, so a change made during the test
        // makes the wait return at once; the condition runs unlocked because it usually calls
        // getters that lock mMutex.
        uint64_t generation = mGeneration;
        lock.unlock();
        if (condition())
        {
            return true;
        }
        lock.lock();
        // At the deadline the condition is tested once more, so a change just before the deadline
        // still counts.
        if (!mChanged.wait_until(lock, deadline, [&] { return mGeneration != generation; }))
        {
            lock.unlock();
            return condition();
        }
    }
}

bool CFakeUnitHost::WaitForReceived(size_t unit, const std::string& word, size_t count, int timeoutMs) const
{
    return WaitFor([&] { return CountReceived(unit, word) >= count; }, timeoutMs);
}

bool CFakeUnitHost::WaitForUnit(size_t unit, const std::function<bool(const CFakeUnitState&)>& condition,
                                int timeoutMs) const
{
    return WaitFor([&] { return condition(GetUnit(unit)); }, timeoutMs);
}

void CFakeUnitHost::Wake()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mWakeWrite >= 0)
    {
        char byte = 1;
        // A full pipe already holds a wake-up.
        (void)!write(mWakeWrite, &byte, 1);
    }
}

void CFakeUnitHost::Touch()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Signals waiters without waking Run; Wake does the opposite.
        ++mGeneration;
    }
    mChanged.notify_all();
}

void CFakeUnitHost::Run()
{
    std::vector<pollfd> fds;
    std::vector<int> owners;  // -2 wake pipe, -1 discovery, else the unit's index
    std::vector<char> buffer(kReceiveBufferBytes);
    while (!mStop)
    {
        fds.clear();
        owners.clear();
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // Pending sockets are closed before the list is rebuilt, when no poll holds them.
            for (int fd : mClosePending)
            {
                close(fd);
            }
            mClosePending.clear();
            fds.push_back(pollfd{mWakeRead, POLLIN, 0});
            owners.push_back(-2);
            fds.push_back(pollfd{mDiscoveryFd, POLLIN, 0});
            owners.push_back(-1);
            // Rebuilt each round, so units added or rebound since the last round are polled.
            for (size_t i = 0; i < mUnits.size(); ++i)
            {
                fds.push_back(pollfd{mUnits[i]->fd, POLLIN, 0});
                owners.push_back(static_cast<int>(i));
            }
        }
        int waitMs = -1;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // Sends due delayed replies and gets the wait until the next one; -1 lets poll sleep
            // until a datagram or a wake byte arrives.
            waitMs = SendDueReplies();
        }
        // An interrupted poll is retried; any other error is kept and ends the loop.
        if (poll(fds.data(), fds.size(), waitMs) < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            std::lock_guard<std::mutex> lock(mMutex);
            mLastError = std::string("poll: ") + std::strerror(errno);
            break;
        }
        // Checked right after poll, so a Wake from Stop ends the loop without reading pending
        // datagrams.
        if (mStop)
        {
            break;
        }
        std::vector<std::string> log;
        for (size_t i = 0; i < fds.size(); ++i)
        {
            // POLLERR is included so that a socket error, such as a refused earlier send, is taken
            // up by recvfrom below.
            if ((fds[i].revents & (POLLIN | POLLERR)) == 0)
            {
                continue;
            }
            if (owners[i] == -2)
            {
                char drain[64];
                // Reads every wake byte, so several Wakes cause only one extra round.
                while (read(fds[i].fd, drain, sizeof(drain)) > 0)
                {
                }
                continue;
            }
            // Remaining datagrams are read in the next round, since poll reports the socket again.
            for (int n = 0; n < kDatagramsPerWake; ++n)
            {
                sockaddr_in from;
                socklen_t fromLength = sizeof(from);
                ssize_t size = recvfrom(fds[i].fd, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                        reinterpret_cast<sockaddr*>(&from), &fromLength);
                if (size < 0)
                {
                    // EAGAIN: read everything; other errors (such as a refused earlier send) are skipped.
                    if (errno == EAGAIN || errno == EWOULDBLOCK)
                    {
                        break;
                    }
                    continue;
                }
                std::string bytes(buffer.data(), static_cast<size_t>(size));
                uint32_t ip = ntohl(from.sin_addr.s_addr);
                uint16_t port = ntohs(from.sin_port);
                if (owners[i] == -1)
                {
                    HandleDiscoveryDatagram(bytes, ip, port, log);
                }
                else
                {
                    HandleUnitDatagram(static_cast<size_t>(owners[i]), bytes, ip, port, log);
                }
            }
        }
        // The log function is copied and called without the lock, so it may call host methods.
        std::function<void(const std::string&)> logFunction;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            logFunction = mLog;
        }
        if (logFunction)
        {
            for (const std::string& line : log)
            {
                logFunction(line);
            }
        }
        // Wakes WaitFor callers; they go on only when the generation has changed.
        mChanged.notify_all();
    }
}

int CFakeUnitHost::SendDueReplies()
{
    const auto now = std::chrono::steady_clock::now();
    size_t sent = 0;
    // mDelayed is kept sorted by due time, so the due replies form a prefix that is sent in order
    // and erased in one step.
    while (sent < mDelayed.size() && mDelayed[sent].due <= now)
    {
        const CDelayedReply& reply = mDelayed[sent];
        // Entries whose unit index no longer exists are skipped.
        if (reply.unit < mUnits.size())
        {
            SendTo(mUnits[reply.unit]->SendFd(), reply.bytes, reply.ip, reply.port);
        }
        ++sent;
    }
    mDelayed.erase(mDelayed.begin(), mDelayed.begin() + static_cast<std::ptrdiff_t>(sent));
    if (mDelayed.empty())
    {
        return -1;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(mDelayed.front().due - now).count();
    // Rounds up so poll never wakes early: a reply due in 2.7 ms truncates to 2 and waits 3, one
    // due in 0.3 ms waits 1.
    return static_cast<int>(wait) + 1;
}

void CFakeUnitHost::HandleDiscoveryDatagram(const std::string& bytes, uint32_t ip, uint16_t port,
                                            std::vector<std::string>& log)
{
    std::lock_guard<std::mutex> lock(mMutex);
    CFakeDatagram datagram;
    datagram.order = ++mOrder;
    datagram.bytes = bytes;
    datagram.senderIp = ip;
    datagram.senderPort = port;
    datagram.handling = FAKE_REJECTED;
    std::string sender = CFakeAddress::Format(ip) + ":" + std::to_string(port);
    // Each unit that is not silent answers an identify from its own send socket to the sender; the
    // log shows, for example, "3 of 5 units answered" when two are silent or their sends fail.
    if (CFakeUnitProtocol::IsIdentify(bytes))
    {
        ++mIdentifyCount;
        datagram.handling = FAKE_ANSWERED;
        size_t replies = 0;
        for (auto& slot : mUnits)
        {
            if (slot->state.discoverySilent || slot->IsSilent())
            {
                continue;
            }
            if (SendTo(slot->SendFd(), CFakeUnitProtocol::BuildIdentifyReply(slot->state), ip, port))
            {
                ++replies;
            }
        }
        log.push_back("identify from " + sender + ": " + std::to_string(replies) + " of "
                      + std::to_string(mUnits.size()) + " units answered");
    }
    else if (mLogEveryDatagram)
    {
        // Other datagrams are kept as rejected and are logged only when every datagram is logged.
        log.push_back("discovery socket: ignored \"" + Printable(bytes) + "\" from " + sender);
    }
    mDiscoveryReceived.push_back(datagram);
    ++mGeneration;
}

void CFakeUnitHost::HandleUnitDatagram(size_t unit, const std::string& bytes, uint32_t ip, uint16_t port,
                                       std::vector<std::string>& log)
{
    std::lock_guard<std::mutex> lock(mMutex);
    CUnitSlot& slot = *mUnits[unit];
    CFakeDatagram datagram;
    datagram.order = ++mOrder;
    datagram.unit = static_cast<int>(unit);
    datagram.bytes = bytes;
    datagram.senderIp = ip;
    datagram.senderPort = port;
    // The sender is kept even for muted units, so SendToLastSender works for them too.
    slot.hasSender = true;
    slot.lastSenderIp = ip;
    slot.lastSenderPort = port;

    // A unit that left the network (silent on discovery) answers its commands no more either.
    if (slot.IsSilent() || slot.state.discoverySilent)
    {
        // A muted datagram is recorded but not handled, so the unit's state stays unchanged.
        datagram.handling = FAKE_MUTED;
    }
    else
    {
        // Updates the state and fills the reply; an empty reply means nothing is sent.
        datagram.handling = CFakeUnitProtocol::HandleDatagram(slot.state, bytes, datagram.reply);
        // replyTwice sends the reply twice; a rejected datagram has no reply and sends nothing.
        const int copies = slot.state.replyTwice ? 2 : 1;
        for (int copy = 0; copy < copies && !datagram.reply.empty(); ++copy)
        {
            // The second copy is later by copyLateMs: replyDelayMs 0 and copyLateMs 50 send the
            // first copy at once and queue the second for 50 ms.
            const int delayMs = slot.state.replyDelayMs + (copy > 0 ? slot.state.copyLateMs : 0);
            if (delayMs > 0)
            {
                const CDelayedReply delayed{std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs),
                                            unit, datagram.reply, ip, port};
                // After every reply due no later: each unit's replies keep their order.
                mDelayed.insert(std::upper_bound(mDelayed.begin(), mDelayed.end(), delayed,
                                                 [](const CDelayedReply& a, const CDelayedReply& b) {
                                                     // Inserting after equal due times keeps replies with
                                                     // the same due time in the order they were made.
                                                     return a.due < b.due;
                                                 }),
                                delayed);
            }
            else if (!SendTo(slot.SendFd(), datagram.reply, ip, port))
            {
                mLastError = "unit " + std::to_string(unit) + ": send failed: " + std::strerror(errno);
            }
        }
        std::string word = datagram.GetWord();
        bool handled = datagram.handling == FAKE_ANSWERED || datagram.handling == FAKE_APPLIED
                       || datagram.handling == FAKE_REPLY_DROPPED;
        // Only a handled "fupgr" starts the reboot silence; rejected or dropped ones do not.
        int silenceMs = handled && word == "fupgr" ? slot.state.rebootSilenceMs : 0;
        // silentAfterWord acts once, on the first handled datagram of that word; the longer of the
        // two silences is used.
        if (handled && !slot.state.silentAfterWordDone && !word.empty() && word == slot.state.silentAfterWord)
        {
            slot.state.silentAfterWordDone = true;
            silenceMs = std::max(silenceMs, slot.state.silentAfterWordMs);
            // A negative length: muted until the test says otherwise.
            slot.state.mute = slot.state.mute || slot.state.silentAfterWordMs < 0;
            log.push_back("unit " + std::to_string(unit + 1) + " " + CFakeAddress::Format(slot.boundIp) + ": silent for "
                          + std::to_string(slot.state.silentAfterWordMs) + " ms after its first \"" + word + "\"");
        }
        if (silenceMs > 0)
        {
            // Silence counts from now; while it lasts the unit is muted and left out of identify
            // answers.
            slot.silentUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(silenceMs);
        }
        // A new IP address ("sipad") moves the unit's socket there.
        std::string error;
        // BindUnit defers closing the old socket, because this round's poll list still holds it.
        if (handled && word == "sipad" && !BindUnit(slot, error))
        {
            mLastError = "unit " + std::to_string(unit) + ": " + error;
        }
    }

    std::string word = datagram.GetWord();
    // Words starting with 'g' count as queries; they and "fupld" are logged only when every
    // datagram is logged, which keeps the log short during polls and uploads.
    bool query = !word.empty() && word[0] == 'g';
    if (mLogEveryDatagram || (!query && word != "fupld"))
    {
        std::string line = "unit " + std::to_string(unit + 1) + " " + CFakeAddress::Format(slot.boundIp) + ": \""
                           + Printable(bytes) + "\" " + FakeHandlingName(datagram.handling);
        if (!datagram.reply.empty())
        {
            line += ", replied \"" + Printable(datagram.reply) + "\"";
        }
        log.push_back(line);
    }
    // Every datagram is recorded with its handling and reply, muted ones included; the generation
    // step lets waiters see it after Run's notify.
    slot.received.push_back(datagram);
    ++mGeneration;
}
