// A position on the normalised plane whose two axes run from -1 to 1.
#include "shared/values/Coordinate.h"

#include <cstdio>
#include <ostream>

namespace
{
float ClampAxis(float value)
{
    if (value < -1.0f)
        return -1.0f;
    if (value > 1.0f)
        return 1.0f;
    return value;
}

bool Within(double value, double centre, double tolerance)
{
    // Both bounds are inclusive, so a value exactly tolerance away still counts as within.
    return centre - tolerance <= value && value <= centre + tolerance;
}
}

// operator+ and operator- build their result through this constructor, so 0.8 + 0.5 gives 1.0.
CCoordinate::CCoordinate(float x, float y)
    : mX(ClampAxis(x)), mY(ClampAxis(y))
{
}

void CCoordinate::SetX(float x)
{
    mX = ClampAxis(x);
}

void CCoordinate::SetY(float y)
{
    mY = ClampAxis(y);
}

void CCoordinate::Clamp()
{
    mX = ClampAxis(mX);
    mY = ClampAxis(mY);
}

CCoordinate CCoordinate::operator+(const CCoordinate& other) const
{
    return CCoordinate(mX + other.mX, mY + other.mY);
}

CCoordinate CCoordinate::operator-(const CCoordinate& other) const
{
    return CCoordinate(mX - other.mX, mY - other.mY);
}

CCoordinate& CCoordinate::operator+=(const CCoordinate& other)
{
    // The compound operators do not clamp, so an axis can leave -1 to 1 until Clamp or a setter is
    // called.
    mX += other.mX;
    mY += other.mY;
    return *this;
}

CCoordinate& CCoordinate::operator-=(const CCoordinate& other)
{
    mX -= other.mX;
    mY -= other.mY;
    return *this;
}

CCoordinate CCoordinate::operator*(float factor) const
{
    // The result goes through *=, so unlike + and - the scaled coordinate is not clamped.
    CCoordinate scaled(*this);
    scaled *= factor;
    return scaled;
}

CCoordinate& CCoordinate::operator*=(float factor)
{
    mX *= factor;
    mY *= factor;
    return *this;
}

bool CCoordinate::operator==(const CCoordinate& other) const
{
    // This compares floats exactly; IsNear gives a tolerant match.
    return mX == other.mX && mY == other.mY;
}

bool CCoordinate::operator!=(const CCoordinate& other) const
{
    return !(*this == other);
}

bool CCoordinate::IsNear(const CCoordinate& other, float tolerance) const
{
    // A negative tolerance becomes 0, which leaves only exact equality on both axes.
    const double margin = tolerance < 0.0f ? 0.0 : static_cast<double>(tolerance);
    return Within(mX, other.mX, margin) && Within(mY, other.mY, margin);
}

std::string& CCoordinate::ToString(std::string& out) const
{
    // Room for two of the widest floats in fixed notation.
    char text[128];
    // Each axis gets four decimals, separated by a space, so (0.5, -1) gives "0.5000 -1.0000".
    std::snprintf(text, sizeof text, "%0.04f %0.04f", static_cast<double>(mX), static_cast<double>(mY));
    out = text;
    return out;
}

std::ostream& operator<<(std::ostream& stream, const CCoordinate& coordinate)
{
    std::string text;
    // The text lives in a local string filled by ToString before it is streamed.
    return stream << coordinate.ToString(text);
}
