// Holder of one SDL software surface, and the bridge between it and CImage.
#pragma once

#include <cstdint>

#include "shared/resources/Image.h"
#include "shared/values/Colour8.h"

struct SDL_Surface;

// Surfaces it creates are 32-bit RGBA software surfaces (red 0x00FF0000,
// green 0x0000FF00, blue 0x000000FF, alpha 0xFF000000); copies of other
// surfaces keep their pixel format. The held surface is null when SDL could not
// make one; every pixel operation then does nothing. Works before the video
// subsystem is started.
class CSurface
{
public:
    // 10 x 10.
    CSurface();
    // Each side clamped to 1 .. gMaxImageSize.
    CSurface(uint32_t width, uint32_t height);
    // The image's size and pixels.
    explicit CSurface(const CImage& image);
    // A copy in the surface's own format; the given surface stays the caller's.
    explicit CSurface(SDL_Surface* surface);
    CSurface(const CSurface& other);
    CSurface& operator=(const CSurface& other);
    ~CSurface();

    // The held surface; the holder keeps ownership.
    SDL_Surface* GetSurface() const { return mSurface; }
    // 0 without a surface.
    uint32_t GetWidth() const;
    uint32_t GetHeight() const;

    // A new surface of the image's size holding its pixels.
    void SetImage(const CImage& image);
    // Writes the image's pixels into the held surface, from (0, 0), clipped.
    void SetPixels(const CImage& image);
    // The surface's pixels; the default 10 x 10 image without a surface.
    CImage ToImage() const;
    // A new surface holding the image, made to be blitted onto the target (the screen): when
    // every pixel is opaque, in the target's format if that has 3- or 4-byte pixels of whole-byte
    // channels, and marked to be
    // copied rather than blended (SDL then copies whole rows: the same pixels, many times
    // faster); otherwise a 32-bit RGBA surface that blends. A null target: the RGBA surface.
    void SetImageFor(const CImage& image, const SDL_Surface* target);
    // Red, green and blue scaled like CColour8::operator*; every pixel comes out opaque.
    void ScaleBrightness(float factor);
    // Every pixel the colour's red, green and blue (opaque).
    void Fill(const CColour8& colour);
    // Stretches the image over the whole surface; with colourKey the pixels
    // equal to the image's pixel (0, 0) leave the surface as it was.
    void DrawImageScaled(const CImage& image, bool colourKey);

    // a * b / c in wrapping signed 32-bit arithmetic, truncated; 0 when c is 0.
    static int32_t MulDiv(int32_t a, int32_t b, int32_t c);

private:
    void Free();
    // Makes a new 32-bit RGBA surface (null on failure).
    static SDL_Surface* CreateRgba(uint32_t width, uint32_t height);
    // A copy in the surface's own format, or null.
    static SDL_Surface* Copy(SDL_Surface* surface);

    SDL_Surface* mSurface;
};
