// An integer screen position: x grows to the right, y downwards.
#pragma once

#include <cstdint>

// Arithmetic wraps like the 32-bit machine word (never undefined).
class CPoint
{
public:
    CPoint() = default;
    CPoint(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    CPoint operator+(const CPoint& other) const;
    // This point minus the other.
    CPoint operator-(const CPoint& other) const;
    CPoint& operator+=(const CPoint& other);
    CPoint& operator-=(const CPoint& other);
    bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const CPoint& other) const { return !(*this == other); }

    // Read and written directly.
    int32_t x = 0;
    int32_t y = 0;
};
