// Holder of one SDL software surface, and the bridge between it and CImage.
#include "shared/resources/Surface.h"

#include "shared/resources/SurfacePixel.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace {

// With 32-bit pixels read as native Uint32 values, these masks put alpha in the top byte, red and
// green in the middle bytes and blue in the bottom byte.
const Uint32 kRedMask = 0x00FF0000;
const Uint32 kGreenMask = 0x0000FF00;
const Uint32 kBlueMask = 0x000000FF;
const Uint32 kAlphaMask = 0xFF000000;

// A 4-byte format whose colour channels are whole bytes (every 32-bit format SDL makes for us
// or for the screen) maps pixels by shifts alone, without SDL's per-pixel calls. 3-byte pixels
// are the low three bytes of the value, as SDL lays them out on this machine.
struct CByteChannels
{
    bool usable = false;
    Uint8 bytes = 0;
    Uint8 redShift = 0, greenShift = 0, blueShift = 0, alphaShift = 0;
    Uint32 alphaMask = 0;

    // Usable only for 3- or 4-byte pixels whose red, green and blue lose no bits, with alpha
    // either absent or also lossless; any other format falls back to SDL_MapRGBA and SDL_GetRGBA.
    explicit CByteChannels(const SDL_PixelFormat* format)
    {
        bytes = format->BytesPerPixel;
        usable = (bytes == 3 || bytes == 4) && format->Rloss == 0 && format->Gloss == 0 && format->Bloss == 0
            && (format->Amask == 0 || format->Aloss == 0);
        redShift = format->Rshift;
        greenShift = format->Gshift;
        blueShift = format->Bshift;
        alphaShift = format->Ashift;
        alphaMask = format->Amask;
    }

    // For the RGBA masks above the shifts are 16, 8, 0 and 24, so red 0x12, green 0x34, blue 0x56
    // and alpha 0x78 map to 0x78123456; without an alpha mask, alphaMask is 0 and the alpha bits
    // are dropped.
    Uint32 Map(const CColour8& pixel) const
    {
        return Uint32(pixel.GetRed()) << redShift | Uint32(pixel.GetGreen()) << greenShift
            | Uint32(pixel.GetBlue()) << blueShift | (Uint32(pixel.GetAlpha()) << alphaShift & alphaMask);
    }

    CColour8 Unmap(Uint32 value) const
    {
        // The Uint8 casts keep only the low byte after each shift, which is the whole channel
        // because every usable channel is a full byte; a format with no alpha mask reads as
        // opaque.
        const Uint8 alpha = alphaMask != 0 ? Uint8((value & alphaMask) >> alphaShift) : Uint8(255);
        return CColour8(Uint8(value >> redShift), Uint8(value >> greenShift), Uint8(value >> blueShift), alpha);
    }
};

Uint8* PixelRow(SDL_Surface* surface, uint32_t y)
{
    // The row offset is computed in size_t, so y times pitch cannot overflow int on tall surfaces.
    return static_cast<Uint8*>(surface->pixels) + size_t(y) * surface->pitch;
}

} // namespace

CSurface::CSurface() : CSurface(10, 10) {}

CSurface::CSurface(uint32_t width, uint32_t height) : mSurface(CreateRgba(width, height)) {}

CSurface::CSurface(const CImage& image) : mSurface(CreateRgba(image.GetWidth(), image.GetHeight()))
{
    SetPixels(image);
}

CSurface::CSurface(SDL_Surface* surface) : mSurface(Copy(surface)) {}

CSurface::CSurface(const CSurface& other) : mSurface(Copy(other.mSurface)) {}

// The self-assignment check matters: without it, Free would release the source surface before Copy
// could read it.
CSurface& CSurface::operator=(const CSurface& other)
{
    if (this != &other)
    {
        Free();
        mSurface = Copy(other.mSurface);
    }
    return *this;
}

CSurface::~CSurface()
{
    Free();
}

void CSurface::Free()
{
    if (mSurface)
        SDL_FreeSurface(mSurface);
    mSurface = nullptr;
}

SDL_Surface* CSurface::CreateRgba(uint32_t width, uint32_t height)
{
    // SDL_CreateRGBSurface returns null on failure; every pixel method checks mSurface before
    // touching it.
    return SDL_CreateRGBSurface(0, int(ClampImageSize(width)), int(ClampImageSize(height)), 32, kRedMask,
        kGreenMask, kBlueMask, kAlphaMask);
}

SDL_Surface* CSurface::Copy(SDL_Surface* surface)
{
    if (!surface)
        return nullptr;
    // Converting into the surface's own format gives a new surface with its own pixels, which this
    // holder then owns and frees.
    return SDL_ConvertSurface(surface, surface->format, 0);
}

uint32_t CSurface::GetWidth() const
{
    return mSurface ? uint32_t(mSurface->w) : 0;
}

uint32_t CSurface::GetHeight() const
{
    return mSurface ? uint32_t(mSurface->h) : 0;
}

void CSurface::SetImage(const CImage& image)
{
    Free();
    mSurface = CreateRgba(image.GetWidth(), image.GetHeight());
    SetPixels(image);
}

// Images are mostly flat areas: a run of equal colours costs one mapping.
void CSurface::SetPixels(const CImage& image)
{
    if (!mSurface)
        return;
    CSurfaceLock lock(mSurface);
    if (!lock.Locked())
        return;
    // Only the overlap is written: a 20 x 5 image on a 10 x 10 surface writes columns 0 to 9 of
    // rows 0 to 4, and the rest of the surface is left unchanged.
    const uint32_t width = std::min<uint32_t>(image.GetWidth(), uint32_t(mSurface->w));
    const uint32_t height = std::min<uint32_t>(image.GetHeight(), uint32_t(mSurface->h));
    const CByteChannels channels(mSurface->format);
    if (channels.usable)
    {
        for (uint32_t y = 0; y < height; ++y)
        {
            const CColour8* from = image.GetRow(y);
            Uint8* to = PixelRow(mSurface, y);
            // A 4-byte pixel is stored as one whole Uint32, while a 3-byte pixel copies only the
            // first three bytes of the mapped value.
            if (channels.bytes == 4)
            {
                for (uint32_t x = 0; x < width; ++x)
                    reinterpret_cast<Uint32*>(to)[x] = channels.Map(from[x]);
            }
            else
            {
                for (uint32_t x = 0; x < width; ++x, to += 3)
                {
                    const Uint32 value = channels.Map(from[x]);
                    std::memcpy(to, &value, 3);
                }
            }
        }
        return;
    }
    CColour8 cached;
    // SDL_MapRGBA is called again only when a pixel differs from the one before it, so a run of
    // 100 equal pixels costs a single mapping.
    Uint32 mapped = SDL_MapRGBA(mSurface->format, 0, 0, 0, 255);
    for (uint32_t y = 0; y < height; ++y)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            const CColour8 pixel = image.GetPixel(x, y);
            if (pixel != cached)
            {
                cached = pixel;
                mapped = SDL_MapRGBA(mSurface->format, pixel.GetRed(), pixel.GetGreen(), pixel.GetBlue(),
                    pixel.GetAlpha());
            }
            WriteRawPixel(mSurface, int32_t(x), int32_t(y), mapped);
        }
    }
}

CImage CSurface::ToImage() const
{
    CImage image;
    if (!mSurface)
        return image;
    // The image takes the surface's full size before the lock, so a failed lock still returns an
    // image of the right size.
    image.SetWidth(uint32_t(mSurface->w));
    image.SetHeight(uint32_t(mSurface->h));
    CSurfaceLock lock(mSurface);
    if (!lock.Locked())
        return image;
    // A surface larger than any image gives its top-left part.
    const uint32_t width = std::min<uint32_t>(image.GetWidth(), uint32_t(mSurface->w));
    const uint32_t height = std::min<uint32_t>(image.GetHeight(), uint32_t(mSurface->h));
    const CByteChannels channels(mSurface->format);
    if (channels.usable)
    {
        for (uint32_t y = 0; y < height; ++y)
        {
            const Uint8* from = PixelRow(mSurface, y);
            CColour8* to = image.GetRow(y);
            // The source pointer steps by the format's bytes per pixel; memcpy fills the low bytes
            // of a zeroed value, so 3-byte pixels read without touching the next pixel.
            for (uint32_t x = 0; x < width; ++x, from += channels.bytes)
            {
                Uint32 value = 0;
                std::memcpy(&value, from, channels.bytes);
                to[x] = channels.Unmap(value);
            }
        }
        return image;
    }
    for (uint32_t y = 0; y < height; ++y)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            Uint8 red = 0, green = 0, blue = 0, alpha = 0;
            SDL_GetRGBA(ReadRawPixel(mSurface, int32_t(x), int32_t(y)), mSurface->format, &red, &green,
                &blue, &alpha);
            image.SetPixel(x, y, CColour8(red, green, blue, alpha));
        }
    }
    return image;
}

void CSurface::SetImageFor(const CImage& image, const SDL_Surface* target)
{
    bool opaque = true;
    // The outer condition stops the scan at the first pixel whose alpha is not 255.
    for (uint32_t y = 0; y < image.GetHeight() && opaque; ++y)
    {
        const CColour8* row = image.GetRow(y);
        for (uint32_t x = 0; x < image.GetWidth(); ++x)
        {
            if (row[x].GetAlpha() != 255)
            {
                opaque = false;
                break;
            }
        }
    }
    Free();
    // The target's format is used only for opaque images and only when CByteChannels can map it,
    // so SetPixels takes the shift path.
    if (opaque && target != nullptr && CByteChannels(target->format).usable)
    {
        const SDL_PixelFormat* format = target->format;
        mSurface = SDL_CreateRGBSurface(0, int(ClampImageSize(image.GetWidth())),
            int(ClampImageSize(image.GetHeight())), format->BitsPerPixel, format->Rmask, format->Gmask,
            format->Bmask, format->Amask);
    }
    // This is reached for non-opaque images, a null target, a format that cannot be mapped, or a
    // failed create in the target's format.
    if (!mSurface)
        mSurface = CreateRgba(image.GetWidth(), image.GetHeight());
    if (!mSurface)
        return;
    SetPixels(image);
    // SDL_SetAlpha with flag 0 turns off per-surface alpha, so blits copy instead of blend; this
    // holds even when the surface fell back to RGBA.
    if (opaque)
        SDL_SetAlpha(mSurface, 0, SDL_ALPHA_OPAQUE);
}

void CSurface::ScaleBrightness(float factor)
{
    if (!mSurface)
        return;
    CSurfaceLock lock(mSurface);
    if (!lock.Locked())
        return;
    for (int32_t y = 0; y < mSurface->h; ++y)
    {
        for (int32_t x = 0; x < mSurface->w; ++x)
        {
            Uint8 red = 0, green = 0, blue = 0;
            // SDL_GetRGB reads no alpha, so the scaled colour is rebuilt from red, green and blue
            // only.
            SDL_GetRGB(ReadRawPixel(mSurface, x, y), mSurface->format, &red, &green, &blue);
            const CColour8 scaled = CColour8(red, green, blue) * factor;
            // SDL_MapRGB fills the alpha mask: the pixel comes out opaque.
            WriteRawPixel(mSurface, x, y,
                SDL_MapRGB(mSurface->format, scaled.GetRed(), scaled.GetGreen(), scaled.GetBlue()));
        }
    }
}

void CSurface::Fill(const CColour8& colour)
{
    if (!mSurface)
        return;
    CSurfaceLock lock(mSurface);
    if (!lock.Locked())
        return;
    // Only the colour's red, green and blue are mapped, and SDL_MapRGB fills the alpha mask, so
    // the colour's own alpha is ignored.
    const Uint32 mapped = SDL_MapRGB(mSurface->format, colour.GetRed(), colour.GetGreen(), colour.GetBlue());
    for (int32_t y = 0; y < mSurface->h; ++y)
        for (int32_t x = 0; x < mSurface->w; ++x)
            WriteRawPixel(mSurface, x, y, mapped);
}

void CSurface::DrawImageScaled(const CImage& image, bool colourKey)
{
    if (!mSurface)
        return;
    CSurfaceLock lock(mSurface);
    if (!lock.Locked())
        return;
    const int32_t surfaceWidth = mSurface->w;
    const int32_t surfaceHeight = mSurface->h;
    const int32_t imageWidth = int32_t(image.GetWidth());
    const int32_t imageHeight = int32_t(image.GetHeight());
    // The colour key is the image's top-left pixel; with colourKey set, every sampled pixel equal
    // to it is skipped.
    const CColour8 key = image.GetPixel(0, 0);
    CColour8 cached;
    Uint32 mapped = SDL_MapRGB(mSurface->format, 0, 0, 0);
    for (int32_t y = 0; y < surfaceHeight; ++y)
    {
        // 64-bit products: a surface from elsewhere may be larger than any image.
        const uint32_t imageY = uint32_t(int64_t(y) * imageHeight / surfaceHeight);
        for (int32_t x = 0; x < surfaceWidth; ++x)
        {
            const uint32_t imageX = uint32_t(int64_t(imageWidth) * x / surfaceWidth);
            const CColour8 pixel = image.GetPixel(imageX, imageY);
            if (colourKey && pixel == key)
                continue;
            // The cache compares only red, green and blue, because SDL_MapRGB ignores alpha and
            // two pixels differing only in alpha map to the same value.
            if (pixel.GetRed() != cached.GetRed() || pixel.GetGreen() != cached.GetGreen()
                || pixel.GetBlue() != cached.GetBlue())
            {
                cached = pixel;
                mapped = SDL_MapRGB(mSurface->format, pixel.GetRed(), pixel.GetGreen(), pixel.GetBlue());
            }
            WriteRawPixel(mSurface, x, y, mapped);
        }
    }
}

int32_t CSurface::MulDiv(int32_t a, int32_t b, int32_t c)
{
    // Returning 0 for a zero divisor avoids the division by zero.
    if (c == 0)
        return 0;
    // The product wraps like the 32-bit machine word; the one quotient that
    // does not fit (the smallest value divided by -1) wraps too.
    const int32_t product = int32_t(uint32_t(a) * uint32_t(b));
    // INT32_MIN / -1 is undefined in C++, so the wrapped result is returned directly.
    if (product == INT32_MIN && c == -1)
        return INT32_MIN;
    return product / c;
}
