// Pixel access on any SDL surface, locking only when SDL requires it.
#pragma once

#include <cstdint>

#include "shared/values/Colour8.h"
#include "shared/values/Point.h"

struct SDL_Surface;

// The pixel's red, green, blue and alpha (alpha 255 in formats without an alpha
// mask); opaque white for a null surface or a point outside it.
CColour8 GetPixel(SDL_Surface* surface, const CPoint& point);

// Raw access for callers that lock the surface themselves (SurfaceMustLock):
// BytesPerPixel bytes at y * pitch + x * BytesPerPixel, in memory order. The
// point must lie inside the surface.
bool SurfaceMustLock(const SDL_Surface* surface);
uint32_t ReadRawPixel(const SDL_Surface* surface, int32_t x, int32_t y);
void WriteRawPixel(SDL_Surface* surface, int32_t x, int32_t y, uint32_t value);

// Locks the surface for its lifetime when SDL requires it; Locked() is false
// when that lock failed (then the pixels must not be touched).
class CSurfaceLock
{
public:
    explicit CSurfaceLock(SDL_Surface* surface);
    ~CSurfaceLock();
    CSurfaceLock(const CSurfaceLock&) = delete;
    CSurfaceLock& operator=(const CSurfaceLock&) = delete;
    bool Locked() const { return mOk; }

private:
    SDL_Surface* mSurface;
    bool mLocked;
    bool mOk;
};
