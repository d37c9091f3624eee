// The engine-side object of one lighting-controller unit: its last known values, its requests,
// its command queue and the transport thread that talks to it.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ByteBuffer.h"
#include "engine/UpgradeState.h"
#include "shared/foundation/MutexCell.h"
#include "shared/foundation/Notify.h"
#include "shared/values/Date.h"
#include "shared/values/IpAddress.h"
#include "shared/values/MacAddress.h"
#include "shared/values/Time.h"
#include "shared/values/Version.h"

class CActionList;
class CLabelItem;
class CMacro;
class CMessage;
class CVindManager;

// Threads: the engine thread makes and deletes the unit and calls Poll, Receive and the
// last-seen accessors; the unit's own transport thread sends the queued commands and feeds the
// replies to ParseReply. The unit's lock (recursive) guards the command queue, every property,
// the upgrade members, the action lists and the scene slots. Lock order: the unit's lock before
// the manager's list lock and the engine's outbound lock (setters notify while holding it).
class CVind
{
public:
    static constexpr unsigned kSceneCount = 256;
    // Time between two poll lists, on the monotonic clock.
    static constexpr std::int64_t kPollPeriodMs = 5000;
    // Longest wait of the transport thread for a reply in one cycle.
    static constexpr int kReceiveWaitMs = 50;
    // Longest wait of an idle transport thread (nothing queued): queueing a command or deleting
    // the unit wakes it at once, so this only bounds a lost wake-up.
    static constexpr int kIdleWaitMs = 1000;
    // Bytes of a reply datagram that are read; the rest of a longer one is lost.
    static constexpr std::size_t kReceiveBufferBytes = 2048;
    // Shortest time between two log lines about ignored datagrams or failed sends.
    static constexpr std::int64_t kDropLogPeriodMs = 60000;
    // Length of a command word at the start of every command and reply.
    static constexpr std::size_t kWordLength = 5;
    // Firmware bytes per "fupld" chunk, and the most chunks a file may need (16-bit index).
    static constexpr std::uint32_t kChunkBytes = 1000;
    static constexpr std::uint32_t kMaxChunks = 65535;
    // An upgrade step ("fprep", a chunk, "fveri") without an answer for this long is sent again,
    // at most kMaxStepResends times; then the upgrade ends in UPGRADE_TIMEOUT.
    static constexpr std::int64_t kStepResendMs = 1000;
    static constexpr unsigned kMaxStepResends = 5;
    // Time between two preparation progress questions while the unit prepares.
    static constexpr std::int64_t kPrepareAskPeriodMs = 500;
    // Most action lists, actions of a list and tasks of an action that a download accepts; a
    // reply with a larger count is logged and ignored.
    static constexpr std::uint32_t kMaxDownloadCount = 1024;

    // Starts the transport thread, which sends to the address and its port. A null owner
    // makes a unit whose notifications and replies go nowhere.
    CVind(CVindManager* owner, const CIpAddress& address);
    // Stops and waits for the transport thread, then frees the lists and slots.
    ~CVind();
    CVind(const CVind&) = delete;
    CVind& operator=(const CVind&) = delete;

    // --- Values (copies read under the lock) ---
    CVersion GetVersion() const;
    CVersion GetVersionPcb() const;
    // Never changes; no lock needed.
    CIpAddress GetIpAddress() const { return mAddress; }
    CIpAddress GetSubnetMask() const;
    CMacAddress GetMacAddress() const;
    CDate GetDate() const;
    CTime GetTime() const;
    std::string GetLabel() const;
    std::uint32_t GetPcbSerial() const;
    std::uint32_t GetOem() const;
    std::uint32_t GetMemories() const;
    bool GetDuplicate() const;
    std::uint16_t GetSeop() const;
    std::uint16_t GetSeup() const;
    float GetSela() const;
    float GetSelo() const;
    std::int32_t GetSeut() const;
    float GetProgress() const;
    TUpgradeState GetUpgradeState() const;
    // "Kalvind".
    std::string GetTypeName() const;

    // Last discovery reply, in milliseconds of the monotonic clock. Engine thread only; no lock.
    std::int64_t GetLastSeen() const { return mLastSeenMs; }
    void SetLastSeen(std::int64_t steadyMs) { mLastSeenMs = steadyMs; }

    // The unit's position in its owner's list; -1 without owner or when the owner no longer
    // holds it.
    int GetIndex() const;

    // --- Action lists and scene slots: hold GetLock() while walking them ---
    unsigned GetActionListCount() const;
    // List i, or null when i is not below the count.
    CActionList* GetActionList(std::uint32_t i) const;
    unsigned GetSceneCount() const;
    // Slot i, or null when i is not below the count.
    CLabelItem* GetScene(std::uint32_t i) const;
    int IndexOfActionList(const CActionList* list) const;
    int IndexOfScene(const CLabelItem* scene) const;
    // The unit's lock, for callers that read several values or walk the lists in one go.
    CMutexCell* GetLock() const { return mLock; }

    // --- Setters: store and notify only when the value changes ---
    void SetLabel(const std::string& value);
    void SetVersion(const CVersion& value);
    void SetVersionPcb(const CVersion& value);
    void SetTime(const CTime& value);
    // A value above 1 is stored as 1.
    void SetProgress(float value);
    void SetDate(const CDate& value);
    void SetSubnetMask(const CIpAddress& value);
    void SetMacAddress(const CMacAddress& value);
    void SetPcbSerial(std::uint32_t value);
    void SetOem(std::uint32_t value);
    void SetMemories(std::uint32_t value);
    void SetDuplicate(bool value);
    void SetSeop(std::uint16_t value);
    void SetSeup(std::uint16_t value);
    void SetSela(float value);
    void SetSelo(float value);
    void SetSeut(std::int32_t value);
    // A new state is stored, logged and notified, and a non-zero progress goes back to 0.
    // Entering UPGRADE_UPLOADING opens the firmware file and measures it; any other state
    // closes it.
    void SetUpgradeState(TUpgradeState value);

    // --- Messages ---
    // Posts a module-90 notification with the unit's index through the owner.
    void Notify(TNotify code);
    // Hands a macro of replies to the owner.
    void PostReply(const CMacro& macro);
    // A module-90 request from the front end (engine thread): answers a get request from the
    // stored values or queues the command of a set request. A request whose sender is set and
    // is not this unit's address and port, or whose argument has the wrong type, is dropped
    // and logged.
    void Receive(const CMessage& message);

    // --- Commands ---
    // Appends the text's characters as one command.
    void QueueCommand(const std::string& text);
    // Engine thread, every tick: queues the poll list every kPollPeriodMs of the monotonic
    // clock, the first time at once. dt is the engine's step in seconds.
    void Poll(float dt);
    // Poll with the monotonic time given (test seam).
    void PollAt(float dt, std::int64_t nowMs);
    // Reads one reply text (up to its first byte 0) and stores its value. Transport thread;
    // unknown or malformed replies change nothing.
    void ParseReply(const std::string& text);

    // --- Firmware upgrade (VindUpload.cpp) ---
    // The operator's upgrade request (engine thread). The file must open, hold at least one
    // byte and need at most kMaxChunks chunks; otherwise nothing is sent, the cause is logged
    // and the failure sound is asked for. Idle, timed-out and refused upgrades start (over)
    // with "fprep"; a request while an upgrade runs is refused the same way.
    void RequestUpgrade(const std::string& path);
    // A file's size when it can be uploaded; otherwise false and the cause.
    static bool CheckFirmwareFile(const std::string& path, std::int64_t& size, std::string& problem);

    // --- Action-list download (VindDownload.cpp) ---
    // True while a query of the download cascade ("ga...") waits in the command queue.
    bool IsDownloadQueued() const;

private:
    template <typename T>
    void SetValue(T& member, const T& value, TNotify code);
    // True when argument 1 has the expected type; otherwise logs the dropped request.
    bool CheckArgumentType(const CMessage& message, std::uint32_t expected) const;
    // True when the request carries no sender or this unit's address and port; otherwise logs.
    bool CheckSender(const CMessage& message) const;

    // Appends a command; the caller holds the lock. Wakes an idle transport thread.
    void AppendCommand(const CByteBuffer& command);
    // Sends the transport thread's socket a wake-up datagram; the caller holds the lock.
    void WakeTransport();
    // The transport thread's body: runs RunTransport for a unit that is not null; nothing that
    // it throws leaves the thread.
    static void TransportThreadEntry(CVind* unit);
    void RunTransport();
    // Sends the oldest queued command on the socket; 0, or the error of a failed send.
    int SendNextCommand(int socket);
    void Log(const std::string& text) const;

    // Firmware upgrade (VindUpload.cpp); the caller holds the lock unless said otherwise.
    enum TChunkRead
    {
        CHUNK_DATA,   // a chunk was appended
        CHUNK_END,    // the file has no more bytes
        CHUNK_FAILED  // no file is open, or reading failed (mFirmwareError says why)
    };
    // Appends index, length and up to kChunkBytes bytes of the file to "fupld", adding them to
    // the byte sum.
    TChunkRead ReadFirmwareChunk(std::uint32_t index, CByteBuffer& buffer);
    // Appends the byte sum, 32 bits, low byte first.
    void AppendChecksum(CByteBuffer& buffer) const;
    void OpenFirmwareFile();
    void CloseFirmwareFile();
    // Queues a step that waits for its answer and remembers it for resending.
    void SendStep(const CByteBuffer& command);
    // Engine thread: the preparation pacing and the resending of unanswered steps.
    void PollUpgrade(std::int64_t nowMs);
    // Engine thread: notes the time of a step queued since the last call.
    void StampStep(std::int64_t nowMs);
    // Engine thread: resends an unanswered step, or gives up.
    void CheckStep(std::int64_t nowMs);
    void StartUpload();
    // Logs the cause, goes back to idle and asks for the failure sound.
    void FailUpgrade(const std::string& cause);
    // Asks the front end for the failure sound (module 69).
    void BeepFailure();
    // "fprep", "fupld" and "fveri" replies (transport thread; takes the lock).
    void ParseUploadReply(const std::string& word, const std::string& value);

    // Action-list download (VindDownload.cpp); transport thread, each takes the lock.
    // True when the word is one of the download's replies ("ga..." or "gscla").
    bool ParseDownloadReply(const std::string& word, const std::string& value);
    void ReadActionListCount(const std::string& value);
    void ReadListReply(const std::string& word, const std::string& value);
    void ReadActionReply(const std::string& word, const std::string& value);
    void ReadTaskReply(const std::string& word, const std::string& value);
    // True when the count may be read; otherwise logs it (once per new count).
    bool CheckDownloadCount(const char* what, std::uint32_t count);

    CVindManager* const mOwner;
    const CIpAddress mAddress;
    CMutexCell* mLock = nullptr;

    CVersion mVersion;
    CVersion mVersionPcb;
    CIpAddress mSubnetMask;
    CMacAddress mMacAddress;
    CDate mDate;
    CTime mTime;
    std::string mLabel;
    std::uint32_t mPcbSerial = 0;
    std::uint32_t mOem = 0;
    std::uint32_t mMemories = 16;
    bool mDuplicate = false;
    std::uint16_t mSeop = 0;
    std::uint16_t mSeup = 0;
    float mSela = 50.0f;
    float mSelo = 4.0f;
    std::int32_t mSeut = 0;
    float mProgress = 0.0f;
    TUpgradeState mUpgradeState = UPGRADE_IDLE;

    // Firmware upgrade, under the lock.
    std::string mFirmwarePath;
    std::FILE* mFirmwareFile = nullptr;
    std::int32_t mFileSize = 0;
    std::string mFirmwareError;
    std::uint32_t mChunkIndex = 0;
    std::uint32_t mByteSum = 0;
    // The operator asked for an upgrade whose first "fprep" answer has not come yet.
    bool mUpgradeRequested = false;
    // The last step sent, and whether it still waits for its answer.
    CByteBuffer mStep;
    bool mStepPending = false;
    // Counts the steps sent; the engine thread stamps each new one with its time.
    std::uint64_t mStepSerial = 0;
    // Engine thread only (under the lock as well).
    std::uint64_t mStepStamped = 0;
    std::int64_t mStepSentMs = 0;
    unsigned mStepResends = 0;
    // The last count that a download reply was refused for, so it is logged once. Transport
    // thread only.
    std::uint32_t mRefusedCount = 0;

    std::vector<std::unique_ptr<CActionList>> mActionLists;
    std::vector<std::unique_ptr<CLabelItem>> mScenes;

    std::deque<CByteBuffer> mCommands;
    // Set by the transport thread, under the lock, while it waits with nothing queued.
    bool mIdle = false;
    // Local port of the transport thread's socket; 0 until it is bound. Under the lock.
    std::uint16_t mOwnPort = 0;

    // Engine thread only.
    std::int64_t mLastSeenMs = 0;
    bool mPolled = false;
    std::int64_t mNextPollMs = 0;

    std::atomic<bool> mStop{false};
    std::thread mTransport;
};
