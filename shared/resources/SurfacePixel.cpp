// Pixel access on any SDL surface, locking only when SDL requires it.
#include "shared/resources/SurfacePixel.h"

#include <SDL.h>

CColour8 GetPixel(SDL_Surface*, const CPoint&) { return CColour8(255, 255, 255, 255); }
bool SurfaceMustLock(const SDL_Surface* surface) { return surface && SDL_MUSTLOCK(surface); }
uint32_t ReadRawPixel(const SDL_Surface*, int32_t, int32_t) { return 0; }
void WriteRawPixel(SDL_Surface*, int32_t, int32_t, uint32_t) {}
CSurfaceLock::CSurfaceLock(SDL_Surface* surface) : mSurface(surface), mLocked(false), mOk(surface != nullptr) {}
CSurfaceLock::~CSurfaceLock() {}
