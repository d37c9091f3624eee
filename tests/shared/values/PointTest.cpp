// Arithmetic of CPoint, including wrapping at the ends of the 32-bit range.
#include "shared/values/Point.h"

#include <gtest/gtest.h>

#include "support/Values.h"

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

// Sums and differences wrap like a 32-bit integer: kInt32Max + 1 gives kInt32Min, and kInt32Min −
// 1 gives kInt32Max.
TEST(Point, WrapsLikeTheMachineWord)
{
    EXPECT_EQ(CPoint(kInt32Min, kInt32Max), CPoint(kInt32Max, kInt32Min) + CPoint(1, -1));
    EXPECT_EQ(CPoint(kInt32Max, kInt32Min), CPoint(kInt32Min, kInt32Max) - CPoint(1, -1));
    CPoint p(kInt32Max, kInt32Max);
    // kInt32Max + kInt32Max is 2^32 − 2, which wraps to -2. kInt32Max + 2 wraps to kInt32Min + 1.
    p += CPoint(kInt32Max, 2);
    EXPECT_EQ(CPoint(-2, kInt32Min + 1), p);
}
