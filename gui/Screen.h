// The toolkit's one window and message pump: video set-up, the event loop and tick, dirty rectangles, modifier keys.
#pragma once

#include <cstdint>
#include <functional>

#include <SDL.h>

#include "gui/ScreenTypes.h"
#include "shared/values/Rect.h"

class CArea;

// InitVideo creates and loads gAudioManager (gui/AudioManager.h), ShutdownVideo deletes it.

// --- Video ---

// Opens SDL (timer and video), the window in the mode, audio (44100 Hz,
// 16-bit stereo, 2 channels), gAudioManager, TrueType and the default font,
// and sets the caption. Failures print a message and the pass goes on
// without that service. Returns whether video is ready.
bool InitVideo(TVideoMode mode, bool soundEnabled);
// Closes what InitVideo opened.
void ShutdownVideo();
// Opens or changes the window; the mode already current does nothing. A
// window that cannot be opened leaves video not ready, with a message.
void SetVideoMode(TVideoMode mode);
TVideoMode GetVideoMode();
// The window surface (or the installed off-screen surface); null outside a pass.
SDL_Surface* GetScreen();
// (0, 0, screen width, screen height); all zero without a screen.
CRect GetScreenRect();
bool IsVideoReady();
uint32_t GetTicks();
// True when inner lies wholly inside outer.
bool IsRectInside(const SDL_Rect& inner, const SDL_Rect& outer);
// Reads the desktop size and logs it.
void LogNativeResolution();

// Test seam: makes the surface (not owned, kept until replaced) the screen
// and video ready, as if a window were open; null releases it again. Render
// then hands its rectangles to the present function (see below).
void SetScreenSurface(SDL_Surface* surface);

// --- Event loop ---

// The area that receives every event and is painted (not owned); may be null.
void SetRootArea(CArea* area);
CArea* GetRootArea();
// Waits for events and handles each with HandleEvent; returns the loop
// result as soon as it is not 0 (2 right after SDL's quit event), or the
// result (0) when SDL cannot wait for events.
int32_t RunEventLoop();
// Test seam, the loop's body: handles one event (keys, mouse, joystick,
// quit, user events) and returns the loop result afterwards.
int32_t HandleEvent(const SDL_Event& event);
// Test seam, the timer tick: drops queued stale ticks, calls the
// application's Update on every tick and, on every second tick (every tick
// for identities 1, 12 and 13), the root's DispatchTick and Render. The first
// tick after InitVideo or ResetEventState paints, so a pass shows its screen
// at once.
void HandleTick();
// 0 at InitVideo, 2 after SDL's quit event.
int32_t GetLoopResult();
// Test seam: clears the loop result, the modifier flags and the double-click
// state; the next tick paints.
void ResetEventState();

// Starts the thread that pushes USEREVENT_TICK at once and then every
// periodMs (a running one is replaced); it sleeps between ticks, so an idle program wakes only for
// them. It takes the place of SDL's timer, whose subsystem it closes (SDL's
// timer thread polls every millisecond). False, with a message, when no
// thread can be started.
bool StartTickTimer(uint32_t periodMs);
// Stops that thread and waits for it; no tick is pushed afterwards.
// ShutdownVideo stops it too.
void StopTickTimer();
bool IsTickTimerRunning();

// Pushes an SDL user event with the code; safe from any thread.
void PushUserEvent(TUserEvent code);
// Pushes SDL's quit event.
void PushQuitEvent();

// --- Keys and clicks ---

bool IsShiftDown();
bool IsCtrlDown();
bool IsAltDown();
bool IsCapsLockOn();
// The US-layout shifted character with shift; letters upper-cased when
// exactly one of shift and caps lock is on; other keys unchanged.
uint32_t ApplyShift(uint32_t key, bool shift, bool capsLock);
// Keypad digits to '0'..'9', keypad minus to '_', keypad enter to 13, F12 to '='.
uint32_t ApplyNumLock(uint32_t key);
// Ctrl/Meta + A C S V X Y Z push select all, copy, save, paste, cut, redo,
// undo; Meta + Q and Alt + F4 push USEREVENT_QUIT. A push sets handled.
void HandleShortcut(uint32_t key, uint32_t mods, bool& handled);
// Arms on the first left click; true for a click at most kDoubleClickMs
// after the previous one.
bool IsDoubleClick();
constexpr uint32_t kDoubleClickMs = 300;
// Test seam: the clock IsDoubleClick reads (milliseconds); empty restores SDL_GetTicks.
void SetClickClock(std::function<uint32_t()> clock);

// --- Painting and the dirty list ---

constexpr int32_t kMaxDirtyRects = 8000;
// Paints the root area, then pushes the dirty rectangles, clipped to the
// screen, to the display; the list is then empty.
void Render();
// Appends a rectangle of the screen drawn since the last Render. When the
// list is full the next Render updates the whole screen instead.
void AddDirtyRect(const SDL_Rect& rect);
void AddDirtyRectangle(const CRect& rect);
// Cuts every rectangle to the screen on all four sides and drops those left
// empty; a full list becomes one whole-screen rectangle.
void ClipDirtyRects();
// Clips the list, then rewrites it as disjoint rectangles covering exactly
// the same pixels (see DirtyRegion.h), so that nothing is presented twice;
// Render does this before presenting.
void MergeDirtyRects();
// Test seams: the list as it stands, and whether it overflowed.
int32_t GetDirtyRectCount();
const SDL_Rect* GetDirtyRects();
bool IsDirtyListOverflowed();
void ClearDirtyRects();
// Test seam: what Render does with the clipped rectangles (SDL_UpdateRects
// on the window surface by default; never called with an empty list);
// empty restores the default.
void SetPresentFunction(std::function<void(SDL_Surface* screen, int32_t count, SDL_Rect* rects)> present);
