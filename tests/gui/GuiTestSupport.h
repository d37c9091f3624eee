// Shared helpers of the GUI tests: a recording area and application, an off-screen screen, the SDL event queue, a test font.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>
#include <boost/filesystem.hpp>

#include "gui/ApplicationHooks.h"
#include "gui/Area.h"
#include "gui/DrawText.h"
#include "gui/Screen.h"

namespace guitest {

// Records every hook call as "<label>:<what>" into a shared log. Keys listed
// in handledKeys are marked handled by OnKeyDown / OnKeyUp; with
// handleWheel the wheel hook marks it handled.
class CRecordingArea : public CArea
{
public:
    CRecordingArea(CArea* parent, const CRect& rect, std::vector<std::string>* log, const std::string& label)
        : CArea(parent, rect), mLog(log), mLabel(label)
    {
    }
    ~CRecordingArea() override { Record("deleted"); }

    void Record(const std::string& what)
    {
        if (mLog != nullptr)
            mLog->push_back(mLabel + ":" + what);
    }
    static std::string At(const CPoint& point)
    {
        return std::to_string(point.x) + "," + std::to_string(point.y);
    }

    void Draw() override
    {
        ++drawCount;
        CArea::Draw();
    }
    void OnMouseDown(const CPoint& point, TMouseButton button) override
    {
        Record("down " + At(point) + " b" + std::to_string(button));
    }
    void OnMouseUp(const CPoint& point) override { Record("up " + At(point)); }
    void OnMouseMove(const CPoint& point) override { Record("move " + At(point)); }
    void OnMouseWheel(const CPoint& point, int32_t step, bool& handled) override
    {
        Record("wheel " + At(point) + " " + std::to_string(step));
        if (handleWheel)
            handled = true;
    }
    void OnDoubleClick(const CPoint& point, TMouseButton button) override
    {
        Record("double " + At(point) + " b" + std::to_string(button));
    }
    void OnKeyDown(uint32_t key, bool& handled) override
    {
        Record("keydown " + std::to_string(key));
        for (uint32_t k : handledKeys)
            if (k == key)
                handled = true;
    }
    void OnKeyUp(uint32_t key, bool& handled) override
    {
        Record("keyup " + std::to_string(key));
        for (uint32_t k : handledKeys)
            if (k == key)
                handled = true;
    }
    void OnKeyPress(uint32_t key, uint32_t) override { Record("press " + std::to_string(key)); }
    void OnKeyRelease(uint32_t key) override { Record("release " + std::to_string(key)); }
    void OnUserEvent(TUserEvent code, bool& handled) override
    {
        Record("user " + std::to_string(code));
        if (handleUserEvents)
            handled = true;
    }
    void Tick(float seconds) override
    {
        ++tickCount;
        lastTickSeconds = seconds;
        if (recordTicks)
            Record("tick");
    }
    void Paint() override
    {
        ++paintCount;
        CArea::Paint();
    }
    void OnDialogClose(CArea* dialog, TDialogResult result) override
    {
        Record("close " + (dialog != nullptr ? dialog->GetName() : std::string("null")) + " "
            + std::to_string(result));
        if (onDialogClose)
            onDialogClose(dialog, result);
    }
    void OnFocusChanged(CArea* child) override { lastFocus = child; }

    using CArea::SetName;

    std::vector<uint32_t> handledKeys;
    bool handleWheel = false;
    bool handleUserEvents = false;
    bool recordTicks = false;
    int drawCount = 0;
    int paintCount = 0;
    int tickCount = 0;
    float lastTickSeconds = 0;
    CArea* lastFocus = nullptr;
    std::function<void(CArea*, TDialogResult)> onDialogClose;

private:
    std::vector<std::string>* mLog;
    std::string mLabel;
};

// Records the loop's calls into the application object.
class CRecordingApplication : public CApplicationHooks
{
public:
    explicit CRecordingApplication(std::vector<std::string>* log = nullptr) : mLog(log) {}
    void Update(float elapsedSeconds) override
    {
        ++updateCount;
        lastElapsed = elapsedSeconds;
        if (mLog != nullptr)
            mLog->push_back("app:update");
    }
    void OnKeyDown(SDLKey key) override { keysDown.push_back(key); }
    void OnKeyUp(SDLKey key) override { keysUp.push_back(key); }
    TVideoMode GetVideoMode() override { return VIDEO_800_600; }

    int updateCount = 0;
    float lastElapsed = 0;
    std::vector<int> keysDown;
    std::vector<int> keysUp;

private:
    std::vector<std::string>* mLog;
};

// Installs the hooks for the scope.
class CScopedApplication
{
public:
    explicit CScopedApplication(CApplicationHooks* hooks) { SetApplicationHooks(hooks); }
    ~CScopedApplication() { SetApplicationHooks(nullptr); }
};

// An off-screen surface as the screen for the scope, with the present step
// recorded instead of reaching a display. The event state and the dirty list
// start clear.
class COffscreenScreen
{
public:
    explicit COffscreenScreen(int width = 800, int height = 600, int bitsPerPixel = 24)
    {
        surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, bitsPerPixel, 0, 0, 0, 0);
        SetScreenSurface(surface);
        ClearDirtyRects();
        ResetEventState();
        SetPresentFunction([this](SDL_Surface*, int32_t count, SDL_Rect* rects) {
            presented.emplace_back(rects, rects + count);
        });
    }
    ~COffscreenScreen()
    {
        SetPresentFunction(nullptr);
        SetScreenSurface(nullptr);
        SetRootArea(nullptr);
        ClearDirtyRects();
        SDL_FreeSurface(surface);
    }
    COffscreenScreen(const COffscreenScreen&) = delete;
    COffscreenScreen& operator=(const COffscreenScreen&) = delete;

    SDL_Surface* surface = nullptr;
    std::vector<std::vector<SDL_Rect>> presented;
};

// SDL's event queue (dummy video) for the scope; the queue starts empty.
class CSdlEvents
{
public:
    CSdlEvents()
    {
        ok = SDL_Init(SDL_INIT_VIDEO) == 0;
        Drain();
    }
    ~CSdlEvents() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    CSdlEvents(const CSdlEvents&) = delete;
    CSdlEvents& operator=(const CSdlEvents&) = delete;

    static void Drain()
    {
        SDL_Event event;
        while (SDL_PollEvent(&event) == 1)
        {
        }
    }
    // Every queued event, taken out.
    static std::vector<SDL_Event> TakeAll()
    {
        std::vector<SDL_Event> events;
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS) == 1)
            events.push_back(event);
        return events;
    }
    static void Push(SDL_Event event) { SDL_PushEvent(&event); }

    bool ok = false;
};

// An SDL rectangle from plain ints.
// Whole UTF-8 characters only: no lead byte without its continuation bytes, no stray continuation byte.
inline bool IsValidUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size())
    {
        const uint8_t lead = static_cast<uint8_t>(text[i]);
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

inline SDL_Rect SdlRect(int x, int y, int w, int h)
{
    SDL_Rect r;
    r.x = static_cast<Sint16>(x);
    r.y = static_cast<Sint16>(y);
    r.w = static_cast<Uint16>(w);
    r.h = static_cast<Uint16>(h);
    return r;
}

// The rectangle as "x,y wxh".
inline std::string RectText(const SDL_Rect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

inline SDL_Event UserEvent(int code)
{
    SDL_Event event = {};
    event.type = SDL_USEREVENT;
    event.user.code = code;
    return event;
}

inline SDL_Event KeyEvent(bool down, int sym, int mod = KMOD_NONE)
{
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = static_cast<SDLKey>(sym);
    event.key.keysym.mod = static_cast<SDLMod>(mod);
    return event;
}

// A key typed as SDL sends it with unicode translation on: its character rides along with the
// press; the release carries none.
inline SDL_Event TypedKeyEvent(bool down, SDLKey key)
{
    SDL_Event event = KeyEvent(down, key);
    event.key.keysym.unicode = down ? std::uint16_t(key) : 0;
    return event;
}

inline SDL_Event ButtonEvent(bool down, int button, int x, int y)
{
    SDL_Event event = {};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = static_cast<Uint8>(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    return event;
}

inline SDL_Event MotionEvent(int x, int y)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<Uint16>(x);
    event.motion.y = static_cast<Uint16>(y);
    return event;
}

inline SDL_Event QuitEvent()
{
    SDL_Event event = {};
    event.type = SDL_QUIT;
    return event;
}

// A key down or up through the root; true when an area handled it.
inline bool SendKey(CArea& root, bool down, uint32_t key)
{
    bool handled = false;
    if (down)
        root.KeyDown(key, handled);
    else
        root.KeyUp(key, handled);
    return handled;
}

// A press and release of the left mouse button at the point, through the root.
inline void ClickAt(CArea& root, const CPoint& point)
{
    bool handled = false;
    root.MouseDown(point, MOUSE_LEFT, handled);
    root.MouseUp(point);
}

// A click 10 pixels into the area from its top left corner, through the root.
inline void ClickInto(CArea& root, const CArea& area)
{
    ClickAt(root, area.GetScreenPosition() + CPoint(10, 10));
}

// The middle of the area on the screen.
inline CPoint CentreOf(const CArea& area)
{
    return area.GetScreenPosition()
        + CPoint(static_cast<int32_t>(area.GetWidth() / 2), static_cast<int32_t>(area.GetHeight() / 2));
}

// A TrueType font for text tests: the resource set's fonts beside the test
// program when the build laid them there, else the system's DejaVu Sans.
inline std::string FindTestFontPath()
{
    namespace fs = boost::filesystem;
    char exe[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (length > 0)
    {
        boost::system::error_code error;
        for (fs::path folder = fs::path(exe).parent_path(); !folder.empty() && folder != folder.root_path();
             folder = folder.parent_path())
        {
            const fs::path fonts = folder / "fonts";
            if (!fs::is_directory(fonts, error))
                continue;
            // The proportional face first, else any TrueType file of the set.
            if (fs::is_regular_file(fonts / "arial.ttf", error))
                return (fonts / "arial.ttf").string();
            for (fs::directory_iterator it(fonts, error), end; !error && it != end; it.increment(error))
            {
                if (it->path().extension() == ".ttf")
                    return it->path().string();
            }
        }
    }
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// TrueType up for the scope.
class CTrueType
{
public:
    CTrueType() { ok = TTF_Init() == 0; }
    ~CTrueType()
    {
        CloseFont();
        TTF_Quit();
    }
    CTrueType(const CTrueType&) = delete;
    CTrueType& operator=(const CTrueType&) = delete;
    bool ok = false;
};

// The colour of a screen pixel, read back through the surface's format.
inline CColour8 PixelAt(SDL_Surface* surface, int x, int y)
{
    Uint8 r = 0, g = 0, b = 0;
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    const int bpp = surface->format->BytesPerPixel;
    const Uint8* at = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bpp;
    uint32_t value = 0;
    memcpy(&value, at, static_cast<size_t>(bpp));
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return CColour8(r, g, b);
}

}  // namespace guitest
