// The application object and the GUI passes: start-up order, per-frame work, refresh rate, tear-down order.
#include "app/Application.h"

#include "app/screen/AreaTarvo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <SDL_net.h>

#include "app/proxy/Proxy.h"
#include "engine/Engine.h"
#include "gui/Area.h"
#include "gui/AudioManager.h"
#include "gui/FontManager.h"
#include "gui/Screen.h"
#include "platform/DisplayLoss.h"
#include "platform/QuitSignals.h"
#include "shared/foundation/Clock.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"
#include "shared/foundation/SteadyClock.h"
#include "shared/foundation/UtilsApplication.h"
#include "shared/resources/GlyphManager.h"
#include "shared/resources/LanguageManager.h"
#include "shared/resources/SkinManager.h"

CApplication* gApplicationObject = nullptr;

namespace
{
const char* const kLogSender = "Application";
const TLogLevel kLogLevel = 1;

void Log(const std::string& text)
{
    if (gLogger != nullptr)
    {
        gLogger->Log(kLogSender, text, kLogLevel);
    }
}

// The engine's beeps sound only while a pass has an audio manager.
void PlayEngineSound(const std::string& name)
{
    if (gAudioManager != nullptr)
    {
        gAudioManager->Play(name, false);
    }
}
}  // namespace

CApplication::CApplication(int argc, char** argv, const CEngineSettings& settings)
    : mScreen(nullptr)
    , mEngine(nullptr)
    , mProxy(nullptr)
    , mFrameTime(kFrameTimeSamples)
    , mLastFrameMs(0)
    , mHasLastFrame(false)
{
    const std::string executable = (argc > 0 && argv != nullptr && argv[0] != nullptr) ? argv[0] : "";
    gApplication = GetApplicationFromExecutable(executable);
    gSkinManager.SetSkin(GetExecutableStem(executable));

    if (SDLNet_Init() < 0)
    {
        std::fprintf(stderr, "SDLNet_Init: %s\n", SDL_GetError());
        std::exit(-1);
    }

    gUtilsApplication.SetupFolders(gApplication, gApplicationDirectory, gDataDirectory, gCommonDirectory,
                                   executable);
    gClock = new CClock();
    gClock->Update();
    gLogger = new CLogger(2);
    // The first Ctrl+C or kill saves the log at once, whatever the GUI thread is doing: a second
    // one ends the process without its quit path.
    mQuitSignalWatch.reset(new CQuitSignalWatch([](int signal) {
        Log(std::string("Signal ") + QuitSignalName(signal) + " received: log saved");
        gLogger->Save();
    }));
    // When the X server ends, Xlib ends the process from inside the X call that found it gone
    // (status 1), without the quit path: the log is saved first. Before any video pass starts.
    mDisplayLossAction.reset(new CDisplayLossAction([](const std::string& display) {
        Log("Connection to the display " + display + " lost: log saved, ending");
        gLogger->Save();
    }));
    gLanguageManager = new CLanguageManager();

    mEngine = new CEngine(settings);
    mProxy = new CProxy(mEngine);
    mEngine->SetProxy(mProxy);
    mProxy->SetSoundPlayer(PlayEngineSound);

    gFontManager.Load();
    gGlyphManager.Initialise();
    gSkinManager.Initialise();

    mScreen = new CAreaTarvo(nullptr, mProxy);
}

CApplication::~CApplication()
{
    delete mScreen;
    mScreen = nullptr;
    delete mProxy;
    mProxy = nullptr;
    delete mEngine;
    mEngine = nullptr;
    gGlyphManager.LogStatistics();
    mDisplayLossAction.reset();
    mQuitSignalWatch.reset();
    delete gLogger;
    gLogger = nullptr;
    delete gClock;
    gClock = nullptr;
    delete gLanguageManager;
    gLanguageManager = nullptr;
    SDLNet_Quit();
}

void CApplication::Update(float elapsedSeconds)
{
    // A caught SIGINT, SIGTERM or SIGHUP ends the program as closing the window does.
    const int signal = GetQuitSignal();
    if (signal != 0 && !mQuitSignalled)
    {
        mQuitSignalled = true;
        Log(std::string("Signal ") + QuitSignalName(signal) + " received: ending");
        // Saved before the quit path runs, whichever of this and the watch comes first.
        if (gLogger != nullptr)
            gLogger->Save();
        PushQuitEvent();
    }
    if (gClock != nullptr)
    {
        gClock->Update();
    }
    // Frame time on the steady clock: the wall clock jumps at midnight and when
    // it is set. The first tick of a pass has no previous frame to measure from.
    const int64_t now = GetSteadyMilliseconds();
    if (mHasLastFrame)
    {
        mFrameTime.Add(static_cast<float>(now - mLastFrameMs) / 1000.0f);
    }
    mLastFrameMs = now;
    mHasLastFrame = true;

    if (mEngine != nullptr)
    {
        mEngine->DeliverToProxy();
    }
    if (mProxy != nullptr)
    {
        mProxy->Update(elapsedSeconds);
    }
    if (gLogger != nullptr)
    {
        gLogger->Update(elapsedSeconds);
    }
}

float CApplication::GetAverageFrameTime()
{
    return mFrameTime.GetAverage();
}

void CApplication::LogRefreshRate()
{
    const float mean = mFrameTime.GetAverage();
    const float rate = mean > 0.0f ? 1.0f / mean : 0.0f;
    char text[64];
    std::snprintf(text, sizeof text, "Average UI refresh rate was %.0fHz", static_cast<double>(rate));
    Log(text);
}

TVideoMode CApplication::GetVideoMode()
{
    return mEngine != nullptr ? static_cast<TVideoMode>(mEngine->GetVideoMode()) : VIDEO_800_600;
}

void CApplication::BeginRound()
{
    // The time between two passes is no frame.
    mHasLastFrame = false;
}

bool HasSuperuserArgument(int argc, char** argv)
{
    bool superuser = false;
    for (int i = 0; i < argc && argv != nullptr; ++i)
    {
        if (argv[i] != nullptr && std::strcmp(argv[i], "-superuser") == 0)
        {
            superuser = true;
        }
    }
    return superuser;
}

int RunPasses(CApplication& application)
{
    SetApplicationHooks(&application);
    int failedInARow = 0;
    int result = 0;
    for (;;)
    {
        application.BeginRound();
        const bool videoReady = InitVideo(application.GetVideoMode(), application.HasAudio());
        if (!videoReady)
        {
            // Without video the loop would either return at once or wait
            // without a window: another pass after a pause, a few times.
            ShutdownVideo();
            application.LogRefreshRate();
            if (++failedInARow >= kMaxFailedVideoPasses)
            {
                std::printf("Video could not be started (%d attempts); Tarvo ends.\n", failedInARow);
                std::fflush(stdout);
                result = 1;
                break;
            }
            SDL_Delay(kFailedVideoPauseMs);
            continue;
        }
        failedInARow = 0;
        CArea* screen = application.GetScreen();
        if (screen != nullptr)
        {
            screen->SetRect(GetScreenRect());
            SetRootArea(screen);
        }
        // The per-frame tick comes from a plain sleeping thread: SDL 1.2's
        // timer thread wakes every millisecond while its subsystem is open.
        StartTickTimer(kUiPeriodMs);
        const int32_t loop = RunEventLoop();
        StopTickTimer();
        SetRootArea(nullptr);
        ShutdownVideo();
        application.LogRefreshRate();
        if (loop == 2)
        {
            result = 0;
            break;
        }
    }
    SetApplicationHooks(nullptr);
    return result;
}
