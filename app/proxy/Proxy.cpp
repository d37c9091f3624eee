// The front end's end of the macro queues: posts requests to the engine and routes its answers to the mirrors.
#include "app/proxy/Proxy.h"

#include <cstdio>
#include <utility>

#include "app/proxy/PrxFirmwareManager.h"
#include "app/proxy/PrxVindManager.h"
#include "engine/Engine.h"
#include "shared/foundation/Logger.h"
#include "shared/foundation/names/ModuleId.h"
#include "shared/foundation/names/Notify.h"
#include "shared/values/Argument.h"
#include "shared/values/Message.h"

namespace
{
const char* const kLogSender = "Proxy";
const TLogLevel kLogLevel = 1;
}

// A null engine gives an empty inbox, so Send, Undo and Redo return at once. Otherwise the lambda
// keeps the raw engine pointer, so the engine has to outlive the proxy.
CProxy::CProxy(CEngine* engine)
    : CProxy(engine ? TEngineInbox([engine](const CMacro& macro) { engine->SendToEngine(macro); })
                    : TEngineInbox())
{
}

CProxy::CProxy(TEngineInbox inbox)
    : mInbox(std::move(inbox)),
      mVindManager(nullptr),
      mFirmwareManager(nullptr),
      mReceived(0),
      mReportOwner(nullptr),
      mBackupOwner(nullptr)
{
    // The managers are built once mInbox is set, and they get this proxy; their requests reach the
    // engine through Send.
    mVindManager = new CPrxVindManager(this);
    mFirmwareManager = new CPrxFirmwareManager(this);
}

CProxy::~CProxy()
{
    // The logger may be absent here; the count is then not logged, but the mirrors are still
    // deleted.
    if (gLogger)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "Proxy received %lu macros",
                      static_cast<unsigned long>(mReceived));
        gLogger->Log(kLogSender, text, kLogLevel);
    }
    delete mVindManager;
    mVindManager = nullptr;
    delete mFirmwareManager;
    mFirmwareManager = nullptr;
    mRedo.clear();
    mUndo.clear();
}

// The code is ignored, because the proxy keeps no modified flag of its own.
void CProxy::SetModified(int)
{
}

void CProxy::Send(const CMacro& macro)
{
    // A macro with no messages is neither recorded nor posted.
    if (!mInbox || macro.GetCount() == 0)
    {
        return;
    }
    // Only macros that carry an undo list enter the history, newest at the front. Beyond
    // kUndoDepth the oldest fall off the back, so a seventeenth entry drops the first. Each such
    // request also empties the redo history.
    if (macro.HasUndo())
    {
        mUndo.push_front(macro);
        while (mUndo.size() > kUndoDepth)
        {
            mUndo.pop_back();
        }
        mRedo.clear();
        // Observers hear of the history change before the macro is posted.
        Notify(NOTIFY_UNKNOWN);
    }
    mInbox(macro);
}

void CProxy::Receive(const CMacro& macro)
{
    // Counted per macro, even for one with no messages; messages of any module not listed below
    // are dropped.
    ++mReceived;
    const unsigned count = macro.GetCount();
    for (unsigned i = 0; i < count; ++i)
    {
        const CMessage message = macro.GetMessageAt(i);
        switch (message.GetModule())
        {
        case TModuleId::Engine:
            ReceiveEngine(message);
            break;
        case TModuleId::VindManager:
        case TModuleId::Vind:
            mVindManager->Receive(message);
            break;
        case TModuleId::FirmwareManager:
        case TModuleId::Firmware:
            mFirmwareManager->Receive(message);
            break;
        default:
            break;
        }
    }
}

void CProxy::ReceiveEngine(const CMessage& message)
{
    const char* sound = nullptr;
    switch (message.GetId())
    {
    case TMessageId::ccBeepSuccess:
        sound = "success";
        break;
    case TMessageId::ccBeepFailure:
        sound = "failure";
        break;
    case TMessageId::ccBeepPositive:
        sound = "positive";
        break;
    case TMessageId::ccBeepNegative:
        sound = "negative";
        break;
    default:
        break;
    }
    // Example: ccBeepSuccess carrying the string "Disk: full" calls the report listener with that
    // text and true, then the sound player with "success". ccBeepPositive with a text only plays
    // "positive". A non-string or empty argument reports nothing.
    const bool reports = message.GetId() == TMessageId::ccBeepSuccess || message.GetId() == TMessageId::ccBeepFailure;
    const CArgument text = message.GetArgument1();
    if (reports && text.GetType() == ARGUMENT_STRING && !text.GetString().empty() && mReportListener)
    {
        mReportListener(text.GetString(), message.GetId() == TMessageId::ccBeepSuccess);
    }
    if (sound && mSoundPlayer)
    {
        mSoundPlayer(sound);
    }
}

void CProxy::Undo()
{
    if (!mInbox || mUndo.empty())
    {
        return;
    }
    // The front macro is swapped so that its undo list is what gets posted. The swapped copy goes
    // to the redo history, and Redo swaps it back into the original request.
    CMacro macro = mUndo.front();
    macro.SwapDoUndo();
    mUndo.pop_front();
    mRedo.push_front(macro);
    mInbox(macro);
    Notify(NOTIFY_UNKNOWN);
}

void CProxy::Redo()
{
    if (!mInbox || mRedo.empty())
    {
        return;
    }
    // Redo mirrors Undo: the swapped-back macro returns to the front of the undo history, and Redo
    // does not trim that history to kUndoDepth.
    CMacro macro = mRedo.front();
    macro.SwapDoUndo();
    mRedo.pop_front();
    mUndo.push_front(macro);
    mInbox(macro);
    Notify(NOTIFY_UNKNOWN);
}

void CProxy::SetSoundPlayer(TSoundPlayer player)
{
    mSoundPlayer = std::move(player);
}

void CProxy::SetReportListener(const void* owner, TReportListener listener)
{
    mReportOwner = owner;
    mReportListener = std::move(listener);
}

void CProxy::RemoveReportListener(const void* owner)
{
    // A remove from an owner that did not set the current listener leaves the listener in place,
    // so a newer owner's listener survives an older owner's cleanup.
    if (owner == mReportOwner)
    {
        mReportOwner = nullptr;
        mReportListener = nullptr;
    }
}

void CProxy::SetBackupListener(const void* owner, TBackupListener listener)
{
    mBackupOwner = owner;
    mBackupListener = std::move(listener);
}

void CProxy::RemoveBackupListener(const void* owner)
{
    if (owner == mBackupOwner)
    {
        mBackupOwner = nullptr;
        mBackupListener = nullptr;
    }
}

void CProxy::ReceiveBackupSummary(CPrxVind& unit, const std::string& summary)
{
    if (mBackupListener)
    {
        mBackupListener(unit, summary);
    }
}

void CProxy::Update(float)
{
    // The elapsed time is unused; each call ticks the unit list mirror once.
    mVindManager->Tick();
}
