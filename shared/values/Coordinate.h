// A position on the normalised plane whose two axes run from -1 to 1.
#pragma once

#include <iosfwd>
#include <string>

// Clamping puts a value below -1 at -1 and above 1 at 1 and keeps anything
// else, a not-a-number value too. Only the constructor, the setters, Clamp and
// the binary + and - clamp; arithmetic in place and scaling may leave the
// range until Clamp brings it back.
class CCoordinate
{
public:
    // Both axes clamped. There is no default constructor: build from (0, 0).
    CCoordinate(float x, float y);

    float GetX() const { return mX; }
    float GetY() const { return mY; }
    void SetX(float x);
    void SetY(float y);
    void Clamp();

    // Sum and difference, each axis clamped.
    CCoordinate operator+(const CCoordinate& other) const;
    CCoordinate operator-(const CCoordinate& other) const;
    // In place, not clamped.
    CCoordinate& operator+=(const CCoordinate& other);
    CCoordinate& operator-=(const CCoordinate& other);
    // Scaled, not clamped.
    CCoordinate operator*(float factor) const;
    CCoordinate& operator*=(float factor);
    // Exact float equality of both axes (a not-a-number axis is never equal).
    bool operator==(const CCoordinate& other) const;
    bool operator!=(const CCoordinate& other) const;

    // Both axes within tolerance of other's, bounds included; a negative
    // tolerance counts as 0 and a not-a-number anywhere gives false.
    bool IsNear(const CCoordinate& other, float tolerance) const;

    // "%0.04f %0.04f" of x and y, replacing out's content; returns out.
    std::string& ToString(std::string& out) const;

private:
    float mX = 0.0f;
    float mY = 0.0f;
};

// The ToString text.
std::ostream& operator<<(std::ostream& stream, const CCoordinate& coordinate);
