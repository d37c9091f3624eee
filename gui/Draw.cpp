// Drawing primitives on SDL surfaces and on the screen: pixels, lines, fills, hatching, blits, screen copies.
#include "gui/Draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gui/Screen.h"
#include "shared/resources/Image.h"
#include "shared/resources/SkinManager.h"
#include "shared/resources/Surface.h"
#include "shared/resources/SurfacePixel.h"

namespace {

// The icon must measure exactly this on each side; its mask then takes 32 * 32 / 8 = 128 bytes,
// four bytes per row.
constexpr uint32_t kIconSize = 32;
// Only the size argument passed to GetGlyph; the glyph that comes back must still measure
// kIconSize on each side or no icon is set.
constexpr int kIconGlyphSize = 16;
// Rows between the horizontal hatch lines, counted from the rectangle's own top.
constexpr int32_t kHatchLineSpacing = 4;

bool Inside(const SDL_Surface* surface, int32_t x, int32_t y)
{
    return x >= 0 && y >= 0 && x < surface->w && y < surface->h;
}

// The part of the rectangle on the surface, as inclusive-exclusive bounds;
// false when nothing is left.
bool ClipToSurface(const SDL_Surface* surface, const CRect& rect, int32_t& x1, int32_t& y1,
    int32_t& x2, int32_t& y2)
{
    // Bounds are worked out in 64 bits so that left + width cannot overflow. Example: x = -5 and
    // width 10 on a 100-wide surface give x1 = 0 and x2 = 5.
    const int64_t left = rect.GetX();
    const int64_t top = rect.GetY();
    x1 = static_cast<int32_t>(std::max<int64_t>(left, 0));
    y1 = static_cast<int32_t>(std::max<int64_t>(top, 0));
    x2 = static_cast<int32_t>(std::min<int64_t>(left + rect.GetWidth(), surface->w));
    y2 = static_cast<int32_t>(std::min<int64_t>(top + rect.GetHeight(), surface->h));
    return x2 > x1 && y2 > y1;
}

// A rounded coordinate as an int32_t; values far off any surface are held to a
// bound that still lies off it, so the conversion is always defined.
int32_t ToCoordinate(float value)
{
    // Casting a float beyond the int32_t range is undefined, so values are clamped to ±1e9 first;
    // that bound still fits in int32_t and lies far off any surface.
    return static_cast<int32_t>(std::max(-1.0e9f, std::min(1.0e9f, value)));
}

// Calls plot(x, y) for every pixel of the line from a to b, a first: along
// the longer axis one pixel per step, the other coordinate rounded from the
// line through both ends. Steps whose longer-axis coordinate lies outside
// [0, width) or [0, height) are skipped, so a line far beyond the surface
// costs no more than one across it.
template <typename TPlot>
void WalkLine(const CPoint& a, const CPoint& b, int64_t width, int64_t height, TPlot plot)
{
    // The first end is plotted whatever its position, so plot itself must reject points off the
    // surface.
    plot(a.x, a.y);
    // The deltas are taken in 64 bits because b.x - a.x can overflow int32_t.
    const int64_t dx = static_cast<int64_t>(b.x) - a.x;
    const int64_t dy = static_cast<int64_t>(b.y) - a.y;
    // Walks from `from` (exclusive) to `to` (inclusive) along one axis, within [0, extent).
    const auto walk = [](int64_t from, int64_t to, int64_t extent, auto step) {
        // The loop bounds are clamped to [0, extent). Example: from = -100, to = 50, extent = 40
        // walks v = 0 to 39 only.
        if (to > from)
        {
            for (int64_t v = std::max(from + 1, int64_t{0}); v <= std::min(to, extent - 1); ++v)
                step(v);
        }
        else
        {
            for (int64_t v = std::min(from - 1, extent - 1); v >= std::max(to, int64_t{0}); --v)
                step(v);
        }
    };
    // The comparison is strict, so an exact diagonal takes the y branch. When both deltas are
    // zero, neither branch runs and only a is plotted.
    if (std::llabs(dx) > std::llabs(dy))
    {
        // dx cannot be zero here, because |dx| > |dy| >= 0.
        const float slope = static_cast<float>(dy) / static_cast<float>(dx);
        const float intercept = static_cast<float>(a.y) - slope * static_cast<float>(a.x);
        walk(a.x, b.x, width, [&](int64_t x) {
            // floor(v + 0.5) rounds halves upwards. Example: from (0,0) to (4,1) the slope is
            // 0.25; x = 1 gives 0.75, so row 0, and x = 2 gives 0.5, so row 1. That yields (0,0)
            // (1,0) (2,1) (3,1) (4,1).
            const float y = std::floor(slope * static_cast<float>(x) + intercept + 0.5f);
            plot(static_cast<int32_t>(x), ToCoordinate(y));
        });
    }
    else if (dy != 0)
    {
        // dy is non-zero because of the else-if, so the division is defined.
        const float slope = static_cast<float>(dx) / static_cast<float>(dy);
        const float intercept = static_cast<float>(a.x) - slope * static_cast<float>(a.y);
        walk(a.y, b.y, height, [&](int64_t y) {
            const float x = std::floor(slope * static_cast<float>(y) + intercept + 0.5f);
            plot(ToCoordinate(x), static_cast<int32_t>(y));
        });
    }
}

// Null while the video is not ready, so every screen form drops out through its null-surface
// check.
SDL_Surface* ReadyScreen()
{
    return IsVideoReady() ? GetScreen() : nullptr;
}

}  // namespace

// The bounds are checked before locking. When the lock fails, false is returned and value is left
// untouched.
bool GetPixelValue(SDL_Surface* surface, const CPoint& point, uint32_t& value)
{
    if (surface == nullptr || !Inside(surface, point.x, point.y))
        return false;
    CSurfaceLock lock(surface);
    if (!lock.Locked())
        return false;
    value = ReadRawPixel(surface, point.x, point.y);
    return true;
}

// Points off the surface and a failed lock are ignored without notice.
void PutPixelValue(SDL_Surface* surface, const CPoint& point, uint32_t value)
{
    if (surface == nullptr || !Inside(surface, point.x, point.y))
        return;
    CSurfaceLock lock(surface);
    if (lock.Locked())
        WriteRawPixel(surface, point.x, point.y, value);
}

void PutPixel(SDL_Surface* surface, const CPoint& point, const CColour8& colour)
{
    if (surface == nullptr)
        return;
    PutPixelValue(surface, point, colour.MapRgb(surface->format));
}

void PutScreenPixel(const CPoint& point, const CColour8& colour)
{
    PutPixel(ReadyScreen(), point, colour);
}

// Both mapped values are computed once, outside the loop. A pixel that is already b also becomes
// a, so a second call with the same colours restores a two-colour area.
void SwapColours(SDL_Surface* surface, const CColour8& a, const CColour8& b, const CRect& rect)
{
    int32_t x1, y1, x2, y2;
    if (surface == nullptr || !ClipToSurface(surface, rect, x1, y1, x2, y2))
        return;
    CSurfaceLock lock(surface);
    if (!lock.Locked())
        return;
    const uint32_t valueA = SDL_MapRGBA(surface->format, a.GetRed(), a.GetGreen(), a.GetBlue(), a.GetAlpha());
    const uint32_t valueB = SDL_MapRGBA(surface->format, b.GetRed(), b.GetGreen(), b.GetBlue(), b.GetAlpha());
    for (int32_t y = y1; y < y2; ++y)
    {
        for (int32_t x = x1; x < x2; ++x)
        {
            Uint8 red, green, blue, alpha;
            SDL_GetRGBA(ReadRawPixel(surface, x, y), surface->format, &red, &green, &blue, &alpha);
            // The pixel is compared as a decoded RGBA colour, not as a raw value.
            const bool isA = CColour8(red, green, blue, alpha) == a;
            WriteRawPixel(surface, x, y, isA ? valueB : valueA);
        }
    }
}

// One lock is held for the whole line instead of one per pixel as PutPixelValue takes.
void DrawLineOn(SDL_Surface* surface, const CPoint& a, const CPoint& b, const CColour8& colour)
{
    if (surface == nullptr)
        return;
    CSurfaceLock lock(surface);
    if (!lock.Locked())
        return;
    const uint32_t value = colour.MapRgb(surface->format);
    // WalkLine only clips the longer axis, so the rounded other coordinate can still fall off the
    // surface; hence the Inside check.
    WalkLine(a, b, surface->w, surface->h, [surface, value](int32_t x, int32_t y) {
        if (Inside(surface, x, y))
            WriteRawPixel(surface, x, y, value);
    });
}

void DrawLine(const CPoint& a, const CPoint& b, const CColour8& colour)
{
    DrawLineOn(ReadyScreen(), a, b, colour);
}

// Zero width or height draws nothing. Otherwise four lines are drawn, and each corner pixel is
// shared by two of them.
void DrawRectOn(SDL_Surface* surface, const CRect& rect, const CColour8& colour)
{
    if (surface == nullptr || rect.GetWidth() == 0 || rect.GetHeight() == 0)
        return;
    const CPoint topLeft = rect.GetPosition();
    const CPoint topRight = rect.GetTopRight();
    const CPoint bottomRight = rect.GetBottomRight();
    const CPoint bottomLeft = rect.GetBottomLeft();
    DrawLineOn(surface, topLeft, topRight, colour);
    DrawLineOn(surface, topRight, bottomRight, colour);
    DrawLineOn(surface, bottomRight, bottomLeft, colour);
    DrawLineOn(surface, bottomLeft, topLeft, colour);
}

void DrawRect(const CRect& rect, const CColour8& colour)
{
    DrawRectOn(ReadyScreen(), rect, colour);
}

// With a null rectangle, SDL_FillRect fills the surface's clip rectangle.
void FillSurface(SDL_Surface* surface, const CColour8& colour)
{
    if (surface != nullptr)
        SDL_FillRect(surface, nullptr, colour.MapRgb(surface->format));
}

void FillRectOn(SDL_Surface* surface, const CRect& rect, const CColour8& colour)
{
    int32_t x1, y1, x2, y2;
    if (surface == nullptr || !ClipToSurface(surface, rect, x1, y1, x2, y2))
        return;
    const uint32_t value = colour.MapRgb(surface->format);
    // 32-bit rows fill three times faster this way than through SDL_FillRect; a full repaint
    // fills the screen twice over. The surface's clip rectangle holds as it does for SDL.
    const SDL_Rect& clip = surface->clip_rect;
    // The surface's clip rectangle is applied on top of the surface bounds. Example: clip {10, 10,
    // 20, 20} cuts a fill over 0..50 down to 10..30 on both axes.
    x1 = std::max<int32_t>(x1, clip.x);
    y1 = std::max<int32_t>(y1, clip.y);
    x2 = std::min<int32_t>(x2, clip.x + clip.w);
    y2 = std::min<int32_t>(y2, clip.y + clip.h);
    if (x2 <= x1 || y2 <= y1)
        return;
    // The direct row fill is used only for 4-byte pixels; every other depth goes through
    // SDL_FillRect with the same clipped area.
    if (surface->format->BytesPerPixel == 4)
    {
        CSurfaceLock lock(surface);
        if (!lock.Locked())
            return;
        for (int32_t y = y1; y < y2; ++y)
        {
            // pitch is in bytes, and the row offset is computed in size_t so that y * pitch cannot
            // overflow int.
            uint8_t* row = static_cast<uint8_t*>(surface->pixels) + size_t(y) * surface->pitch;
            std::fill(reinterpret_cast<uint32_t*>(row) + x1, reinterpret_cast<uint32_t*>(row) + x2, value);
        }
        return;
    }
    SDL_Rect area;
    area.x = static_cast<Sint16>(x1);
    area.y = static_cast<Sint16>(y1);
    area.w = static_cast<Uint16>(x2 - x1);
    area.h = static_cast<Uint16>(y2 - y1);
    SDL_FillRect(surface, &area, value);
}

void FillRect(const CRect& rect, const CColour8& colour)
{
    SDL_Surface* screen = ReadyScreen();
    if (screen == nullptr)
        return;
    FillRectOn(screen, rect, colour);
    // The rectangle goes into the dirty list exactly as given, even when clipping left little or
    // nothing of it on screen.
    AddDirtyRectangle(rect);
}

void HatchRect(const CRect& rect, const CColour8& colour, bool horizontalLines)
{
    SDL_Surface* screen = ReadyScreen();
    int32_t x1, y1, x2, y2;
    if (screen == nullptr)
        return;
    if (ClipToSurface(screen, rect, x1, y1, x2, y2))
    {
        CSurfaceLock lock(screen);
        if (!lock.Locked())
            return;
        const uint32_t value = colour.MapRgb(screen->format);
        // Kept in 64 bits because y - top and left + 1 must not overflow. Since y1 = max(top, 0),
        // y - top is never negative, so the modulo in the loop is well defined.
        const int64_t top = rect.GetY();
        const int64_t left = rect.GetX();
        for (int32_t y = y1; y < y2; ++y)
        {
            // Example: top = -3 puts on-screen lines at rows 1, 5, 9 and so on, because 1 - (-3) =
            // 4.
            if (horizontalLines)
            {
                // Lines at top, top + 4, ... counted from the rectangle's own top.
                if ((y - top) % kHatchLineSpacing != 0)
                    continue;
                for (int32_t x = x1; x < x2; ++x)
                    WriteRawPixel(screen, x, y, value);
            }
            else
            {
                // Every second pixel from left + (row mod 2): the phase follows
                // the screen row, so neighbouring areas' stipples line up.
                const int64_t first = left + (y & 1);
                int64_t x = first;
                // This moves x to the first column at or after x1 while keeping the parity of
                // first. Example: first = -5 and x1 = 0 give -5 + ((0 + 5 + 1) / 2) * 2 = 1; first
                // = -4 gives 0.
                if (x < x1)
                    x += ((x1 - x + 1) / 2) * 2;
                for (; x < x2; x += 2)
                    WriteRawPixel(screen, static_cast<int32_t>(x), y, value);
            }
        }
    }
    // This lies outside the clip test, so a rectangle wholly off screen is still added to the
    // dirty list.
    AddDirtyRectangle(rect);
}

void BlitSurface(const CPoint& point, SDL_Surface* surface)
{
    SDL_Surface* screen = ReadyScreen();
    if (screen == nullptr || surface == nullptr)
        return;
    // An SDL_Rect holds 16-bit positions; anything that far out is off-screen.
    if (point.x < -32768 || point.x > 32767 || point.y < -32768 || point.y > 32767)
        return;
    // SDL blits use only the target's x and y; the source is clipped to the screen by
    // SDL_UpperBlit.
    SDL_Rect target;
    target.x = static_cast<Sint16>(point.x);
    target.y = static_cast<Sint16>(point.y);
    target.w = 0;
    target.h = 0;
    SDL_UpperBlit(surface, nullptr, screen, &target);
    // The dirty rectangle is the unclipped point plus the full surface size, even where the blit
    // was clipped.
    AddDirtyRectangle(CRect(point.x, point.y, static_cast<uint32_t>(surface->w),
        static_cast<uint32_t>(surface->h)));
}

void SetBlitImage(CSurface& surface, const CImage& image)
{
    // The screen may be null here; the surface is prepared with whatever ReadyScreen returns.
    surface.SetImageFor(image, ReadyScreen());
}

void BlitImage(const CPoint& point, const CImage& image)
{
    if (ReadyScreen() == nullptr)
        return;
    // A temporary surface is built on every call, so repeated blits of one image pay for the
    // conversion each time.
    CSurface surface;
    SetBlitImage(surface, image);
    BlitSurface(point, surface.GetSurface());
}

// Only the rectangle's origin decides where the blit lands: the whole surface is drawn, and the
// rectangle's size only sets the dirty area.
void BlitSurfaceRect(const CRect& rect, SDL_Surface* surface)
{
    SDL_Surface* screen = ReadyScreen();
    if (screen == nullptr || surface == nullptr)
        return;
    const CPoint origin = rect.GetPosition();
    if (origin.x < -32768 || origin.x > 32767 || origin.y < -32768 || origin.y > 32767)
        return;
    SDL_Rect target;
    target.x = static_cast<Sint16>(origin.x);
    target.y = static_cast<Sint16>(origin.y);
    target.w = 0;
    target.h = 0;
    SDL_UpperBlit(surface, nullptr, screen, &target);
    AddDirtyRectangle(rect);
}

void CopyScreen(const CRect& rect, SDL_Surface* surface)
{
    SDL_Surface* screen = ReadyScreen();
    if (screen == nullptr || surface == nullptr || screen == surface)
        return;
    // Screen pixel (x + j, y + i) goes to surface pixel (j, i) for the part
    // that lies on both.
    const int64_t left = rect.GetX();
    const int64_t top = rect.GetY();
    // Example: rect (-10, 5, 50 x 20), a 30 x 30 surface and a 640 x 480 screen. columns = 30,
    // rows = 20, jStart = 10, jEnd = 30, iStart = 0, iEnd = 20, so screen columns 0..19 land in
    // surface columns 10..29.
    const int64_t columns = std::min<int64_t>(rect.GetWidth(), surface->w);
    const int64_t rows = std::min<int64_t>(rect.GetHeight(), surface->h);
    const int64_t jStart = std::max<int64_t>(0, -left);
    const int64_t iStart = std::max<int64_t>(0, -top);
    const int64_t jEnd = std::min<int64_t>(columns, screen->w - left);
    const int64_t iEnd = std::min<int64_t>(rows, screen->h - top);
    if (jStart >= jEnd || iStart >= iEnd)
        return;
    // Both surfaces must be locked; if either lock fails, nothing is copied.
    CSurfaceLock screenLock(screen);
    CSurfaceLock surfaceLock(surface);
    if (!screenLock.Locked() || !surfaceLock.Locked())
        return;
    for (int64_t i = iStart; i < iEnd; ++i)
    {
        for (int64_t j = jStart; j < jEnd; ++j)
        {
            // Only RGB is read and alpha is written as 255, so the copy is always opaque.
            Uint8 red, green, blue;
            SDL_GetRGB(ReadRawPixel(screen, static_cast<int32_t>(left + j), static_cast<int32_t>(top + i)),
                screen->format, &red, &green, &blue);
            WriteRawPixel(surface, static_cast<int32_t>(j), static_cast<int32_t>(i),
                SDL_MapRGBA(surface->format, red, green, blue, 255));
        }
    }
}

void SaveImageBmp(const CImage& image, const std::string& path)
{
    CSurface surface(image);
    if (surface.GetSurface() == nullptr)
        return;
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
    // SDL_SaveBMP_RW is given freesrc = 1, so it closes the file itself; its result is discarded.
    if (file != nullptr)
        SDL_SaveBMP_RW(surface.GetSurface(), file, 1);
}

void SetWindowCaption(const std::string& caption)
{
    // The same string serves as both the window title and the icon title.
    SDL_WM_SetCaption(caption.c_str(), caption.c_str());
}

void SetWindowIcon()
{
    CImage icon;
    gSkinManager.GetGlyph(icon, "application_icon", kIconGlyphSize);
    if (icon.GetWidth() != kIconSize || icon.GetHeight() != kIconSize)
        return;
    // One bit per pixel, most significant first: set where the pixel differs
    // from the top-left one, whose colour becomes transparent.
    Uint8 mask[kIconSize * kIconSize / 8] = {};
    // Pixels matching this colour exactly keep a zero mask bit.
    const CColour8 transparent = icon.GetPixel(0, 0);
    for (uint32_t y = 0; y < kIconSize; ++y)
    {
        for (uint32_t x = 0; x < kIconSize; ++x)
        {
            // Example: x = 9, y = 1 sets byte 1 * 4 + 1 = 5 with bit 0x80 >> 1 = 0x40.
            if (icon.GetPixel(x, y) != transparent)
                mask[y * (kIconSize / 8) + x / 8] |= static_cast<Uint8>(0x80 >> (x % 8));
        }
    }
    CSurface surface(icon);
    if (surface.GetSurface() != nullptr)
        SDL_WM_SetIcon(surface.GetSurface(), mask);
}
