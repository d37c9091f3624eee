// An integer screen rectangle: an origin and an unsigned width and height.
#include "shared/values/Rect.h"

#include <algorithm>
#include <limits>

namespace
{
// x + size, wrapping like the machine word.
int32_t WrapAdd(int32_t value, uint32_t size)
{
    return static_cast<int32_t>(static_cast<uint32_t>(value) + size);
}

// Truncates a computed size toward zero, keeping it within 0 .. limit (a
// negative or not-a-number result, from a negative ratio, gives 0).
uint32_t TruncateSize(double size, uint32_t limit)
{
    if (!(size > 0.0))
        return 0;
    if (size >= static_cast<double>(limit))
        return limit;
    return static_cast<uint32_t>(size);
}

// A size grown by delta, floored at 0 and saturated at the largest size.
uint32_t GrowSize(uint32_t size, int64_t delta)
{
    const int64_t grown = static_cast<int64_t>(size) + delta;
    const int64_t largest = std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(std::min(std::max<int64_t>(grown, 0), largest));
}
}

CRect::CRect(int32_t x, int32_t y, uint32_t width, uint32_t height)
    : mOrigin(x, y), mWidth(width), mHeight(height)
{
}

CRect::CRect(const CPoint& a, const CPoint& b)
    : mOrigin(std::min(a.x, b.x), std::min(a.y, b.y)),
      mWidth(static_cast<uint32_t>(std::max(a.x, b.x)) - static_cast<uint32_t>(std::min(a.x, b.x)) + 1),
      mHeight(static_cast<uint32_t>(std::max(a.y, b.y)) - static_cast<uint32_t>(std::min(a.y, b.y)) + 1)
{
}

CRect CRect::FromCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return CRect(CPoint(x1, y1), CPoint(x2, y2));
}

int32_t CRect::GetRight() const
{
    return WrapAdd(mOrigin.x, mWidth);
}

int32_t CRect::GetBottom() const
{
    return WrapAdd(mOrigin.y, mHeight);
}

CPoint CRect::GetTopRight() const
{
    return CPoint(WrapAdd(mOrigin.x, mWidth - 1), mOrigin.y);
}

CPoint CRect::GetBottomLeft() const
{
    return CPoint(mOrigin.x, WrapAdd(mOrigin.y, mHeight - 1));
}

CPoint CRect::GetBottomRight() const
{
    return CPoint(WrapAdd(mOrigin.x, mWidth - 1), WrapAdd(mOrigin.y, mHeight - 1));
}

CPoint CRect::GetCentre() const
{
    return CPoint(WrapAdd(mOrigin.x, mWidth / 2), WrapAdd(mOrigin.y, mHeight / 2));
}

CPoint CRect::Move(const CPoint& offset)
{
    mOrigin += offset;
    return mOrigin;
}

CRect& CRect::operator+=(const CPoint& offset)
{
    mOrigin += offset;
    return *this;
}

CRect& CRect::operator-=(const CPoint& offset)
{
    mOrigin -= offset;
    return *this;
}

CRect CRect::operator-(const CPoint& offset) const
{
    CRect moved(*this);
    moved -= offset;
    return moved;
}

bool CRect::operator==(const CRect& other) const
{
    return mOrigin == other.mOrigin && mWidth == other.mWidth && mHeight == other.mHeight;
}

bool CRect::operator!=(const CRect& other) const
{
    return !(*this == other);
}

bool CRect::Contains(const CPoint& point) const
{
    if (mWidth == 0 || mHeight == 0)
        return false;
    return mOrigin.x <= point.x && point.x < GetRight() && mOrigin.y <= point.y && point.y < GetBottom();
}

void CRect::Shrink(unsigned count)
{
    // Once neither size is above 1 further rounds change nothing.
    for (unsigned i = 0; i < count && (mWidth > 1 || mHeight > 1); ++i)
    {
        if (mWidth > 1)
        {
            mOrigin.x = WrapAdd(mOrigin.x, 1);
            mWidth -= 2;
        }
        if (mHeight > 1)
        {
            mOrigin.y = WrapAdd(mOrigin.y, 1);
            mHeight -= 2;
        }
    }
}

void CRect::Inflate(int32_t n)
{
    if (n == 0)
        return;
    mOrigin -= CPoint(n, n);
    mWidth = GrowSize(mWidth, 2 * static_cast<int64_t>(n));
    mHeight = GrowSize(mHeight, 2 * static_cast<int64_t>(n));
}

void CRect::FitAspect(float ratio, bool centre)
{
    if (mWidth == 0)
        return;
    const double wanted = ratio;
    const double current = static_cast<double>(mHeight) / static_cast<double>(mWidth);
    if (wanted > current)
    {
        // Too wide.
        const uint32_t width = TruncateSize(mWidth * (current / wanted), mWidth);
        if (centre)
            mOrigin.x = WrapAdd(mOrigin.x, (mWidth - width) / 2);
        mWidth = std::min(width, kMaxSize);
    }
    else if (wanted < current)
    {
        // Too tall.
        const uint32_t height = TruncateSize(mHeight * (wanted / current), mHeight);
        if (centre)
            mOrigin.y = WrapAdd(mOrigin.y, (mHeight - height) / 2);
        mHeight = std::min(height, kMaxSize);
    }
}

void CRect::ClampPoint(CPoint& point) const
{
    if (point.x < mOrigin.x)
        point.x = mOrigin.x;
    if (point.x > GetRight())
        point.x = GetRight();
    if (point.y < mOrigin.y)
        point.y = mOrigin.y;
    if (point.y > GetBottom())
        point.y = GetBottom();
}

SDL_Rect CRect::GetSDLRect() const
{
    SDL_Rect rect;
    rect.x = static_cast<Sint16>(static_cast<uint16_t>(mOrigin.x));
    rect.y = static_cast<Sint16>(static_cast<uint16_t>(mOrigin.y));
    rect.w = static_cast<Uint16>(mWidth);
    rect.h = static_cast<Uint16>(mHeight);
    return rect;
}
