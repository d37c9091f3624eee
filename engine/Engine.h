// The hub of the engine side: the engine thread and the two macro queues between front end and engine.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <thread>

#include "engine/EngineSettings.h"
#include "shared/foundation/MutexCell.h"
#include "shared/foundation/names/Notify.h"
#include "shared/values/Macro.h"

class CBackup;
class CFirmwareManager;
class CMacroReceiver;
class CVindManager;

// The engine thread's rate in ticks per second.
extern const std::uint32_t gEngineRate;

// Threads: the GUI thread constructs and destroys the engine, sets the proxy, appends requests
// (SendToEngine) and drains the outbound queue (DeliverToProxy); the engine thread creates, drives
// and destroys the components; any thread may append to the outbound queue.
// Lock order: the outbound lock before the inbound lock; neither is held while the other side runs:
// DeliverToProxy takes the outbound queue out under its lock and calls the receiver outside it.
class CEngine
{
public:
    // Switches the XML reader's white-space condensing off for the process, then starts the engine
    // thread. A thread that cannot be started is reported and the engine runs without units.
    explicit CEngine(const CEngineSettings& settings = CEngineSettings());
    // Stops and waits for the engine thread (which ends the discovery and transport threads), then
    // drops every macro still queued without delivering it.
    ~CEngine();
    CEngine(const CEngine&) = delete;
    CEngine& operator=(const CEngine&) = delete;

    // The receiver of outbound macros; set once, before the first DeliverToProxy.
    void SetProxy(CMacroReceiver* proxy);

    // Appends a copy to the inbound queue (GUI thread).
    void SendToEngine(const CMacro& macro);
    // Takes the oldest inbound macro into `macro`; false, and `macro` unchanged, when there is none.
    bool PopFromProxy(CMacro& macro);
    bool IsInboundEmpty() const;
    // Removes and returns the oldest inbound macro; an empty macro when there is none.
    CMacro GetFromProxy();

    // Appends a copy to the outbound queue (any thread).
    void SendToProxy(const CMacro& macro);
    // Appends a macro holding a copy of the message to the outbound queue (any thread).
    void NotifyProxy(const CMessage& message);
    // Hands every queued outbound macro, oldest first, to the receiver (GUI thread); without a
    // receiver they are dropped.
    void DeliverToProxy();
    // Posts a module-69 notification with the code.
    void Notify(TNotify code);

    // The video mode of the front end's window: 2, 800 x 600.
    std::uint32_t GetVideoMode() const;
    // False when the engine thread could not be started: no units will ever be found.
    bool IsThreadRunning() const { return mThread.joinable(); }
    const CEngineSettings& GetSettings() const { return mSettings; }

private:
    void Run();
    void CreateComponents();
    void DestroyComponents();
    void Tick(float seconds);
    void ProcessMessages();
    // Requests for module 69: accepted and ignored.
    void Receive(const CMessage& message);

    const CEngineSettings mSettings;
    std::thread mThread;
    std::atomic<bool> mStop{false};
    CMacroReceiver* mProxy = nullptr;
    CMutexCell* mOutboundLock = nullptr;
    CMutexCell* mInboundLock = nullptr;
    std::deque<CMacro> mOutbound;
    std::deque<CMacro> mInbound;
    // Engine thread only.
    CVindManager* mVindManager = nullptr;
    CFirmwareManager* mFirmwareManager = nullptr;
    CBackup* mBackup = nullptr;
};
