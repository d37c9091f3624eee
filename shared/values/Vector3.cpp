// A three-component float vector with the usual vector operations.
#include "shared/values/Vector3.h"

#include <cmath>

namespace
{
// Used with kDegreesPerTurn to convert angles: a full turn is 2 * kPi radians or 360 degrees.
const double kPi = 3.141592653589793;
const double kDegreesPerTurn = 360.0;
}

CVector3 CVector3::operator+(const CVector3& other) const
{
    return CVector3(mX + other.mX, mY + other.mY, mZ + other.mZ);
}

CVector3 CVector3::operator-(const CVector3& other) const
{
    return CVector3(mX - other.mX, mY - other.mY, mZ - other.mZ);
}

// Assigns the sum from operator+; operator*= does the same with operator*.
CVector3& CVector3::operator+=(const CVector3& other)
{
    *this = *this + other;
    return *this;
}

CVector3 CVector3::operator-() const
{
    return CVector3(-mX, -mY, -mZ);
}

CVector3 CVector3::operator*(float factor) const
{
    return CVector3(mX * factor, mY * factor, mZ * factor);
}

CVector3 CVector3::operator/(float divisor) const
{
    return CVector3(mX / divisor, mY / divisor, mZ / divisor);
}

CVector3& CVector3::operator*=(float factor)
{
    *this = *this * factor;
    return *this;
}

bool CVector3::operator==(const CVector3& other) const
{
    // Exact comparison: a not-a-number component makes even a vector unequal to itself.
    return mX == other.mX && mY == other.mY && mZ == other.mZ;
}

bool CVector3::operator!=(const CVector3& other) const
{
    return !(*this == other);
}

float CVector3::Dot(const CVector3& other) const
{
    return mX * other.mX + mY * other.mY + mZ * other.mZ;
}

CVector3 CVector3::Cross(const CVector3& other) const
{
    // Example: (1, 0, 0) x (0, 1, 0) gives (0*0 - 1*0, 0*0 - 1*0, 1*1 - 0*0) = (0, 0, 1).
    return CVector3(mY * other.mZ - other.mY * mZ, other.mX * mZ - mX * other.mZ, mX * other.mY - mY * other.mX);
}

float CVector3::GetLengthSquared() const
{
    return mX * mX + mY * mY + mZ * mZ;
}

float CVector3::GetLength() const
{
    if (std::isnan(mX) || std::isnan(mY) || std::isnan(mZ))
        return 0.0f;
    return std::sqrt(GetLengthSquared());
}

CVector3 CVector3::Normalise()
{
    // Example: (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
    const float length = GetLength();
    // A vector without a length has no direction to keep: it stays as it is
    // rather than turning into not-a-number components.
    if (length != 0.0f)
    {
        *this = *this / length;
    }
    return *this;
}

CVector3 CVector3::GetUnitNormal(const CVector3& other) const
{
    // On parallel vectors the cross product is zero, and Normalise leaves it so.
    return Cross(other).Normalise();
}

float CVector3::GetAngle(const CVector3& other) const
{
    const float lengths = other.GetLength() * GetLength();
    if (lengths == 0.0f)
        return 0.0f;
    const float cosine = Dot(other) / lengths;
    // Rounding can push the quotient just past -1 or 1, outside the domain of acos; the negated
    // test also catches a not-a-number cosine.
    if (!(cosine >= -1.0f && cosine <= 1.0f))
        return 0.0f;
    return std::acos(cosine);
}

float CVector3::GetAngleDegrees(const CVector3& other) const
{
    // Example: pi / 2 radians is 0.25 of a turn, which gives 90 degrees.
    return static_cast<float>(GetAngle(other) / (2.0 * kPi) * kDegreesPerTurn);
}

CVector3 CVector3::RotateAroundAxis(float angleDegrees, float ax, float ay, float az)
{
    const double radians = angleDegrees / kDegreesPerTurn * 2.0 * kPi;
    const float c = static_cast<float>(std::cos(radians));
    const float s = static_cast<float>(std::sin(radians));
    // This is the axis-angle (Rodrigues) matrix with t = 1 - cos; for 90 degrees about (0, 0, 1),
    // c = 0 and s = 1, so (1, 0, 0) maps to (0, 1, 0).
    const float t = 1.0f - c;
    const float x = mX * (c + t * ax * ax) + mY * (t * ax * ay - s * az) + mZ * (t * ax * az + s * ay);
    const float y = mX * (t * ax * ay + s * az) + mY * (c + t * ay * ay) + mZ * (t * ay * az - s * ax);
    const float z = mX * (t * ax * az - s * ay) + mY * (t * ay * az + s * ax) + mZ * (c + t * az * az);
    *this = CVector3(x, y, z);
    return *this;
}
