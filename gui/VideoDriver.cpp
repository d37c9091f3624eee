// The choice of SDL's video driver when the user has not named one: graphical drivers only.
#include "gui/VideoDriver.h"

#include <cstdlib>

#include <SDL.h>

namespace
{
const char* const kVideoDriverVariable = "SDL_VIDEODRIVER";
// SDL 1.2's drivers that show pixels on a display, in its order of preference;
// its text-mode drivers (aalib, caca) and the dummy one are left out.
const char* const kGraphicalVideoDrivers[] = {"x11", "dga", "fbcon", "directfb", "svgalib", "ggi"};
}  // namespace

bool PinGraphicalVideoDriver(std::string& chosen)
{
    const char* given = std::getenv(kVideoDriverVariable);
    if (given != nullptr && *given != '\0')
    {
        chosen = given;
        return true;
    }
    for (const char* name : kGraphicalVideoDrivers)
    {
        setenv(kVideoDriverVariable, name, 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            chosen = name;
            return true;
        }
    }
    unsetenv(kVideoDriverVariable);
    chosen.clear();
    return false;
}
