// An integer screen position: x grows to the right, y downwards.
#include "shared/values/Point.h"

namespace
{
// Signed overflow is undefined; the word wraps in unsigned arithmetic instead.
int32_t WrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t WrapSubtract(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
}

CPoint CPoint::operator+(const CPoint& other) const
{
    return CPoint(WrapAdd(x, other.x), WrapAdd(y, other.y));
}

CPoint CPoint::operator-(const CPoint& other) const
{
    return CPoint(WrapSubtract(x, other.x), WrapSubtract(y, other.y));
}

CPoint& CPoint::operator+=(const CPoint& other)
{
    *this = *this + other;
    return *this;
}

CPoint& CPoint::operator-=(const CPoint& other)
{
    *this = *this - other;
    return *this;
}
