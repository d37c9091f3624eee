// Test helpers of the engine and proxy tests: a recording receiver, the test clock, a UDP socket
// on a loopback address, the test logger and a pump that plays the GUI thread.
#pragma once

#include "engine/Engine.h"
#include "engine/MacroReceiver.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"
#include "shared/values/Macro.h"
#include "shared/values/Message.h"

#include <boost/filesystem.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

// Keeps every message of every delivered macro, in delivery order.
class CProbeReceiver : public CMacroReceiver
{
public:
    void Receive(const CMacro& macro) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        ++mMacros;
        for (unsigned i = 0; i < macro.GetCount(); ++i)
        {
            mMessages.push_back(macro.GetMessageAt(i));
        }
    }

    std::vector<CMessage> GetMessages() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mMessages;
    }

    // Messages of one module: the engine thread's own components (the firmware
    // list) post beside the object a test drives.
    std::vector<CMessage> GetMessagesOf(TModuleId module) const
    {
        std::vector<CMessage> found;
        for (const CMessage& message : GetMessages())
        {
            if (message.GetModule() == module)
                found.push_back(message);
        }
        return found;
    }

    size_t GetMacroCount() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mMacros;
    }

    // Notifications of the module carrying the code.
    size_t CountNotify(TModuleId module, TNotify code) const
    {
        size_t count = 0;
        for (const CMessage& message : GetMessages())
        {
            if (message.GetModule() == module && message.GetId() == TMessageId::Notify
                && message.GetArgument1().GetUnsigned() == static_cast<std::uint32_t>(code))
            {
                ++count;
            }
        }
        return count;
    }

    // Replies (not notifications) of the module and message id, in delivery order.
    std::vector<CMessage> GetReplies(TModuleId module, TMessageId id) const
    {
        std::vector<CMessage> replies;
        for (const CMessage& message : GetMessages())
        {
            if (message.GetModule() == module && message.GetId() == id)
            {
                replies.push_back(message);
            }
        }
        return replies;
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mMessages.clear();
        mMacros = 0;
    }

private:
    mutable std::mutex mMutex;
    std::vector<CMessage> mMessages;
    size_t mMacros = 0;
};

// The one test clock of the engine and proxy tests: a steady millisecond source that moves only
// when the test moves it, or that follows the real steady clock shifted by what the test adds.
class CProbeClock
{
public:
    explicit CProbeClock(bool followsRealTime = false) : mFollows(followsRealTime) {}

    CEngineSettings::TSteadySource Source() const
    {
        std::shared_ptr<std::atomic<std::int64_t>> now = mNow;
        if (mFollows)
        {
            return [now]() { return RealMs() + now->load(); };
        }
        return [now]() { return now->load(); };
    }
    // A manual clock reads ms from now on; a following one is shifted so that it does.
    void Set(std::int64_t ms) { mNow->store(mFollows ? ms - RealMs() : ms); }
    void Advance(std::int64_t ms) { mNow->fetch_add(ms); }
    std::int64_t Get() const { return mFollows ? RealMs() + mNow->load() : mNow->load(); }

    // Settings whose clock is this one.
    CEngineSettings Settings(CEngineSettings settings = CEngineSettings()) const
    {
        settings.steadyMilliseconds = Source();
        return settings;
    }

private:
    static std::int64_t RealMs()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    bool mFollows;
    std::shared_ptr<std::atomic<std::int64_t>> mNow = std::make_shared<std::atomic<std::int64_t>>(0);
};

// A UDP socket bound to a loopback address and a port chosen by the system.
class CProbeSocket
{
public:
    explicit CProbeSocket(const std::string& ip = "127.0.0.1")
    {
        mFd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = 0;
        inet_pton(AF_INET, ip.c_str(), &address.sin_addr);
        if (mFd >= 0 && bind(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        {
            socklen_t length = sizeof address;
            getsockname(mFd, reinterpret_cast<sockaddr*>(&address), &length);
            mIp = ntohl(address.sin_addr.s_addr);
            mPort = ntohs(address.sin_port);
        }
    }
    ~CProbeSocket()
    {
        if (mFd >= 0)
        {
            close(mFd);
        }
    }
    CProbeSocket(const CProbeSocket&) = delete;
    CProbeSocket& operator=(const CProbeSocket&) = delete;

    bool IsOpen() const { return mPort != 0; }
    std::uint32_t GetIp() const { return mIp; }
    std::uint16_t GetPort() const { return mPort; }

    // One datagram, waiting at most timeoutMs.
    bool Receive(std::string& bytes, std::uint32_t& ip, std::uint16_t& port, int timeoutMs)
    {
        pollfd entry{mFd, POLLIN, 0};
        if (poll(&entry, 1, timeoutMs) <= 0)
        {
            return false;
        }
        char buffer[65536];
        sockaddr_in from{};
        socklen_t length = sizeof from;
        ssize_t got = recvfrom(mFd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (got < 0)
        {
            return false;
        }
        bytes.assign(buffer, static_cast<size_t>(got));
        ip = ntohl(from.sin_addr.s_addr);
        port = ntohs(from.sin_port);
        return true;
    }

    bool Receive(std::string& bytes, int timeoutMs)
    {
        std::uint32_t ip = 0;
        std::uint16_t port = 0;
        return Receive(bytes, ip, port, timeoutMs);
    }

    bool SendTo(const std::string& bytes, std::uint32_t ip, std::uint16_t port)
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(ip);
        return sendto(mFd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to)
            == static_cast<ssize_t>(bytes.size());
    }

private:
    int mFd = -1;
    std::uint32_t mIp = 0;
    std::uint16_t mPort = 0;
};

// The one test logger of the engine and proxy tests: installs a logger that keeps its lines in
// memory (no data folder) as gLogger for the lifetime of the object, and puts back what was
// there. Make it before any engine object and destroy it after the last.
class CProbeLog
{
public:
    CProbeLog()
        : mSaved(gLogger), mDataDirectory(gDataDirectory)
    {
        gDataDirectory.clear();
        gLogger = new CLogger(1);
    }
    ~CProbeLog()
    {
        delete gLogger;
        gLogger = mSaved;
        gDataDirectory = mDataDirectory;
    }
    CProbeLog(const CProbeLog&) = delete;
    CProbeLog& operator=(const CProbeLog&) = delete;

    size_t CountContaining(const std::string& part) const
    {
        return Find("", part).size();
    }

    // Texts of the lines of one sender (any sender when empty) that contain the fragment.
    std::vector<std::string> Find(const std::string& sender, const std::string& fragment) const
    {
        std::vector<std::string> found;
        for (const CLogLine& line : gLogger->GetLines())
        {
            if ((sender.empty() || line.GetSender() == sender) && line.GetText().find(fragment) != std::string::npos)
            {
                found.push_back(line.GetText());
            }
        }
        return found;
    }

private:
    CLogger* mSaved;
    boost::filesystem::path mDataDirectory;
};

// The names of the process's threads, as top -H and a debugger show them.
inline std::vector<std::string> ThreadNames()
{
    std::vector<std::string> names;
    for (const boost::filesystem::directory_entry& task : boost::filesystem::directory_iterator("/proc/self/task"))
    {
        std::ifstream comm((task.path() / "comm").string());
        std::string name;
        if (std::getline(comm, name))
        {
            names.push_back(name);
        }
    }
    return names;
}

inline bool HasThreadNamed(const std::string& name)
{
    for (const std::string& running : ThreadNames())
    {
        if (running == name)
        {
            return true;
        }
    }
    return false;
}

// Plays the GUI thread: delivers the engine's outbound macros until the condition holds or the
// deadline passes. The deadline is generous; nothing here measures time.
inline bool PumpUntil(CEngine& engine, const std::function<bool()>& condition, int timeoutMs = 20000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        engine.DeliverToProxy();
        if (condition())
        {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Delivers for a while without a condition: for checking that something does not happen.
inline void PumpFor(CEngine& engine, int ms)
{
    PumpUntil(engine, []() { return false; }, ms);
}

inline CMessage MakeRequest(TModuleId module, TMessageId id, std::int32_t index = -1)
{
    CMessage message(module, id);
    message.SetIndex1(index);
    return message;
}

inline void SendRequest(CEngine& engine, const CMessage& message)
{
    CMacro macro;
    macro.Add(message);
    engine.SendToEngine(macro);
}

// Asks the engine as the front end does and delivers until one more reply of that module and id
// has come; false when none came before the deadline. value is the newest reply's argument.
inline bool AskEngine(CEngine& engine, const CProbeReceiver& receiver, TModuleId module, TMessageId id,
    std::int32_t index, CArgument& value)
{
    const std::size_t before = receiver.GetReplies(module, id).size();
    SendRequest(engine, MakeRequest(module, id, index));
    if (!PumpUntil(engine, [&]() { return receiver.GetReplies(module, id).size() > before; }))
    {
        return false;
    }
    value = receiver.GetReplies(module, id).back().GetArgument1();
    return true;
}

// The engine's count of units; -1 when it did not answer.
inline int AskUnitCount(CEngine& engine, const CProbeReceiver& receiver)
{
    CArgument value;
    if (!AskEngine(engine, receiver, TModuleId::VindManager, TMessageId::GetCount, -1, value))
    {
        return -1;
    }
    return static_cast<int>(value.GetUnsigned());
}

// The address of the unit at the index, asked through the engine; empty when it did not answer.
inline CIpAddress AskUnitAddress(CEngine& engine, const CProbeReceiver& receiver, std::int32_t index)
{
    CArgument value;
    if (!AskEngine(engine, receiver, TModuleId::Vind, TMessageId::ccGetIpAddress, index, value))
    {
        return CIpAddress();
    }
    return value.GetIpAddress();
}

// Settings whose discovery goes to a loopback socket instead of the broadcast.
inline CEngineSettings MakeLoopbackSettings(std::uint32_t ip, std::uint16_t port)
{
    CEngineSettings settings;
    settings.discoveryTarget = CIpAddress(ip, port);
    return settings;
}

// A starter that refuses to start the thread of that name, as a system out of threads does.
inline CEngineSettings::TThreadStarter RefuseThread(const std::string& refused)
{
    return [refused](const std::string& name, std::function<void()> body) {
        if (name == refused)
        {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        return std::thread(std::move(body));
    };
}

// Settings whose threads never start: the test plays the engine thread, and a unit has no
// transport thread, so that what it queues stays queued, to be counted.
inline CEngineSettings WithoutThreads()
{
    CEngineSettings settings;
    settings.startThread = [](const std::string&, std::function<void()>) { return std::thread(); };
    return settings;
}
