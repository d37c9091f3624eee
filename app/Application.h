// The application object: builds the process-wide services, owns engine, proxy and root area, and does the per-frame work.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/EngineSettings.h"
#include "gui/ApplicationHooks.h"
#include "shared/foundation/Application.h"
#include "shared/foundation/Average.h"

class CArea;
class CEngine;
class CProxy;
class CDisplayLossAction;
class CQuitSignalWatch;

// One per program. Construction sets the identity, networking, folders, clock,
// logger, language manager, engine and proxy up in that order and loads the
// fonts, glyphs and skin; destruction takes them down in reverse. Everything here
// runs on the GUI thread.
class CApplication : public CApplicationHooks
{
public:
    // Frames the refresh rate is averaged over.
    static constexpr uint32_t kFrameTimeSamples = 20;

    // argv[0] names the executable: its stem gives the identity and the skin name.
    // The engine settings say where discovery goes (the defaults: the units' broadcast).
    // When SDL_net cannot start, says so on standard error and ends the process with -1.
    CApplication(int argc, char** argv, const CEngineSettings& settings = CEngineSettings());
    ~CApplication() override;

    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    // Per tick: the clock, the frame time, the engine's macros to the proxy, the
    // proxy's frame end, the logger's timed save.
    void Update(float elapsedSeconds) override;
    // Logs the average refresh rate of the frames measured so far.
    void LogRefreshRate();
    // The average frame time in seconds over the last frames; 0 before two ticks.
    float GetAverageFrameTime();

    // The root area of every pass.
    CArea* GetScreen() const { return mScreen; }
    TVideoMode GetVideoMode() override;
    bool HasAudio() const { return true; }
    // At the start of every pass: the next tick starts a new frame-time measurement.
    void BeginRound();
    void OnKeyDown(SDLKey) override {}
    void OnKeyUp(SDLKey) override {}

    CEngine* GetEngine() const { return mEngine; }
    CProxy* GetProxy() const { return mProxy; }

private:
    CArea* mScreen;
    CEngine* mEngine;
    CProxy* mProxy;
    CAverage mFrameTime;
    // Steady milliseconds of the previous tick; none at the start of a pass.
    int64_t mLastFrameMs;
    bool mHasLastFrame;
    // The quit event for a caught signal was pushed.
    bool mQuitSignalled = false;
    // Saves the log on the first quit signal, on its own thread, while the logger lives.
    std::unique_ptr<CQuitSignalWatch> mQuitSignalWatch;
    // Saves the log when the X display goes away, before Xlib ends the process, while the logger lives.
    std::unique_ptr<CDisplayLossAction> mDisplayLossAction;
};

// The one application object while main runs; null before and after.
extern CApplication* gApplicationObject;

// True when an argument, argv[0] included, is exactly "-superuser".
bool HasSuperuserArgument(int argc, char** argv);

// Runs the GUI passes (video up, timer, event loop, video down) until the event
// loop returns 2. Returns 0 then, or 1 after kMaxFailedVideoPasses passes in a row
// in which video could not start (with a message on standard output).
int RunPasses(CApplication& application);
constexpr int kMaxFailedVideoPasses = 3;
// Pause before another try after a pass whose video could not start.
constexpr uint32_t kFailedVideoPauseMs = 1000;
