// Arithmetic of CPoint, including wrapping at the ends of the 32-bit range.
#include "shared/values/Point.h"

#include <limits>

#include <gtest/gtest.h>

namespace
{
const int32_t kMax = std::numeric_limits<int32_t>::max();
const int32_t kMin = std::numeric_limits<int32_t>::min();
}

TEST(Point, Arithmetic)
{
    const CPoint a(10, -3);
    const CPoint b(4, 5);
    EXPECT_EQ(CPoint(14, 2), a + b);
    EXPECT_EQ(CPoint(6, -8), a - b); // this minus the other
    CPoint c = a;
    c += b;
    EXPECT_EQ(CPoint(14, 2), c);
    c -= b;
    EXPECT_EQ(a, c);
    EXPECT_EQ(CPoint(0, 0), CPoint());
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(CPoint(1, 2) != CPoint(1, 3));
    EXPECT_FALSE(CPoint(1, 2) != CPoint(1, 2));
}

TEST(Point, WrapsLikeTheMachineWord)
{
    EXPECT_EQ(CPoint(kMin, kMax), CPoint(kMax, kMin) + CPoint(1, -1));
    EXPECT_EQ(CPoint(kMax, kMin), CPoint(kMin, kMax) - CPoint(1, -1));
    CPoint p(kMax, kMax);
    p += CPoint(kMax, 2);
    EXPECT_EQ(CPoint(-2, kMin + 1), p);
}
