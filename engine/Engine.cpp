// The engine thread and the two macro queues between the front end and the engine.
#include "engine/Engine.h"

#include "engine/Backup.h"
#include "engine/FirmwareManager.h"
#include "engine/MacroReceiver.h"
#include "engine/VindManager.h"
#include "shared/foundation/Clock.h"
#include "shared/foundation/Lock.h"
#include "shared/foundation/Logger.h"
#include "shared/foundation/Schedular.h"

#include <tinyxml.h>

#include <cstdio>
#include <exception>

const std::uint32_t gEngineRate = 40;

namespace
{
const char* const kSender = "EngineThread";
const std::uint32_t kVideoMode800x600 = 2;

void Log(const std::string& text)
{
    if (gLogger != nullptr)
    {
        gLogger->Log(kSender, text, 1);
    }
}

// Failures that leave the engine without units go to standard error as well as the log.
void Report(const std::string& text)
{
    std::fprintf(stderr, "[%s] %s\n", kSender, text.c_str());
    Log(text);
}
}

CEngine::CEngine(const CEngineSettings& settings)
    : mSettings(settings)
{
    mOutboundLock = CreateMutexCell();
    mInboundLock = CreateMutexCell();
    Log("Open");

    // One process-wide switch of the XML reader: element texts keep their white space. It is
    // written here, before any engine thread exists, and only read afterwards.
    if (TiXmlBase::IsWhiteSpaceCondensed())
    {
        TiXmlBase::SetCondenseWhiteSpace(false);
    }

    try
    {
        mThread = mSettings.StartThread(kSender, [this]() { Run(); });
    }
    catch (const std::exception& error)
    {
        Report(std::string("The engine thread could not be started (") + error.what()
               + "): running without units");
    }
}

CEngine::~CEngine()
{
    Log("Close");
    mStop.store(true);
    if (mThread.joinable())
    {
        mThread.join();
    }
    {
        CLock lock(mInboundLock);
        mInbound.clear();
    }
    {
        CLock lock(mOutboundLock);
        mOutbound.clear();
    }
    DestroyMutexCell(mInboundLock);
    DestroyMutexCell(mOutboundLock);
}

void CEngine::SetProxy(CMacroReceiver* proxy)
{
    mProxy = proxy;
}

void CEngine::SendToEngine(const CMacro& macro)
{
    CLock lock(mInboundLock);
    mInbound.push_back(macro);
}

bool CEngine::PopFromProxy(CMacro& macro)
{
    CLock lock(mInboundLock);
    if (mInbound.empty())
    {
        return false;
    }
    macro = mInbound.front();
    mInbound.pop_front();
    return true;
}

bool CEngine::IsInboundEmpty() const
{
    CLock lock(mInboundLock);
    return mInbound.empty();
}

CMacro CEngine::GetFromProxy()
{
    CMacro macro;
    PopFromProxy(macro);
    return macro;
}

void CEngine::SendToProxy(const CMacro& macro)
{
    CLock lock(mOutboundLock);
    mOutbound.push_back(macro);
}

void CEngine::NotifyProxy(const CMessage& message)
{
    CMacro macro;
    macro.Add(message);
    SendToProxy(macro);
}

void CEngine::DeliverToProxy()
{
    // The queue is taken out under the lock and handed over outside it, so the threads that
    // notify (transport threads holding their unit's lock) never wait for the front end's work.
    // Macros queued meanwhile wait for the next call, behind these.
    std::deque<CMacro> batch;
    {
        CLock lock(mOutboundLock);
        batch.swap(mOutbound);
    }
    if (mProxy == nullptr)
    {
        return;
    }
    try
    {
        while (!batch.empty())
        {
            mProxy->Receive(batch.front());
            batch.pop_front();
        }
    }
    catch (...)
    {
        // What the receiver did not take goes back to the front of the queue, in order.
        batch.pop_front();
        CLock lock(mOutboundLock);
        mOutbound.insert(mOutbound.begin(), batch.begin(), batch.end());
        throw;
    }
}

void CEngine::Notify(TNotify code)
{
    CMessage message(TModuleId::Engine, TMessageId::Notify);
    message.SetArgument1(CArgument(static_cast<std::uint32_t>(code)));
    NotifyProxy(message);
}

std::uint32_t CEngine::GetVideoMode() const
{
    return kVideoMode800x600;
}

void CEngine::Run()
{
    // Nothing thrown below may leave the thread; the components handle their own failures and
    // what still escapes is logged here.
    try
    {
        CSchedular schedular(static_cast<float>(gEngineRate));
        CreateComponents();
        while (!mStop.load())
        {
            schedular.Tick();
            try
            {
                Tick(schedular.GetPeriod());
            }
            catch (const std::exception& error)
            {
                Log(std::string("Engine tick failed: ") + error.what());
            }
            catch (...)
            {
                Log("Engine tick failed");
            }
            schedular.Wait();
        }
        DestroyComponents();
    }
    catch (const std::exception& error)
    {
        Report(std::string("The engine thread failed: ") + error.what());
    }
    catch (...)
    {
        Report("The engine thread failed");
    }
}

void CEngine::CreateComponents()
{
    try
    {
        mVindManager = new CVindManager(this, mSettings);
    }
    catch (const std::exception& error)
    {
        Report(std::string("The unit list could not be made (") + error.what() + "): running without units");
    }
    // The firmware store is examined, rebuilt when needed and listed here, on the engine thread.
    try
    {
        mFirmwareManager = new CFirmwareManager(this);
    }
    catch (const std::exception& error)
    {
        Report(std::string("The firmware list could not be made (") + error.what() + "): no firmware to offer");
    }
    try
    {
        mBackup = new CBackup();
        mBackup->RemoveStaleTemporaryFiles();
    }
    catch (const std::exception& error)
    {
        Log(std::string("The backup folder could not be prepared: ") + error.what());
    }
}

void CEngine::DestroyComponents()
{
    delete mBackup;
    mBackup = nullptr;
    delete mVindManager;
    mVindManager = nullptr;
    delete mFirmwareManager;
    mFirmwareManager = nullptr;
}

void CEngine::Tick(float seconds)
{
    if (gClock != nullptr)
    {
        gClock->Update();
    }
    ProcessMessages();
    if (mVindManager != nullptr)
    {
        mVindManager->Update(seconds);
    }
}

void CEngine::ProcessMessages()
{
    CMacro macro;
    while (PopFromProxy(macro))
    {
        for (unsigned i = 0; i < macro.GetCount(); ++i)
        {
            const CMessage message = macro.GetMessageAt(i);
            switch (message.GetModule())
            {
            case TModuleId::Engine:
                Receive(message);
                break;
            case TModuleId::VindManager:
            case TModuleId::Vind:
                if (mVindManager != nullptr)
                {
                    mVindManager->Dispatch(message);
                }
                break;
            case TModuleId::FirmwareManager:
            case TModuleId::Firmware:
                if (mFirmwareManager != nullptr)
                {
                    mFirmwareManager->Dispatch(message);
                }
                break;
            default:
                // Other modules have no handler here: dropped.
                break;
            }
        }
    }
}

void CEngine::Receive(const CMessage& message)
{
    // The engine itself offers nothing to ask for: every request is accepted and ignored.
    (void)message;
}
