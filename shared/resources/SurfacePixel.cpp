// Pixel access on any SDL surface, locking only when SDL requires it.
#include "shared/resources/SurfacePixel.h"

#include <SDL.h>

#include <cstring>

bool SurfaceMustLock(const SDL_Surface* surface)
{
    // A null surface needs no lock; otherwise SDL's own SDL_MUSTLOCK test decides.
    return surface && SDL_MUSTLOCK(surface);
}

uint32_t ReadRawPixel(const SDL_Surface* surface, int32_t x, int32_t y)
{
    const uint8_t bytes = surface->format->BytesPerPixel;
    const uint8_t* at = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch
        + size_t(x) * bytes;
    uint32_t value = 0;
    // At most four bytes are copied into a zeroed value, so 1-, 2- and 3-byte pixels fill only the
    // first bytes in memory order.
    std::memcpy(&value, at, bytes > 4 ? 4 : bytes);
    return value;
}

void WriteRawPixel(SDL_Surface* surface, int32_t x, int32_t y, uint32_t value)
{
    const uint8_t bytes = surface->format->BytesPerPixel;
    uint8_t* at = static_cast<uint8_t*>(surface->pixels) + size_t(y) * surface->pitch + size_t(x) * bytes;
    std::memcpy(at, &value, bytes > 4 ? 4 : bytes);
}

// Without a lock, mOk needs only non-null pixels; when SDL requires a lock, mOk becomes true only
// if the lock succeeded and pixels are then present.
CSurfaceLock::CSurfaceLock(SDL_Surface* surface)
    : mSurface(surface), mLocked(false), mOk(surface != nullptr && surface->pixels != nullptr)
{
    if (surface && SurfaceMustLock(surface))
    {
        mLocked = SDL_LockSurface(surface) == 0;
        mOk = mLocked && surface->pixels != nullptr;
    }
}

CSurfaceLock::~CSurfaceLock()
{
    // The surface is unlocked only if this object locked it, so surfaces that need no lock are
    // never unlocked.
    if (mLocked)
        SDL_UnlockSurface(mSurface);
}

CColour8 GetPixel(SDL_Surface* surface, const CPoint& point)
{
    const CColour8 white(255, 255, 255, 255);
    // The bounds check comes before locking, so out-of-range points never lock the surface.
    if (!surface || point.x < 0 || point.y < 0 || point.x >= surface->w || point.y >= surface->h)
        return white;
    CSurfaceLock lock(surface);
    if (!lock.Locked())
        return white;
    Uint8 red = 0, green = 0, blue = 0, alpha = 0;
    SDL_GetRGBA(ReadRawPixel(surface, point.x, point.y), surface->format, &red, &green, &blue, &alpha);
    return CColour8(red, green, blue, alpha);
}
