// Codes shared by the screen unit, the area tree and the application: user events, mouse buttons, video modes.
#pragma once

#include <cstdint>

// The code of an SDL user event (SDL_USEREVENT, field code).
enum TUserEvent : int32_t
{
    USEREVENT_TICK = 1,
    USEREVENT_EDIT_BEGIN = 2,
    USEREVENT_EDIT_END = 3,
    USEREVENT_CUT = 4,
    USEREVENT_COPY = 5,
    USEREVENT_PASTE = 6,
    USEREVENT_VIDEO_MODE = 7,
    USEREVENT_UNDO = 8,
    USEREVENT_REDO = 9,
    USEREVENT_SELECT_ALL = 10,
    USEREVENT_SAVE = 13,
    USEREVENT_QUIT = 14
};

// The button of CArea::MouseDown and CArea::DoubleClick.
enum TMouseButton : int32_t
{
    MOUSE_LEFT = 0,   // SDL button 1
    MOUSE_RIGHT = 1,  // SDL button 3
    MOUSE_MIDDLE = 2  // SDL button 2
};

// The window sizes SetVideoMode knows; this program always uses VIDEO_800_600.
enum TVideoMode : uint32_t
{
    VIDEO_640_480 = 0,
    VIDEO_800_480 = 1,
    VIDEO_800_600 = 2,
    VIDEO_1024_550 = 3,
    VIDEO_1024_600 = 4,
    VIDEO_1024_768 = 5,
    VIDEO_1366_768 = 6,
    VIDEO_1280_800 = 7,
    VIDEO_1280_1024 = 8,
    VIDEO_NATIVE = 9,  // full screen at the desktop's size
    VIDEO_NONE = 10    // no window
};

// The GUI tick: the timer pushes USEREVENT_TICK every kUiPeriodMs; the
// application's per-frame update receives kUiPeriod seconds on every tick.
constexpr uint32_t kUiRateHz = 20;
constexpr uint32_t kUiPeriodMs = 1000 / kUiRateHz;
constexpr float kUiPeriod = 1.0f / kUiRateHz;
