// The engine's list of units: the discovery thread that finds them, their intake and expiry, and
// the requests of module 89.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "engine/DropCounter.h"
#include "engine/EngineSettings.h"
#include "shared/foundation/MutexCell.h"
#include "shared/foundation/names/MessageId.h"
#include "shared/foundation/names/Notify.h"
#include "shared/values/IpAddress.h"

class CEngine;
class CMacro;
class CMessage;
class CVind;

// Threads: the engine thread makes and deletes the manager and calls Update, Dispatch, Receive,
// Notify and GetVind; the discovery thread touches only the address queue and its own counters;
// unit transport threads call IndexOf, NotifyProxy and SendToProxy.
// The lock guards the address queue and every change of the unit list; the engine thread reads
// the list without it, every other thread under it. Lock order: a unit's lock, then this lock,
// then the engine's outbound lock (taken only after this lock is released). No unit is deleted
// while this lock is held.
class CVindManager
{
public:
    // The identify datagram's payload: these 15 bytes, no terminator.
    static constexpr char kIdentifyKeyword[] = "kelmar_identify";
    static constexpr std::size_t kIdentifyBytes = 15;
    // Time between two identify datagrams.
    static constexpr std::int64_t kIdentifyPeriodMs = 3000;
    // A unit whose last discovery reply is older than this leaves the list.
    static constexpr std::int64_t kUnitExpiryMs = 10000;
    // Time between two expiry passes.
    static constexpr std::int64_t kExpiryPassPeriodMs = 1000;
    // Longest wait of the discovery thread for a datagram in one cycle.
    static constexpr std::uint32_t kReceiveWaitMs = 50;
    // Bytes of a discovery reply that are read; a longer datagram is cut.
    static constexpr std::size_t kReceiveBufferBytes = 2048;
    // Receive buffer asked of the system for the discovery socket.
    static constexpr std::size_t kSocketBufferBytes = 1u << 20;
    // Most datagrams read in one cycle before the identify period is looked at again.
    static constexpr unsigned kMaxRepliesPerCycle = 1024;
    // Most addresses waiting for the engine thread; more are dropped until it catches up.
    static constexpr std::size_t kMaxQueuedAddresses = 1024;
    // Shortest time between two log lines about dropped replies or ignored units.
    static constexpr std::int64_t kDropLogPeriodMs = CDropCounter::kDefaultPeriodMs;

    // Starts the discovery thread, which sends to settings.discoveryTarget. A null engine makes a
    // manager that sends no notifications or replies.
    CVindManager(CEngine* engine, const CEngineSettings& settings);
    // Ends the discovery thread, then deletes every unit (waiting for its transport thread).
    // Sends no notification.
    ~CVindManager();
    CVindManager(const CVindManager&) = delete;
    CVindManager& operator=(const CVindManager&) = delete;

    // One engine tick: polls every unit, takes in the discovered addresses (first, so that
    // replies that came during a stall count), expires silent units once a second and notifies
    // NOTIFY_LIST when the list changed.
    void Update(float seconds);
    // A module-89 or module-90 request. A module-90 request whose second index is a unit's
    // identity goes to that unit wherever it stands now, and nowhere when it has left; one
    // without goes to the unit at its first index. Either way only when its sender is unset
    // (0.0.0.0 port 0) or is that unit's address and port.
    void Dispatch(const CMessage& message);
    // A module-89 request: GetCount is answered with the number of units, after the units'
    // identities in list order (ListIdentities), all in one macro.
    void Receive(const CMessage& message);
    // Posts a module-89 notification.
    void Notify(TNotify code);
    // Append to the engine's outbound queue; nothing without an engine. Any thread.
    void NotifyProxy(const CMessage& message);
    void SendToProxy(const CMacro& macro);
    // Asks the front end for the failure sound and shows it the reason: a line in the operator's
    // words, optionally a line feed and a detail (a path, the unit). Any thread.
    void ReportFailure(const std::string& reason);
    // Asks the front end for the success sound and shows it the outcome of a long work, in the
    // same form ("Restore complete: ...\nStage 2 (10.77.0.11)"). Any thread.
    void ReportSuccess(const std::string& text);

    // The unit at `index`, or null when the index is not below the count. Engine thread.
    CVind* GetVind(std::uint32_t index) const;
    // The listed unit with this identity, or null. Engine thread.
    CVind* GetVindByIdentity(std::int32_t identity) const;
    unsigned GetCount() const;
    // The unit's position in the list, or -1. Any thread.
    int IndexOf(const CVind* vind) const;
    bool FindByAddress(const CIpAddress& address) const;

    // Ports a unit may announce; a reply with another port, or none, is ignored.
    static constexpr std::uint32_t kMinUnitPort = 1;
    static constexpr std::uint32_t kMaxUnitPort = 65535;

    // Reads a discovery reply's text (up to its first byte 0): true, with the announced address
    // and port, when it is a well-formed reply of a unit (label "Kalvind") with a port from
    // kMinUnitPort to kMaxUnitPort.
    static bool ReadIdentifyReply(const std::string& text, CIpAddress& address);
    // True when a datagram from `source` may announce `announced`: the same address, and not
    // 0.0.0.0, the limited broadcast or a multicast address.
    static bool IsAcceptablePeer(std::uint32_t source, std::uint32_t announced);
    // Reads one reply that came from `source` and queues the announced address when the reply is
    // a unit's and comes from that address. True when queued. Discovery thread (or a test).
    bool ParseIdentifyReply(const std::string& text, std::uint32_t source);

    // False when the discovery thread could not be started or could not open its socket.
    bool IsDiscoveryRunning() const { return mDiscoveryRunning.load(); }

private:
    void RunDiscovery();
    // Counts one event and logs "Dropped N <what>" at most once per kDropLogPeriodMs.
    static void CountDrop(CDropCounter& drop, const std::string& what, std::int64_t nowMs);
    // Logs the events counted since the last line.
    static void FlushDrop(CDropCounter& drop);
    void ExpireUnits(std::int64_t nowMs, bool& changed);
    void TakeInAddresses(std::int64_t nowMs, bool& changed);
    // Asks the front end for a sound (module Engine) and shows it the text.
    void PostSound(TMessageId sound, const std::string& text);
    // One ccGetIdentity message per unit, in list order: first index its position, argument 1
    // its identity. The front end keeps each unit's mirror with its unit by them. Engine thread.
    void ListIdentities(const CMessage& request, CMacro& macro) const;
    // A number no listed unit has and, short of 2^31 units in one run, none had before.
    std::int32_t NewIdentity();

    CEngine* const mEngine;
    const CEngineSettings mSettings;
    const unsigned mMaxUnits;
    CMutexCell* mLock = nullptr;
    std::vector<CVind*> mUnits;
    std::deque<CIpAddress> mAddresses;

    std::thread mDiscovery;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mDiscoveryRunning{false};

    // Engine thread only.
    std::int64_t mLastExpiryPassMs = 0;
    std::int32_t mLastIdentity = 0;
    CDropCounter mOverLimit;
    // Under the lock (ParseIdentifyReply).
    CDropCounter mWrongPeer;
    CDropCounter mQueueFull;
    // Discovery thread only.
    CDropCounter mSendFailed;
};
