// The toolkit's window, event loop, tick and dirty-rectangle list.
#include "gui/Screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include "gui/ApplicationHooks.h"
#include "gui/Area.h"
#include "gui/AudioManager.h"
#include "gui/DirtyRegion.h"
#include "gui/Draw.h"
#include "gui/DrawText.h"
#include "gui/FontManager.h"
#include "gui/TickThread.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"

namespace {

constexpr const char* kLogSender = "UI";
// Joystick values inside +-kJoystickDeadZone count as 0.
constexpr int32_t kJoystickDeadZone = 6000;
// Dividing by 32767 maps an axis reading to roughly -1 to 1; for example, raw 16384 gives about
// 0.5.
constexpr float kJoystickFullScale = 32767.0f;

// One entry per windowed video mode, indexed by the mode's value in kVideoModeSizes.
struct TVideoModeSize
{
    int width;
    int height;
};

// Modes 0 to 8; 9 is the desktop's size, 10 no window.
constexpr TVideoModeSize kVideoModeSizes[] = {
    {640, 480}, {800, 480}, {800, 600}, {1024, 550}, {1024, 600},
    {1024, 768}, {1366, 768}, {1280, 800}, {1280, 1024},
};
// Only the windowed modes ask for this depth; the native mode takes the desktop format's bits per
// pixel.
constexpr int kWindowBitsPerPixel = 24;

// All module state lives in one function-local static, built on the first call to State(); every
// function below reads and writes it through that call.
struct TScreenState
{
    bool videoReady = false;
    bool trueTypeReady = false;
    bool audioOpen = false;
    SDL_Surface* screen = nullptr;
    bool screenIsWindow = false;
    TVideoMode currentMode = VIDEO_NONE;
    int32_t nativeWidth = 0;
    int32_t nativeHeight = 0;
    CArea* root = nullptr;
    CApplicationHooks* hooks = nullptr;

    // Fixed-size list filled by AddDirtyRect. When it is full, dirtyOverflow is set instead, and
    // ClipDirtyRects later replaces the list with the whole screen.
    SDL_Rect dirty[kMaxDirtyRects];
    int32_t dirtyCount = 0;
    bool dirtyOverflow = false;

    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool capsLock = false;
    // Set by the first left press; IsDoubleClick measures the next press against lastClickTime.
    bool doubleClickArmed = false;
    uint32_t lastClickTime = 0;
    // A pass paints on its first tick, then on every second one.
    bool tickToggle = true;
    int32_t loopResult = 0;

    // When set, IsDoubleClick takes its time from this instead of SDL_GetTicks.
    std::function<uint32_t()> clickClock;
    // When set, Render hands the merged rectangles to this instead of SDL_UpdateRects.
    std::function<void(SDL_Surface*, int32_t, SDL_Rect*)> present;

    CTickThread tickThread;
};

TScreenState& State()
{
    static TScreenState state;
    return state;
}

void Log(const std::string& text)
{
    if (gLogger != nullptr)
        gLogger->Log(kLogSender, text, 1);
}

// Forgets the screen; a window's video subsystem is closed only for "no window".
void ReleaseScreen(bool closeWindow)
{
    // The surface pointer is only dropped here, never freed. The video subsystem is shut only when
    // the screen was a window and closeWindow is true.
    TScreenState& s = State();
    if (s.screenIsWindow && closeWindow && SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s.screen = nullptr;
    s.screenIsWindow = false;
    s.videoReady = false;
}

bool IsTickEvent(const SDL_Event& event)
{
    return event.type == SDL_USEREVENT && event.user.code == USEREVENT_TICK;
}

// Takes queued ticks out while the first user event waiting is a tick; input
// and other user events keep their place.
void DropStaleTicks()
{
    SDL_Event peeked;
    // Only user events are peeked, so input events stay queued. The loop stops at the first user
    // event that is not a tick, keeping ticks queued behind it.
    while (SDL_PeepEvents(&peeked, 1, SDL_PEEKEVENT, SDL_EVENTMASK(SDL_USEREVENT)) == 1
        && IsTickEvent(peeked))
    {
        SDL_PeepEvents(&peeked, 1, SDL_GETEVENT, SDL_EVENTMASK(SDL_USEREVENT));
    }
}

bool IsShiftKey(SDLKey key) { return key == SDLK_RSHIFT || key == SDLK_LSHIFT; }
bool IsCtrlKey(SDLKey key) { return key == SDLK_RCTRL || key == SDLK_LCTRL; }
bool IsAltKey(SDLKey key) { return key == SDLK_RALT || key == SDLK_LALT; }

void HandleKeyDown(const SDL_KeyboardEvent& event, bool& handled)
{
    TScreenState& s = State();
    const SDLKey sym = event.keysym.sym;
    const uint32_t mod = event.keysym.mod;
    // The modifier flags are updated before any handler runs, so IsShiftDown and the others
    // already see this press.
    if (IsShiftKey(sym))
        s.shift = true;
    else if (IsCtrlKey(sym))
        s.ctrl = true;
    else if (IsAltKey(sym))
        s.alt = true;
    if (s.root != nullptr)
    {
        // The Shift flag follows the Shift keys' own presses and releases: SDL leaves the
        // Shift key's own press out of its modifier bits. A Shift held since before the
        // window had the focus still shifts the typed key.
        s.capsLock = (mod & KMOD_CAPS) != 0;
        uint32_t key = ApplyShift(sym, s.shift || (mod & KMOD_SHIFT) != 0, s.capsLock);
        if ((mod & KMOD_NUM) != 0)
            key = ApplyNumLock(key);
        // Shortcuts come first; a handled shortcut never reaches the root's KeyDown or the
        // broadcast.
        HandleShortcut(key, mod, handled);
        if (!handled)
        {
            s.root->KeyDown(key, handled);
            BroadcastKeyPress(s.root, key, mod);
        }
    }
    // The hooks receive the raw SDL key, not the shifted and num-locked key given to the areas.
    if (!handled && s.hooks != nullptr)
        s.hooks->OnKeyDown(sym);
}

void HandleKeyUp(const SDL_KeyboardEvent& event, bool& handled)
{
    TScreenState& s = State();
    const SDLKey sym = event.keysym.sym;
    if (IsShiftKey(sym))
        s.shift = false;
    else if (IsCtrlKey(sym))
        s.ctrl = false;
    else if (IsAltKey(sym))
        s.alt = false;
    if (s.root != nullptr)
    {
        // No shift translation on release.
        uint32_t key = sym;
        // Num Lock is applied on release as on press, so a keypad key reaches KeyUp with the same
        // translated code as KeyDown.
        if ((event.keysym.mod & KMOD_NUM) != 0)
            key = ApplyNumLock(key);
        s.root->KeyUp(key, handled);
        BroadcastKeyRelease(s.root, key);
    }
    if (!handled && s.hooks != nullptr)
        s.hooks->OnKeyUp(sym);
}

void HandleMouseButtonDown(const SDL_MouseButtonEvent& event, bool& handled)
{
    TScreenState& s = State();
    if (s.root == nullptr)
        return;
    const CPoint point(event.x, event.y);
    switch (event.button)
    {
    case SDL_BUTTON_LEFT:
        // Each left press passes through IsDoubleClick. A second press within kDoubleClickMs goes
        // to DoubleClick instead of MouseDown, and disarming makes the third press start a new
        // pair.
        if (IsDoubleClick())
        {
            s.root->DoubleClick(point, MOUSE_LEFT);
            s.doubleClickArmed = false;
        }
        else
        {
            s.root->MouseDown(point, MOUSE_LEFT, handled);
        }
        break;
    case SDL_BUTTON_MIDDLE:
        s.root->MouseDown(point, MOUSE_MIDDLE, handled);
        break;
    case SDL_BUTTON_RIGHT:
        s.root->MouseDown(point, MOUSE_RIGHT, handled);
        break;
    // Wheel steps arrive as button presses: up gives +1, down gives -1.
    case SDL_BUTTON_WHEELUP:
        s.root->MouseWheel(point, 1, handled);
        break;
    case SDL_BUTTON_WHEELDOWN:
        s.root->MouseWheel(point, -1, handled);
        break;
    default:
        break;
    }
}

void HandleUserEvent(int code, bool& handled)
{
    TScreenState& s = State();
    if (code == USEREVENT_TICK)
    {
        HandleTick();
    }
    else if (code == USEREVENT_VIDEO_MODE)
    {
        // The new mode is read from the hooks, then the root is resized to the resulting screen
        // and fully redrawn.
        if (s.hooks != nullptr)
            SetVideoMode(s.hooks->GetVideoMode());
        if (s.root != nullptr)
        {
            s.root->SetRect(GetScreenRect());
            s.root->Invalidate();
        }
    }
    else if (s.root != nullptr)
    {
        // Every other user event code is broadcast through the area tree.
        BroadcastUserEvent(s.root, static_cast<TUserEvent>(code), handled);
    }
}

// Saturates to what an SDL_Rect can hold, so a far-off rectangle never wraps
// onto the screen.
int32_t ClampToInt16(int64_t value)
{
    // Example: a left edge of 40000 becomes 32767, so the rectangle stays far off the screen
    // instead of wrapping to a negative Sint16.
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(value, -32768), 32767));
}

void PresentWithSdl(SDL_Surface* screen, int32_t count, SDL_Rect* rects)
{
    // Only the window surface has a display behind it.
    if (screen != nullptr && screen == SDL_GetVideoSurface())
        SDL_UpdateRects(screen, count, rects);
}

}  // namespace

void SetApplicationHooks(CApplicationHooks* hooks)
{
    State().hooks = hooks;
}

CApplicationHooks* GetApplicationHooks()
{
    return State().hooks;
}

bool InitVideo(TVideoMode mode, bool soundEnabled)
{
    TScreenState& s = State();
    s.loopResult = 0;
    s.videoReady = false;
    s.tickToggle = true;
    // The setting is placed before SDL_Init so the video mode opened below picks it up.
    setenv("SDL_VIDEO_CENTERED", "1", 1);
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) < 0)
    {
        printf("Couldn't initialize SDL: %s\n", SDL_GetError());
    }
    else
    {
        LogNativeResolution();
        if (gOperatingSystem != OS_MAC_OS)
            SetWindowIcon();
        SetVideoMode(mode);
        // 44100 Hz, signed 16-bit little-endian, stereo, 1024-sample buffer; two mixing channels
        // are allocated only when the device opened.
        if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024) == -1)
        {
            printf("Mix_OpenAudio: %s\n", SDL_GetError());
        }
        else
        {
            s.audioOpen = true;
            Mix_AllocateChannels(2);
        }
    }
    // The audio manager is replaced even when SDL or the mixer failed to start, so gAudioManager
    // is never left null after InitVideo.
    delete gAudioManager;
    gAudioManager = new CAudioManager(soundEnabled);
    gAudioManager->Load();
    // TrueType starts only once a screen exists; trueTypeReady lets ShutdownVideo close it only in
    // that case.
    if (s.videoReady)
    {
        if (TTF_Init() == -1)
            printf("TTF_Init: %s\n", SDL_GetError());
        else
            s.trueTypeReady = true;
    }
    SelectFont(gFontManager.GetDefaultFont());
    SetWindowCaption(GetApplicationName(gApplication));
    return s.videoReady;
}

void ShutdownVideo()
{
    TScreenState& s = State();
    // The tick thread is stopped first so no further tick events are pushed while the screen and
    // audio are torn down.
    StopTickTimer();
    SetVideoMode(VIDEO_NONE);
    // A test surface installed without a window is forgotten too.
    ReleaseScreen(false);
    delete gAudioManager;
    gAudioManager = nullptr;
    if (s.audioOpen)
    {
        Mix_AllocateChannels(0);
        Mix_CloseAudio();
        s.audioOpen = false;
    }
    if (s.trueTypeReady)
    {
        CloseFont();
        TTF_Quit();
        s.trueTypeReady = false;
    }
    s.videoReady = false;
}

void SetVideoMode(TVideoMode mode)
{
    TScreenState& s = State();
    if (mode == s.currentMode)
        return;
    // The mode is recorded before the window is opened, so after a failed open, asking for the
    // same mode again returns at once.
    s.currentMode = mode;
    ReleaseScreen(mode == VIDEO_NONE);
    if (mode == VIDEO_NONE || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info == nullptr)
        return;
    SDL_Surface* screen = nullptr;
    // Modes 0 up to VIDEO_1280_1024 index kVideoModeSizes directly, so the enum order must match
    // the table's rows.
    if (mode <= VIDEO_1280_1024)
    {
        const TVideoModeSize& size = kVideoModeSizes[mode];
        screen = SDL_SetVideoMode(size.width, size.height, kWindowBitsPerPixel, SDL_ANYFORMAT);
    }
    else if (mode == VIDEO_NATIVE)
    {
        // Uses the desktop size recorded by LogNativeResolution, which stays 0 by 0 until that has
        // run.
        screen = SDL_SetVideoMode(s.nativeWidth, s.nativeHeight, info->vfmt->BitsPerPixel,
            SDL_FULLSCREEN | SDL_ANYFORMAT);
    }
    else
    {
        // Any other mode opens nothing; the state keeps no screen.
        return;
    }
    if (screen == nullptr)
    {
        printf("SDL_SetVideoMode: %s\n", SDL_GetError());
        Log(std::string("Cannot open the window: ") + SDL_GetError());
        return;
    }
    s.screen = screen;
    s.screenIsWindow = true;
    s.videoReady = true;
    // A new window shows nothing yet: everything is drawn afresh.
    if (s.root != nullptr)
        s.root->Invalidate();
}

TVideoMode GetVideoMode()
{
    return State().currentMode;
}

SDL_Surface* GetScreen()
{
    return State().screen;
}

CRect GetScreenRect()
{
    const SDL_Surface* screen = State().screen;
    if (screen == nullptr)
        return CRect(0, 0, 0, 0);
    // An empty rectangle when no screen is set; with a screen, its full size at the origin.
    return CRect(0, 0, static_cast<uint32_t>(screen->w), static_cast<uint32_t>(screen->h));
}

bool IsVideoReady()
{
    const TScreenState& s = State();
    return s.videoReady && s.screen != nullptr;
}

uint32_t GetTicks()
{
    return SDL_GetTicks();
}

bool IsRectInside(const SDL_Rect& inner, const SDL_Rect& outer)
{
    // Edges may coincide: a 10 by 10 rectangle at 0,0 is inside another 10 by 10 at 0,0.
    return inner.x >= outer.x && inner.y >= outer.y
        && inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h;
}

void LogNativeResolution()
{
    TScreenState& s = State();
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info == nullptr)
        return;
    s.nativeWidth = info->current_w;
    s.nativeHeight = info->current_h;
    Log("Native resolution: " + std::to_string(s.nativeWidth) + "x" + std::to_string(s.nativeHeight));
}

void SetScreenSurface(SDL_Surface* surface)
{
    TScreenState& s = State();
    // The video subsystem is left open; only the screen is replaced. Any non-null surface, window
    // or not, makes the video count as ready.
    ReleaseScreen(false);
    s.screen = surface;
    s.videoReady = surface != nullptr;
}

void SetRootArea(CArea* area)
{
    State().root = area;
}

CArea* GetRootArea()
{
    return State().root;
}

int32_t RunEventLoop()
{
    TScreenState& s = State();
    SDL_Event event;
    // Runs until a handler sets loopResult to nonzero. An SDL_WaitEvent failure ends the loop
    // early with the current result, 0.
    while (s.loopResult == 0)
    {
        if (SDL_WaitEvent(&event) == 0)
            break;
        HandleEvent(event);
    }
    return s.loopResult;
}

int32_t HandleEvent(const SDL_Event& event)
{
    TScreenState& s = State();
    bool handled = false;
    switch (event.type)
    {
    case SDL_KEYDOWN:
        HandleKeyDown(event.key, handled);
        break;
    case SDL_KEYUP:
        HandleKeyUp(event.key, handled);
        break;
    case SDL_MOUSEMOTION:
        if (s.root != nullptr)
            s.root->MouseMove(CPoint(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
        HandleMouseButtonDown(event.button, handled);
        break;
    case SDL_MOUSEBUTTONUP:
        // Only the left, middle and right buttons report a release; wheel releases are dropped.
        if (s.root != nullptr && event.button.button >= SDL_BUTTON_LEFT
            && event.button.button <= SDL_BUTTON_RIGHT)
        {
            s.root->MouseUp(CPoint(event.button.x, event.button.y));
        }
        break;
    case SDL_JOYAXISMOTION:
        // Only axes 0 and 1 are passed on. Example: raw 5000 lies in the dead zone and gives 0,
        // while raw 16384 gives about 0.5.
        if (s.root != nullptr && event.jaxis.axis <= 1)
        {
            const int32_t raw = event.jaxis.value;
            const float value = (raw >= -kJoystickDeadZone && raw <= kJoystickDeadZone)
                ? 0.0f : static_cast<float>(raw) / kJoystickFullScale;
            s.root->JoystickAxis(event.jaxis.axis, value);
        }
        break;
    case SDL_ACTIVEEVENT:
        // A modifier released while another window had the keyboard never
        // reaches us: forget them all when the focus goes.
        if ((event.active.state & SDL_APPINPUTFOCUS) != 0 && event.active.gain == 0)
        {
            s.shift = false;
            s.ctrl = false;
            s.alt = false;
        }
        break;
    case SDL_QUIT:
        // The root may ask the operator first; it pushes the quit event again once that is settled.
        if (s.root != nullptr && !s.root->OnQuitEvent())
        {
            Log("Quit event: the screen asks first");
            break;
        }
        // Says why the program ends: a signal or a shortcut logs its own line before this one.
        Log("Quit event: the program ends");
        // Any nonzero result ends RunEventLoop; 2 marks a quit event.
        s.loopResult = 2;
        break;
    case SDL_USEREVENT:
        HandleUserEvent(event.user.code, handled);
        break;
    default:
        break;
    }
    return s.loopResult;
}

void HandleTick()
{
    TScreenState& s = State();
    // Queued ticks are dropped first, so a slow pass does not leave a backlog of paints behind it.
    DropStaleTicks();
    if (s.hooks != nullptr)
        s.hooks->Update(kUiPeriod);
    // These applications update, dispatch and paint on every tick. Others paint on alternate ticks
    // and pass twice the period, so the elapsed time the areas see still adds up.
    const bool everyTick = gApplication == APPLICATION_BELMOR || gApplication == APPLICATION_MIRVO
        || gApplication == APPLICATION_NALDEN;
    if (everyTick)
    {
        if (s.root != nullptr)
            s.root->DispatchTick(kUiPeriod);
        Render();
    }
    else if (s.tickToggle)
    {
        if (s.root != nullptr)
            s.root->DispatchTick(2 * kUiPeriod);
        Render();
        s.tickToggle = false;
    }
    else
    {
        // The skipped tick only rearms the toggle; the hooks were still updated above.
        s.tickToggle = true;
    }
}

int32_t GetLoopResult()
{
    return State().loopResult;
}

void ResetEventState()
{
    // Returns the input and loop state to what InitVideo starts with; the screen, hooks and dirty
    // list are left alone.
    TScreenState& s = State();
    s.loopResult = 0;
    s.shift = false;
    s.ctrl = false;
    s.alt = false;
    s.capsLock = false;
    s.doubleClickArmed = false;
    s.lastClickTime = 0;
    s.tickToggle = true;
}

bool StartTickTimer(uint32_t periodMs)
{
    // SDL's timer thread wakes every millisecond while its subsystem is open,
    // timers or not: the tick thread takes its place.
    if (SDL_WasInit(SDL_INIT_TIMER) != 0)
        SDL_QuitSubSystem(SDL_INIT_TIMER);
    try
    {
        // The lambda runs on the tick thread and only pushes an event; the tick itself is handled
        // on the thread that runs the event loop.
        State().tickThread.Start(std::chrono::milliseconds(periodMs), [] { PushUserEvent(USEREVENT_TICK); }, "tick");
        return true;
    }
    catch (const std::system_error& error)
    {
        printf("Cannot start the tick thread: %s\n", error.what());
        Log(std::string("Cannot start the tick thread: ") + error.what());
        // A thread that fails to start is reported through the return value; no exception leaves
        // this function.
        return false;
    }
}

void StopTickTimer()
{
    State().tickThread.Stop();
}

bool IsTickTimerRunning()
{
    return State().tickThread.IsRunning();
}

void PushUserEvent(TUserEvent code)
{
    // Zero-initialised so the data fields of the user event are null.
    SDL_Event event = {};
    event.type = SDL_USEREVENT;
    event.user.code = code;
    SDL_PushEvent(&event);
}

void PushQuitEvent()
{
    SDL_Event event = {};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

bool IsShiftDown() { return State().shift; }
bool IsCtrlDown() { return State().ctrl; }
bool IsAltDown() { return State().alt; }
bool IsCapsLockOn() { return State().capsLock; }

bool IsDoubleClick()
{
    TScreenState& s = State();
    // A set clock replaces SDL_GetTicks, so presses can be timed without real delays.
    const uint32_t now = s.clickClock ? s.clickClock() : SDL_GetTicks();
    if (!s.doubleClickArmed)
    {
        s.doubleClickArmed = true;
        s.lastClickTime = now;
        return false;
    }
    // Unsigned subtraction survives the tick counter wrapping: last 4294967290 and now 5 give an
    // interval of 11.
    const uint32_t interval = now - s.lastClickTime;
    s.lastClickTime = now;
    // Nothing is disarmed here: the caller disarms after a double click, and otherwise each press
    // becomes the new reference time.
    return interval <= kDoubleClickMs;
}

void SetClickClock(std::function<uint32_t()> clock)
{
    State().clickClock = std::move(clock);
}

void Render()
{
    TScreenState& s = State();
    if (s.root != nullptr)
        s.root->Paint();
    // Merging runs when there is either a rectangle or an overflow, since an overflow with no
    // entries still has to become the full-screen rectangle.
    if (s.dirtyCount > 0 || s.dirtyOverflow)
        MergeDirtyRects();
    if (s.dirtyCount > 0)
    {
        if (s.present)
            s.present(s.screen, s.dirtyCount, s.dirty);
        else
            PresentWithSdl(s.screen, s.dirtyCount, s.dirty);
    }
    // The list is cleared even when nothing was presented, so rectangles gathered without a screen
    // are discarded.
    s.dirtyCount = 0;
    s.dirtyOverflow = false;
}

void AddDirtyRect(const SDL_Rect& rect)
{
    TScreenState& s = State();
    // Empty rectangles are ignored; once the list is full, further ones are dropped and only the
    // overflow flag records them.
    if (rect.w == 0 || rect.h == 0)
        return;
    if (s.dirtyCount >= kMaxDirtyRects)
    {
        s.dirtyOverflow = true;
        return;
    }
    s.dirty[s.dirtyCount++] = rect;
}

void AddDirtyRectangle(const CRect& rect)
{
    const int64_t left = rect.GetX();
    const int64_t top = rect.GetY();
    const int32_t x1 = ClampToInt16(left);
    const int32_t y1 = ClampToInt16(top);
    // Example: x -10 with width 30 gives x1 -10 and x2 20, a width of 30; ClipDirtyRects later
    // cuts it to 0 to 20.
    const int32_t x2 = ClampToInt16(left + rect.GetWidth());
    const int32_t y2 = ClampToInt16(top + rect.GetHeight());
    // Skips rectangles that are empty or collapse when clamped, e.g. x 40000 with width 10, where
    // both edges become 32767.
    if (x2 <= x1 || y2 <= y1)
        return;
    SDL_Rect sdlRect;
    sdlRect.x = static_cast<Sint16>(x1);
    sdlRect.y = static_cast<Sint16>(y1);
    sdlRect.w = static_cast<Uint16>(x2 - x1);
    sdlRect.h = static_cast<Uint16>(y2 - y1);
    AddDirtyRect(sdlRect);
}

void ClipDirtyRects()
{
    TScreenState& s = State();
    const int32_t screenWidth = s.screen != nullptr ? s.screen->w : 0;
    const int32_t screenHeight = s.screen != nullptr ? s.screen->h : 0;
    if (s.dirtyOverflow)
    {
        // Too much was drawn to list: the whole screen goes out at once.
        s.dirtyOverflow = false;
        s.dirtyCount = 0;
        if (screenWidth > 0 && screenHeight > 0)
        {
            s.dirty[0].x = 0;
            s.dirty[0].y = 0;
            // An SDL_Rect cannot hold a side longer than 65535, so larger screens are capped
            // there.
            s.dirty[0].w = static_cast<Uint16>(std::min(screenWidth, 65535));
            s.dirty[0].h = static_cast<Uint16>(std::min(screenHeight, 65535));
            s.dirtyCount = 1;
        }
        return;
    }
    // Walking backwards lets a removed entry be replaced by the last one, which is already clipped
    // because its index is higher.
    for (int32_t i = s.dirtyCount - 1; i >= 0; --i)
    {
        SDL_Rect& r = s.dirty[i];
        const int32_t x1 = std::max<int32_t>(r.x, 0);
        const int32_t y1 = std::max<int32_t>(r.y, 0);
        // The sums are formed in int, so a Uint16 width added to a Sint16 x cannot wrap before the
        // comparison.
        const int32_t x2 = std::min<int32_t>(r.x + r.w, screenWidth);
        const int32_t y2 = std::min<int32_t>(r.y + r.h, screenHeight);
        if (x2 <= x1 || y2 <= y1)
        {
            r = s.dirty[s.dirtyCount - 1];
            --s.dirtyCount;
            continue;
        }
        r.x = static_cast<Sint16>(x1);
        r.y = static_cast<Sint16>(y1);
        r.w = static_cast<Uint16>(x2 - x1);
        r.h = static_cast<Uint16>(y2 - y1);
    }
}

void MergeDirtyRects()
{
    TScreenState& s = State();
    ClipDirtyRects();
    // The merge may rewrite the array in place; its return value becomes the new count.
    s.dirtyCount = MergeDirtyRectangles(s.dirty, s.dirtyCount, kMaxDirtyRects);
}

int32_t GetDirtyRectCount()
{
    return State().dirtyCount;
}

const SDL_Rect* GetDirtyRects()
{
    return State().dirty;
}

bool IsDirtyListOverflowed()
{
    return State().dirtyOverflow;
}

void ClearDirtyRects()
{
    State().dirtyCount = 0;
    State().dirtyOverflow = false;
}

void SetPresentFunction(std::function<void(SDL_Surface* screen, int32_t count, SDL_Rect* rects)> present)
{
    // Passing an empty function brings back PresentWithSdl in Render.
    State().present = std::move(present);
}
