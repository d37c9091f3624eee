// An integer screen rectangle: an origin and an unsigned width and height.
#pragma once

#include <cstdint>

#include <SDL.h>

#include "shared/values/Point.h"

// Covers the columns x .. x + width - 1 and the rows y .. y + height - 1; a
// width or height of 0 covers nothing. Arithmetic on x and y wraps like the
// 32-bit machine word (never undefined).
class CRect
{
public:
    // The largest size SetWidth, SetHeight and FitAspect store; the
    // constructors and Inflate store what they compute.
    static constexpr uint32_t kMaxSize = 4096;

    CRect() = default;
    // Origin and size, not capped.
    CRect(int32_t x, int32_t y, uint32_t width, uint32_t height);
    // Two inclusive corners in any order: origin at the smaller coordinates,
    // each size the difference + 1, not capped.
    CRect(const CPoint& a, const CPoint& b);
    // The same from four numbers. A named constructor, so that four plain
    // numbers always mean origin and size.
    static CRect FromCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    int32_t GetX() const { return mOrigin.x; }
    int32_t GetY() const { return mOrigin.y; }
    uint32_t GetWidth() const { return mWidth; }
    uint32_t GetHeight() const { return mHeight; }
    CPoint GetPosition() const { return mOrigin; }
    // Stores any value, negative ones too.
    void SetX(int32_t x) { mOrigin.x = x; }
    // A negative value is stored as 0.
    void SetY(int32_t y) { mOrigin.y = y < 0 ? 0 : y; }
    // Above kMaxSize stores kMaxSize.
    void SetWidth(uint32_t width) { mWidth = width > kMaxSize ? kMaxSize : width; }
    void SetHeight(uint32_t height) { mHeight = height > kMaxSize ? kMaxSize : height; }

    // One past the last column / row.
    int32_t GetRight() const;
    int32_t GetBottom() const;
    // The corner pixels: (right - 1, y), (x, bottom - 1), (right - 1, bottom - 1).
    CPoint GetTopRight() const;
    CPoint GetBottomLeft() const;
    CPoint GetBottomRight() const;
    // (x + width / 2, y + height / 2), halves rounded down.
    CPoint GetCentre() const;

    // Adds offset to the origin; returns the new origin.
    CPoint Move(const CPoint& offset);
    CRect& operator+=(const CPoint& offset);
    CRect& operator-=(const CPoint& offset);
    // A copy moved by -offset.
    CRect operator-(const CPoint& offset) const;
    bool operator==(const CRect& other) const;
    bool operator!=(const CRect& other) const;

    // x <= p.x < x + width and y <= p.y < y + height; never for an empty
    // rectangle.
    bool Contains(const CPoint& point) const;
    // count times: a width above 1 loses a column on each side (x + 1,
    // width - 2), then, independently, a height above 1 a row on each side.
    void Shrink(unsigned count);
    // x and y drop by n, width and height grow by 2n (not capped at
    // kMaxSize); a negative n that would take a size below 0 leaves it 0.
    void Inflate(int32_t n);
    // Narrows the rectangle to the ratio of height to width: too wide loses
    // width, too tall loses height, truncated; with centre the shortened side
    // is centred in its old extent (offset rounded down), else the origin
    // stays. The new size is capped at kMaxSize. A width of 0 or a
    // not-a-number ratio changes nothing; a negative ratio counts as 0.
    void FitAspect(float ratio, bool centre);
    // Moves the point inside x .. x + width and y .. y + height; the upper
    // bound is one past the last column / row.
    void ClampPoint(CPoint& point) const;
    // The low 16 bits of each value.
    SDL_Rect GetSDLRect() const;

private:
    CPoint mOrigin;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
};
