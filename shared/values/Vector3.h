// A three-component float vector with the usual vector operations.
#pragma once

class CVector3
{
public:
    CVector3() = default;
    CVector3(float x, float y, float z) : mX(x), mY(y), mZ(z) {}

    float GetX() const { return mX; }
    float GetY() const { return mY; }
    float GetZ() const { return mZ; }
    void SetX(float x) { mX = x; }
    void SetY(float y) { mY = y; }
    void SetZ(float z) { mZ = z; }

    CVector3 operator+(const CVector3& other) const;
    // This vector minus the other.
    CVector3 operator-(const CVector3& other) const;
    CVector3& operator+=(const CVector3& other);
    CVector3 operator-() const;
    CVector3 operator*(float factor) const;
    CVector3 operator/(float divisor) const;
    CVector3& operator*=(float factor);
    bool operator==(const CVector3& other) const;
    bool operator!=(const CVector3& other) const;

    float Dot(const CVector3& other) const;
    // This x other, right-handed.
    CVector3 Cross(const CVector3& other) const;
    float GetLengthSquared() const;
    // 0 when any component is not a number.
    float GetLength() const;
    // Scales to length 1, stores and returns the result; a vector whose length
    // is 0 (a zero vector, or one with a not-a-number component) is left as it is.
    CVector3 Normalise();
    // Cross (other), normalised.
    CVector3 GetUnitNormal(const CVector3& other) const;
    // The angle between the two vectors in radians; 0 when either length is
    // 0 or the cosine falls outside -1 .. 1.
    float GetAngle(const CVector3& other) const;
    float GetAngleDegrees(const CVector3& other) const;
    // Rotates by angleDegrees about the axis (ax, ay, az), which must have
    // length 1 (right-handed: 90 degrees about z takes x to y); stores and
    // returns the result.
    CVector3 RotateAroundAxis(float angleDegrees, float ax, float ay, float az);

private:
    float mX = 0.0f;
    float mY = 0.0f;
    float mZ = 0.0f;
};
