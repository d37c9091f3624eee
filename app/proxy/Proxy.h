// The front end's end of the macro queues: posts requests to the engine and routes its answers to the mirrors.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "engine/MacroReceiver.h"
#include "shared/foundation/Subject.h"
#include "shared/values/Macro.h"

class CEngine;
class CMessage;
class CPrxFirmwareManager;
class CPrxVind;
class CPrxVindManager;

// Owns the unit list mirror and the firmware list mirror, and keeps a bounded undo
// history of the macros it posted that carry an undo list. GUI thread only:
// Receive runs while the engine holds its outbound lock, and the requests sent
// meanwhile take the inbound lock after it.
class CProxy : public CSubject, public CMacroReceiver
{
public:
    // Where requests go: appends a copy of the macro to the engine's inbound queue.
    typedef std::function<void(const CMacro&)> TEngineInbox;
    // Plays a named sound ("success", "failure", "positive", "negative").
    typedef std::function<void(const std::string&)> TSoundPlayer;
    // Hears a text the engine reported with a failure or success beep: "What: why", optionally
    // a line feed and a detail.
    typedef std::function<void(const std::string& text, bool success)> TReportListener;
    // Hears the engine's answer about its backup file for a unit: what the file holds, as the
    // text of a CBackupSummary.
    typedef std::function<void(CPrxVind& unit, const std::string& summary)> TBackupListener;

    // At most this many macros in the undo history.
    static const std::size_t kUndoDepth = 16;

    // Requests go to the engine's inbound queue; a null engine takes none.
    explicit CProxy(CEngine* engine);
    // Requests go to the inbox; an empty inbox takes none.
    explicit CProxy(TEngineInbox inbox);
    // Logs the received count, deletes the unit list mirror, then the firmware list mirror.
    ~CProxy() override;

    CProxy(const CProxy&) = delete;
    CProxy& operator=(const CProxy&) = delete;

    // Notifying the proxy never marks it modified.
    void SetModified(int code) override;

    // Posts a request macro; one with an empty do list is dropped.
    void Send(const CMacro& macro);
    // Takes in one macro from the engine and routes each message by its module.
    void Receive(const CMacro& macro) override;
    // One message of the engine's own module: the beeps become sounds; a failure or success
    // beep that carries a text passes it on to the report listener.
    void ReceiveEngine(const CMessage& message);

    void Undo();
    void Redo();
    bool CanUndo() const { return !mUndo.empty(); }
    bool CanRedo() const { return !mRedo.empty(); }

    CPrxVindManager* GetPrxVindManager() const { return mVindManager; }
    CPrxFirmwareManager* GetPrxFirmwareManager() const { return mFirmwareManager; }

    // The sound hook for the engine's beeps; set while sounds can play, empty
    // otherwise (the beeps are then ignored).
    void SetSoundPlayer(TSoundPlayer player);
    // Where the engine's reported texts go (the screen, which shows them), set by its owner;
    // without one they go nowhere. Removing takes effect only for the owner that set it.
    void SetReportListener(const void* owner, TReportListener listener);
    void RemoveReportListener(const void* owner);
    // Where the engine's answers about the backup file go; the same rules as for the report listener.
    void SetBackupListener(const void* owner, TBackupListener listener);
    void RemoveBackupListener(const void* owner);
    // A unit mirror's answer about the backup file: passed on to the backup listener.
    void ReceiveBackupSummary(CPrxVind& unit, const std::string& summary);

    // Once per GUI frame, after the engine's macros were taken in: ends the frame.
    void Update(float elapsedSeconds);

    // Macros passed to Receive so far.
    std::uint32_t GetReceivedCount() const { return mReceived; }

private:
    TEngineInbox mInbox;
    CPrxVindManager* mVindManager;
    CPrxFirmwareManager* mFirmwareManager;
    std::deque<CMacro> mUndo;
    std::deque<CMacro> mRedo;
    std::uint32_t mReceived;
    TSoundPlayer mSoundPlayer;
    TReportListener mReportListener;
    const void* mReportOwner;
    TBackupListener mBackupListener;
    const void* mBackupOwner;
};
