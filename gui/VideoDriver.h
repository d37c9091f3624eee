// The choice of SDL's video driver when the user has not named one: graphical drivers only, never a text-mode one.
#pragma once

#include <string>

// When SDL_VIDEODRIVER is unset or empty, tries SDL's graphical drivers in
// SDL's own order and keeps the first that starts in SDL_VIDEODRIVER, so that
// SDL never falls back to drawing characters into the terminal; true then,
// with its name in chosen. False, SDL_VIDEODRIVER still unset, when none
// starts. A driver the user named is kept as it is (true, its name in chosen).
// Sets the environment: call before any other thread starts.
bool PinGraphicalVideoDriver(std::string& chosen);
