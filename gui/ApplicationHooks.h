// The small interface through which the event loop reaches the application object.
#pragma once

#include <SDL.h>

#include "gui/ScreenTypes.h"

// The application object implements these; the loop calls them on the GUI
// thread. The toolkit knows nothing more of the application.
class CApplicationHooks
{
public:
    virtual ~CApplicationHooks() = default;

    // Per-frame work, on every tick, with the tick's period in seconds.
    virtual void Update(float elapsedSeconds) = 0;
    // A key press or release no area handled: the untranslated SDL key.
    virtual void OnKeyDown(SDLKey key) = 0;
    virtual void OnKeyUp(SDLKey key) = 0;
    // The window size to open, read again on USEREVENT_VIDEO_MODE.
    virtual TVideoMode GetVideoMode() = 0;
};

// The application object the loop calls; null (the start value) skips every
// hook. The application's pass runner sets it before its first pass and clears
// it after the last, while the application object still lives.
void SetApplicationHooks(CApplicationHooks* hooks);
CApplicationHooks* GetApplicationHooks();
