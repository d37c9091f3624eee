// The engine-side object of one lighting-controller unit: its last known values, its requests,
// its command queue and the transport thread that talks to it.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ByteBuffer.h"
#include "engine/DropCounter.h"
#include "engine/DueAnswers.h"
#include "engine/EngineSettings.h"
#include "engine/ProgressWatch.h"
#include "engine/ReadCascade.h"
#include "engine/ResendTimer.h"
#include "engine/RestoreWork.h"
#include "engine/ServiceRead.h"
#include "engine/ServiceWork.h"
#include "engine/UpgradeState.h"
#include "shared/foundation/MutexCell.h"
#include "shared/foundation/names/MessageId.h"
#include "shared/foundation/names/Notify.h"
#include "shared/values/Date.h"
#include "shared/values/IpAddress.h"
#include "shared/values/MacAddress.h"
#include "shared/values/Time.h"
#include "shared/values/Version.h"

class CActionList;
class CBackupReader;
class CLabelItem;
class CMacro;
class CMessage;
class CVindManager;

// Threads: the engine thread makes and deletes the unit and calls Poll, Receive and the
// last-seen accessors; the unit's own transport thread sends the queued commands and feeds the
// replies to ParseReply. The unit's lock (recursive) guards the command queues, every property,
// the upgrade members, the action lists, the scene slots, the download cascade, the backup and
// restore work and the counted complaints. Lock order: the unit's lock before the manager's list lock and the engine's
// outbound lock (setters notify while holding it).
// What one unit can cost is bounded: at most kMaxQueuedCommands commands wait; one poll list at a
// time; the download cascade keeps at most kDownloadWindow queries waiting and takes only the
// answers of those, for at most kMaxDownloadItems lists, actions and tasks; every complaint about
// a datagram is logged on the counted, rate-limited path.
class CVind
{
public:
    static constexpr unsigned kSceneCount = 256;
    // Time between two poll lists, on the settings' clock.
    static constexpr std::int64_t kPollPeriodMs = 5000;
    // Longest wait of the transport thread for a reply in one cycle.
    static constexpr int kReceiveWaitMs = 50;
    // Longest wait of an idle transport thread (nothing queued): queueing a command or deleting
    // the unit wakes it at once, so this only bounds a lost wake-up.
    static constexpr int kIdleWaitMs = 1000;
    // Bytes of a reply datagram that are read; the rest of a longer one is lost.
    static constexpr std::size_t kReceiveBufferBytes = 2048;
    // Shortest time between two log lines about one kind of ignored datagram or lost command.
    static constexpr std::int64_t kDropLogPeriodMs = CDropCounter::kDefaultPeriodMs;
    // Length of a command word at the start of every command and reply.
    static constexpr std::size_t kWordLength = 5;
    // Most commands waiting for the transport, both queues together; more are refused and logged.
    static constexpr std::size_t kMaxQueuedCommands = 8192;
    // Firmware bytes per "fupld" chunk, and the most chunks a file may need (16-bit index).
    static constexpr std::uint32_t kChunkBytes = 1000;
    static constexpr std::uint32_t kMaxChunks = 65535;
    // An upgrade step ("fprep", a chunk, "fveri") is sent again when its answer is later than
    // the adaptive resend time (CResendTimer); one unanswered this long after its first try,
    // resends included, ends the upgrade in UPGRADE_TIMEOUT.
    static constexpr std::int64_t kStepGiveUpMs = 5000;
    // Time between two preparation progress questions while the unit prepares.
    static constexpr std::int64_t kPrepareAskPeriodMs = 500;
    // After "fupgr" went out, a unit in UPGRADE_REBOOTING is idle again at its first answer at
    // least kRebootMinMs later, and at the latest kRebootMaxMs later.
    static constexpr std::int64_t kRebootMinMs = 3000;
    static constexpr std::int64_t kRebootMaxMs = 30000;
    // Most action lists, actions of a list and tasks of an action that a download accepts; a
    // reply with a larger count is logged and ignored.
    static constexpr std::uint32_t kMaxDownloadCount = 1024;
    // Most lists, actions and tasks together that a unit may announce; a count that would go
    // beyond is logged and ignored.
    static constexpr std::uint32_t kMaxDownloadItems = 2048;
    // Most queries of the download cascade queued or awaiting their answer at one time; the
    // rest waits in the cascade's backlog.
    static constexpr std::size_t kDownloadWindow = CReadCascade::kWindow;
    // A query of the periodic download sent this long ago without an answer counts as lost (the
    // next download asks again).
    static constexpr std::int64_t kDownloadAnswerMs = 2000;
    // A whole read (for a backup or a restore's check) asks each query at most this often; its
    // answer is awaited for the adaptive time of CResendTimer (doubling after a few tries).
    static constexpr unsigned kWholeReadTries = 10;
    // The reason a whole read of the unit ends as not whole when its counts changed before its end
    // in each of its CServiceRead::kMaxReads reads.
    static constexpr const char* kListsKeptChanging = "the unit's lists kept changing while they were read";
    // A restore's progress: sending the file's commands fills this share of the scale; each read
    // of its check fills this share of what is left.
    static constexpr float kRestoreSendShare = 0.5f;
    static constexpr float kRestoreReadShare = 0.9f;
    // A unit that has answered none of a backup's or restore's own questions for this long while
    // the work awaits an answer is silent for it, whatever else it answers (its polls): a restore
    // then asks its awaited count only now and then, uncounted, and sends nothing else.
    static constexpr std::int64_t kServiceSilenceMs = 1500;
    // Time between two tries to make a transport thread or socket that could not be made.
    static constexpr std::int64_t kTransportRetryMs = 5000;

    // Starts the transport thread, which sends to the address and its port. A null owner
    // makes a unit whose notifications and replies go nowhere. The settings give the clock of
    // every interval and the thread starter.
    // The identity is the owner's number for this unit (see CVindManager::GetVindByIdentity); 0 is
    // none.
    CVind(CVindManager* owner, const CIpAddress& address, const CEngineSettings& settings = CEngineSettings(),
          std::int32_t identity = 0);
    // Stops and waits for the transport thread, then frees the lists and slots.
    ~CVind();
    CVind(const CVind&) = delete;
    CVind& operator=(const CVind&) = delete;

    // --- Values (copies read under the lock) ---
    CVersion GetVersion() const;
    CVersion GetVersionPcb() const;
    // Never changes; no lock needed.
    CIpAddress GetIpAddress() const { return mAddress; }
    // Never changes; no lock needed.
    std::int32_t GetIdentity() const { return mIdentity; }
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

    // Last sign of life (a discovery reply, or a known reply to the unit's own commands from its
    // address and port), in milliseconds of the monotonic clock. The transport thread refreshes
    // it; the engine thread reads it and re-bases it after the clock stepped back.
    std::int64_t GetLastSeen() const { return mLastSeenMs.load(); }
    void SetLastSeen(std::int64_t steadyMs) { mLastSeenMs.store(steadyMs); }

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
    // True for a request that makes the unit do or change something (a set request, blink,
    // factory defaults, backup, restore and its examination, upgrade, OEM toggle), false for a read.
    static bool IsCommand(TMessageId id);

    // --- Backup and restore (engine thread) ---
    // The operator's backup: the unit is read whole (every poll value and every item of the
    // download, each query asked again while its answer is late, up to kWholeReadTries times),
    // and only a whole read (every answer came, and the counts read again at its end still
    // hold: see ServiceReadEnded) is written to the backup file (CBackup::Save) on the engine
    // thread. Otherwise nothing is written and the failure says why: which questions went
    // unanswered, or that the read made no progress or ran too long (CProgressWatch). Refused at
    // once without a data folder or while another backup or restore of the unit runs.
    void StartBackup();
    // Takes over a restore's commands, in order, and starts sending them: each append is
    // confirmed by reading its count back before the next command; after the last the unit is
    // read whole, compared with what the file's whole commands hold and what differs mended, a
    // bounded number of rounds; the outcome is reported (ReportSuccess or ReportFailure), names
    // every field no command can carry whole, and comes also when the restore makes no progress or
    // runs too long (CProgressWatch). False, with the reason in `busy`, while another backup or
    // restore of the unit runs.
    bool StartRestore(std::vector<std::string> commands, std::string& busy);
    // True while the backup file is read for a restore's examination or the restore (engine thread).
    bool IsBackupFileBeingRead() const { return mBackupRead != nullptr; }
    // True while the backup file is read for a confirmed restore (not for its examination).
    bool IsRestoreFileBeingRead() const;
    // The backup or restore running (SERVICE_IDLE when none) and its progress (0 to 1).
    TServiceWork GetServiceWork() const;
    float GetServiceProgress() const;
    // The file's commands of the restore that runs; 0 when none.
    std::size_t GetRestoreCommandCount() const;
    // The unit leaves the list (or the program ends) while a backup or restore runs: it is
    // logged and, unless the program ends, reported as failed. Engine thread, before deleting.
    void EndServiceWork(bool programEnds);
    // The owner's ReportFailure and ReportSuccess (nothing without an owner); the log records the
    // text as shown.
    void ReportFailure(const std::string& reason);
    void ReportSuccess(const std::string& text);
    // The unit as messages name it: its label (a long one shortened) and its IP address.
    std::string GetDisplayName() const;

    // --- Commands ---
    // Appends the text's characters as one operator command: these go out before any queued
    // poll or download query, in the order queued. False when the queue is full (logged).
    bool QueueCommand(const std::string& text);
    // Commands waiting for the transport, both queues.
    std::size_t GetQueuedCount() const;
    // Engine thread, every tick: queues the poll list every kPollPeriodMs of the settings'
    // clock, the first time at once, but only when the previous list has left the queue; drives
    // the upgrade's timers. dt is the engine's step in seconds.
    void Poll(float dt);
    // Poll with the given time in place of the settings' clock for the poll's rhythm (for tests
    // that drive the poll by hand); the upgrade's timers still read the settings' clock.
    void PollAt(float dt, std::int64_t nowMs);
    // False while the unit has no transport thread and socket (they are tried again every
    // kTransportRetryMs).
    bool IsTransportRunning() const { return mTransportRunning.load(); }
    // The upload's current resend time in milliseconds.
    std::int64_t GetResendTimeoutMs() const;
    // True while an upgrade step waits for its answer.
    bool IsStepPending() const;
    // Reads one reply text (up to its first byte 0) and stores its value. Transport thread;
    // unknown or malformed replies change nothing. True when the reply's word is one the unit
    // answers with.
    bool ParseReply(const std::string& text);

    // --- Firmware upgrade (VindUpload.cpp) ---
    // The operator's upgrade request (engine thread). The file must open, hold at least one
    // byte and need at most kMaxChunks chunks; otherwise nothing is sent, the cause is logged
    // and the failure sound is asked for. Idle, timed-out and refused upgrades start (over)
    // with "fprep"; a request while an upgrade runs is refused the same way.
    void RequestUpgrade(const std::string& path);
    // A file's size when it can be uploaded; otherwise false and the cause.
    static bool CheckFirmwareFile(const std::string& path, std::int64_t& size, std::string& problem);
    // The unit leaves the list (engine thread): an upgrade that has not yet told the unit to
    // reboot into the new version failed, and the failure is reported with the unit's name.
    void ReportUpgradeCutShort();

    // --- Action-list download (VindDownload.cpp) ---
    // True while the download cascade has queries waiting, queued or unanswered.
    bool IsDownloadRunning() const;

private:
    // The queries of one poll, in the order they go out; a whole read asks them too.
    static constexpr const char* kPollList[] = {
        "gtoem", "gverf", "gverp", "gmaca", "gsubn", "gdate", "gtime", "glabl",
        "gpser", "gseme", "gsedu", "gseup", "gseop", "gsela", "gselo", "gseut",
    };
    // Asked last, and only in service mode: the number of action lists.
    static constexpr const char* kActionListCountQuery = "gamco";

    // What a queued command is: it decides the queue and what its sending means.
    enum TCommandKind
    {
        COMMAND_OPERATOR,  // a set command, blink, factory defaults, a restore command
        COMMAND_STEP,      // the upgrade step waiting for its answer
        COMMAND_REBOOT,    // "fupgr"
        COMMAND_POLL,      // a query of the poll list
        COMMAND_DOWNLOAD,  // a query of the download cascade or a whole read
        COMMAND_RESTORE,   // a command of a restore (an operator command)
        COMMAND_CONFIRM    // a restore's read-back of a count, in order with its commands
    };
    struct CQueued
    {
        CByteBuffer bytes;
        TCommandKind kind;
    };

    template <typename T>
    void SetValue(T& member, const T& value, TNotify code);
    // True when argument 1 has the expected type; otherwise logs the dropped request.
    bool CheckArgumentType(const CMessage& message, std::uint32_t expected) const;
    // For an address or mask command: the refusal when the unit's address would be its subnet's
    // network or broadcast address under any mask it holds or was sent, else empty. A command
    // that passes is kept as sent until the unit's value reads back.
    std::string TakeAddressCommand(TMessageId id, const CIpAddress& value);
    // True when the request carries no sender or this unit's address and port; otherwise logs.
    bool CheckSender(const CMessage& message) const;

    std::int64_t Now() const { return mSettings.GetSteadyMilliseconds(); }
    // Appends a command to its queue; the caller holds the lock. Wakes an idle transport thread.
    // False, counted in the log, when the queues hold kMaxQueuedCommands.
    bool AppendCommand(const CByteBuffer& command, TCommandKind kind);
    // Sends the transport thread's socket a wake-up datagram; the caller holds the lock.
    void WakeTransport();
    // Starts the transport thread; logs the first failure. Engine thread.
    void StartTransport();
    // The transport thread's body: runs RunTransport; nothing that it throws leaves the thread.
    void TransportMain();
    void RunTransport();
    // Opens and binds the transport's socket; -1 (logged once) when it cannot.
    int OpenSocket();
    // Sends the oldest queued command on the socket; 0, or the error of a failed send.
    int SendNextCommand(int socket);
    // Counts a per-datagram complaint and logs it on the rate-limited path; the caller holds the lock.
    void Complain(CDropCounter& counter, const std::string& detail);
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
    // Takes every queued copy of the step out of the queue.
    void DropQueuedSteps();
    // The step's answer came: a round trip of a step sent once tunes the resend time.
    void StepAnswered();
    // The transport sent a step or "fupgr".
    void StepSent(TCommandKind kind);
    // The preparation pacing, the resending and giving up of unanswered steps, and the end of
    // the reboot wait. Engine and transport thread.
    void DriveUpgrade(std::int64_t nowMs);
    // Milliseconds until DriveUpgrade has something to do for a waiting step, or -1.
    std::int64_t GetStepWaitMs(std::int64_t nowMs) const;
    // A datagram of the unit came: a rebooting unit that answers late enough is idle again.
    void NoteAnswer(std::int64_t nowMs);
    // Moves the upgrade's time stamps that lie after nowMs (the source stepped back) to nowMs.
    void RebaseUpgradeTimes(std::int64_t nowMs);
    void StartUpload();
    // Logs the cause, goes back to idle and asks for the failure sound.
    void FailUpgrade(const std::string& cause);
    // Backup and restore; the caller holds the lock.
    // Begins a whole read (every poll value and the download), or a read of the given queries.
    // `again`: the whole read is begun anew because the unit changed while it was read.
    void BeginServiceRead(const std::vector<std::string>& queries, bool again = false);
    // The service read's queries have all ended: true when the read has ended. A whole read of
    // the unit that got every answer then reads its counts again (false meanwhile), and is whole
    // only when they still hold; otherwise it is read again, at most CServiceRead::kMaxReads times
    // (CServiceRead).
    bool ServiceReadEnded();
    // An answer for a list, action or task the unit object does not hold (`held` false) is no
    // answer: logged, and its query stays open. Otherwise TakeDownloadAnswer.
    bool TakeHeldAnswer(const std::string& key, bool held);
    // While the counts are read again: notes whether one still holds; true when it was one of them.
    bool NoteRecheckedCount(std::uint32_t count, std::size_t held);
    // Drives the restore and ends the restore check's reads; engine and transport thread.
    void DriveService(std::int64_t nowMs);
    // Sets the work and its progress; notifies a new work and every whole percent.
    void SetServiceWork(TServiceWork work, float progress);
    // The answer time of a whole read's query asked `tries` times.
    std::int64_t ServiceAnswerMs(unsigned tries) const;
    // True when the unit has answered none of the work's own questions for kServiceSilenceMs.
    bool IsUnitSilent(std::int64_t nowMs) const;
    // Measures the time since the work's last own answer while it awaits one (the unit's silence),
    // and ends the work when its progress watch says so.
    void WatchServiceAnswers(std::int64_t nowMs);
    // Items the work has read or confirmed, and items it has taken up (queries of its reads,
    // commands handed), for its progress watch.
    std::size_t CountServiceSteps() const;
    std::size_t CountServiceItems() const;
    // Begins the work's progress watch, counting from now.
    void BeginServiceWatch();
    // Logs a message as shown to the operator, its lines joined.
    void LogShown(const std::string& text) const;
    // Takes the download's queries out of the queue: a backup or restore asks its own.
    void DropDownloadQueries();
    // A read of the backup file that has ended is answered here, on the engine thread, outside
    // the lock: the examination's summary or refusal, or the restore's start or refusal.
    void FinishBackupRead();
    // What a backup's read left for the engine thread to write or report.
    struct CBackupEnd
    {
        bool whole = false;
        std::string reason;  // why it is not whole
        bool forFile = false;  // it is not whole for the file's sake: the path is named too
        std::size_t lists = 0;
        std::size_t actions = 0;
        std::size_t tasks = 0;
    };
    // The caller holds the lock: true, and the backup's work ended, when its read has ended.
    bool EndBackupRead(CBackupEnd& end);
    // Engine thread, without the lock: writes the backup whose read has ended, or says why not.
    void FinishBackup(const CBackupEnd& end);
    // Restore commands in the queue.
    std::size_t CountQueuedRestore() const;
    // "fprep", "fupld" and "fveri" replies (transport thread; takes the lock).
    void ParseUploadReply(const std::string& word, const std::string& value);

    // Action-list download (VindDownload.cpp); transport thread, each takes the lock.
    // True when the word is one of the download's replies ("ga..." or "gscla").
    bool ParseDownloadReply(const std::string& word, const std::string& value);
    void ReadActionListCount(const std::string& value);
    void ReadListReply(const std::string& word, const std::string& value);
    void ReadActionReply(const std::string& word, const std::string& value);
    void ReadTaskReply(const std::string& word, const std::string& value);
    // True when the count may be read; otherwise logs it. grows: how many lists, actions or
    // tasks the count adds to the unit's total.
    bool CheckDownloadCount(const char* what, std::uint32_t count, std::uint32_t grows);
    // True when the reply answers an outstanding query of the cascade (which it then closes);
    // otherwise counted in the log. The caller holds the lock.
    bool TakeDownloadAnswer(const std::string& key);
    // A count reply ("gamco", "galco", "gacco") that a restore awaits to confirm an append: true
    // when it took it. The caller holds the lock.
    bool TakeRestoreCount(const std::string& key, const std::string& count);
    // Queues the action queries of a list whose count and source are both known. The caller
    // holds the lock.
    void QueueActionQueries(const CActionList& list, std::uint32_t count);
    // Moves queries from the backlog into the queue while the window has room; forgets queries
    // whose answer is overdue. The caller holds the lock.
    void PumpDownload(std::int64_t nowMs);
    // Lists, actions and tasks the unit holds. The caller holds the lock.
    std::uint32_t CountDownloadItems() const;

    CVindManager* const mOwner;
    const CIpAddress mAddress;
    const std::int32_t mIdentity;
    const CEngineSettings mSettings;
    CMutexCell* mLock = nullptr;

    CVersion mVersion;
    CVersion mVersionPcb;
    CIpAddress mSubnetMask;
    // The addresses and masks queued for the unit and not yet read back from it, oldest first.
    std::vector<CIpAddress> mSentIpAddresses;
    std::vector<CIpAddress> mSentSubnetMasks;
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
    // The last step, whether it still waits for its answer and whether a copy waits in the queue.
    CByteBuffer mStep;
    bool mStepPending = false;
    bool mStepQueued = false;
    // When the step was first queued and last sent (-1: not yet), and how often it was sent.
    std::int64_t mStepQueuedMs = 0;
    std::int64_t mStepSentMs = -1;
    unsigned mStepSends = 0;
    unsigned mStepResends = 0;
    CResendTimer mResendTimer;
    // When "fupgr" was queued and sent (-1: not yet).
    std::int64_t mRebootQueuedMs = 0;
    std::int64_t mRebootSentMs = -1;

    std::vector<std::unique_ptr<CActionList>> mActionLists;
    std::vector<std::unique_ptr<CLabelItem>> mScenes;

    // The answers the unit may still send to asks nobody awaits any more, for the periodic
    // download, the service reads and the restore alike; under the lock.
    CDueAnswers mDue;

    // The periodic download or a service read (of a backup or a restore's check), under the
    // lock. A service read asks again what is late; mServiceRead tells the two apart and says
    // where the service read stands.
    CReadCascade mRead;
    CServiceRead mServiceRead;
    // Lists whose action count came before their source (whose form says which action fields
    // are read): the count, until the source comes.
    std::map<int, std::uint32_t> mListsAwaitingSource;
    // Backup and restore, under the lock.
    TServiceWork mServiceWork = SERVICE_IDLE;
    float mServiceProgress = 0.0f;
    // The progress shown when the current service read began: a restore's check fills from there.
    float mReadStartProgress = 0.0f;
    int mNotifiedPercent = -1;
    std::unique_ptr<CRestoreWork> mRestore;
    // The backup file's read for a restore's examination or the restore (engine thread only).
    std::unique_ptr<CBackupReader> mBackupRead;
    // Answer times of whole reads and read-backs.
    CResendTimer mServiceTimer;
    // When the work last took an answer to its own questions (or began awaiting one), and how
    // many it had taken then.
    std::int64_t mOwnAnswerMs = 0;
    std::size_t mServiceAnswers = 0;
    // The work's progress, and its reads' answers and queries before the current read.
    CProgressWatch mWatch;
    std::size_t mEarlierReadAnswers = 0;
    std::size_t mEarlierReadQueries = 0;

    // Operator commands and upgrade steps go out before the poll and download queries.
    std::deque<CQueued> mCommands;
    std::deque<CQueued> mQueries;
    // Poll queries in mQueries.
    std::size_t mQueuedPolls = 0;
    // Set by the transport thread, under the lock, while it waits with nothing queued.
    bool mIdle = false;
    // Local port of the transport thread's socket; 0 until it is bound. Under the lock.
    std::uint16_t mOwnPort = 0;

    // The counted, rate-limited complaints; under the lock.
    CDropCounter mStrangers{"datagrams ignored that came from other addresses than the unit's"};
    CDropCounter mFailedSends{"commands lost because they could not be sent"};
    CDropCounter mQueueFull{"commands refused because the unit's queue was full"};
    CDropCounter mRefusedCounts{"download replies ignored that announced too many lists, actions or tasks"};
    CDropCounter mUnasked{"download replies ignored that answer no outstanding query"};
    CDropCounter mTransportFailures{"failures to make the unit's transport thread or socket"};

    std::atomic<std::int64_t> mLastSeenMs{0};
    // Engine thread only.
    bool mPolled = false;
    std::int64_t mNextPollMs = 0;
    std::int64_t mTransportTriedMs = 0;

    std::atomic<bool> mStop{false};
    std::atomic<bool> mTransportRunning{false};
    std::thread mTransport;
};
