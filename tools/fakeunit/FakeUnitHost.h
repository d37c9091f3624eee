// Hosts many fake lighting-controller units in one process: one UDP socket per unit, one discovery
// socket, and one thread that serves them all with poll().
#pragma once

#include "tools/fakeunit/FakeDatagram.h"
#include "tools/fakeunit/FakeUnitState.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CFakeUnitHost
{
public:
    static const uint16_t kDiscoveryPort = 16945;

    CFakeUnitHost();
    // Stops the host (joins its thread, closes its sockets).
    ~CFakeUnitHost();
    CFakeUnitHost(const CFakeUnitHost&) = delete;
    CFakeUnitHost& operator=(const CFakeUnitHost&) = delete;

    // Raises the soft limit of open files to the hard limit, for hosts with hundreds of units.
    static bool RaiseFileLimit();

    // Adds a unit. While the host runs its socket is bound at once; returns the unit's index
    // (0, 1, ...), or -1 when the socket cannot be bound (GetLastError says why).
    int AddUnit(const CFakeUnitState& state);
    // Adds a unit with the default values of CFakeUnitState::MakeDefault (numbered index + 1) at
    // `ip`, such as "127.0.0.2"; port 0 lets the system pick the command port.
    int AddUnit(const std::string& ip, uint16_t port = 0);

    // Binds the discovery socket to (address, port), where port 0 picks a free one, binds every
    // unit's socket and starts the thread. False, with nothing left open, when already running or
    // when a socket cannot be bound.
    bool Start(const std::string& discoveryAddress = "0.0.0.0", uint16_t discoveryPort = kDiscoveryPort);
    // Stops the thread and closes every socket. Units, their states and the records stay, so the
    // host can be started again.
    void Stop();
    bool IsRunning() const;

    // The discovery socket's port while running (the chosen one when started with 0).
    uint16_t GetDiscoveryPort() const;
    std::string GetLastError() const;
    // Receives one line per event (identify requests, every command that is not a query, upload
    // steps; with everyDatagram, every datagram). Called on the host's thread without its lock.
    void SetLog(const std::function<void(const std::string&)>& log, bool everyDatagram);

    size_t GetUnitCount() const;
    // A copy of the unit's state; an out-of-range index gives a default state.
    CFakeUnitState GetUnit(size_t unit) const;
    // Runs `change` on the unit's state under the host's lock and returns false for an unknown unit
    // or when a changed address, port or reply address cannot be bound (the unit then keeps its old
    // socket). `change` must not call the host.
    bool ChangeUnit(size_t unit, const std::function<void(CFakeUnitState&)>& change);
    // The address and port that the unit's socket is bound to (0 while stopped).
    uint32_t GetBoundIp(size_t unit) const;
    uint16_t GetBoundPort(size_t unit) const;

    // Datagrams received by one unit, in receive order; with a word, only those of that command word.
    std::vector<CFakeDatagram> GetReceived(size_t unit) const;
    std::vector<CFakeDatagram> GetReceived(size_t unit, const std::string& word) const;
    size_t CountReceived(size_t unit, const std::string& word = std::string()) const;
    // Datagrams received on the discovery socket, identify requests and anything else.
    std::vector<CFakeDatagram> GetDiscoveryReceived() const;
    // Identify requests received (exactly the 15 keyword bytes).
    size_t GetIdentifyCount() const;
    // Every recorded datagram of every unit and of discovery, in receive order.
    std::vector<CFakeDatagram> GetAllReceived() const;
    // Forgets every record (the drop rules keep counting).
    void ClearReceived();

    // Sends raw bytes from the unit's socket (its reply socket when one is set) to (ip, port).
    bool SendFromUnit(size_t unit, const std::string& bytes, const std::string& ip, uint16_t port);
    // Sends raw bytes, as if unasked, to the sender of the unit's last command datagram.
    bool SendToLastSender(size_t unit, const std::string& bytes);

    // Waits until `condition` is true or `timeoutMs` has passed; the condition is tested at once and
    // again after every received datagram or change, without the host's lock (it may call the host).
    bool WaitFor(const std::function<bool()>& condition, int timeoutMs) const;
    // Waits until the unit has received at least `count` datagrams of `word` (all words when empty).
    bool WaitForReceived(size_t unit, const std::string& word, size_t count, int timeoutMs) const;
    // Waits until `condition` holds for a copy of the unit's state.
    bool WaitForUnit(size_t unit, const std::function<bool(const CFakeUnitState&)>& condition,
                     int timeoutMs) const;

private:
    struct CUnitSlot;

    void Run();
    bool BindUnit(CUnitSlot& slot, std::string& error);
    void CloseUnitSockets(CUnitSlot& slot);
    void HandleUnitDatagram(size_t unit, const std::string& bytes, uint32_t ip, uint16_t port,
                            std::vector<std::string>& log);
    void HandleDiscoveryDatagram(const std::string& bytes, uint32_t ip, uint16_t port,
                                 std::vector<std::string>& log);
    void Wake();
    void Touch();

    mutable std::mutex mLifecycle;  // serialises Start and Stop; taken before mMutex
    mutable std::mutex mMutex;      // guards everything below
    mutable std::condition_variable mChanged;
    uint64_t mGeneration = 0;
    uint64_t mOrder = 0;
    std::vector<std::unique_ptr<CUnitSlot>> mUnits;
    std::vector<CFakeDatagram> mDiscoveryReceived;
    size_t mIdentifyCount = 0;
    std::vector<int> mClosePending;  // replaced sockets, closed by the host's thread
    // Replies waiting for their time (units with a reply delay), in the order they are due.
    struct CDelayedReply
    {
        std::chrono::steady_clock::time_point due;
        size_t unit;
        std::string bytes;
        uint32_t ip;
        uint16_t port;
    };
    std::vector<CDelayedReply> mDelayed;
    // Sends the delayed replies that are due; ms until the next one, or -1. Under mMutex.
    int SendDueReplies();
    int mDiscoveryFd = -1;
    uint16_t mDiscoveryPortBound = 0;
    int mWakeRead = -1;
    int mWakeWrite = -1;
    bool mRunning = false;
    std::string mLastError;
    std::function<void(const std::string&)> mLog;
    bool mLogEveryDatagram = false;
    std::atomic<bool> mStop{false};
    std::thread mThread;
};
