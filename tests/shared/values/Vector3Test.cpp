// Vector operations of CVector3.
#include "shared/values/Vector3.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace
{
// Compares each component within an absolute tolerance, for results that go through square roots
// or trigonometry.
void ExpectNear(float x, float y, float z, const CVector3& v)
{
    const float kTolerance = 1e-6f;
    EXPECT_NEAR(x, v.GetX(), kTolerance);
    EXPECT_NEAR(y, v.GetY(), kTolerance);
    EXPECT_NEAR(z, v.GetZ(), kTolerance);
}
}

// The operators work component by component, and scaling by zero gives the default vector.
TEST(Vector3, Arithmetic)
{
    const CVector3 a(1, 2, 3);
    const CVector3 b(4, -5, 6);
    EXPECT_EQ(CVector3(5, -3, 9), a + b);
    EXPECT_EQ(CVector3(-3, 7, -3), a - b);
    EXPECT_EQ(CVector3(-1, -2, -3), -a);
    EXPECT_EQ(CVector3(2, 4, 6), a * 2.0f);
    EXPECT_EQ(CVector3(0.5f, 1, 1.5f), a / 2.0f);
    CVector3 c = a;
    c += b;
    EXPECT_EQ(CVector3(5, -3, 9), c);
    c *= 0.0f;
    EXPECT_EQ(CVector3(), c);
    EXPECT_TRUE(a != b);
    c.SetX(7);
    c.SetY(8);
    c.SetZ(9);
    EXPECT_EQ(CVector3(7, 8, 9), c);
}

TEST(Vector3, ProductsAndLength)
{
    EXPECT_FLOAT_EQ(12.0f, CVector3(1, 2, 3).Dot(CVector3(4, -5, 6)));
    EXPECT_EQ(CVector3(0, 0, 1), CVector3(1, 0, 0).Cross(CVector3(0, 1, 0)));
    EXPECT_EQ(CVector3(0, 0, -1), CVector3(0, 1, 0).Cross(CVector3(1, 0, 0)));
    EXPECT_FLOAT_EQ(25.0f, CVector3(3, 4, 0).GetLengthSquared());
    EXPECT_FLOAT_EQ(5.0f, CVector3(3, 4, 0).GetLength());
    // A NaN component makes the length 0 rather than NaN.
    EXPECT_EQ(0.0f, CVector3(std::numeric_limits<float>::quiet_NaN(), 1, 1).GetLength());
}

// Normalise changes the vector itself and also returns it: (3, 4, 0) has length 5, giving (0.6,
// 0.8, 0).
TEST(Vector3, Normalise)
{
    CVector3 v(3, 4, 0);
    const CVector3 unit = v.Normalise();
    ExpectNear(0.6f, 0.8f, 0.0f, v);
    EXPECT_EQ(v, unit);

    // Without a length there is no direction: the vector stays as it is.
    CVector3 zero;
    EXPECT_EQ(CVector3(), zero.Normalise());
    EXPECT_EQ(CVector3(), zero);
    EXPECT_EQ(CVector3(), CVector3(1, 0, 0).GetUnitNormal(CVector3(2, 0, 0)));
    // A NaN component gives length 0 as well, so the vector is left exactly as it was.
    CVector3 partNan(std::numeric_limits<float>::quiet_NaN(), 3, 4);
    partNan.Normalise();
    EXPECT_TRUE(std::isnan(partNan.GetX()));
    EXPECT_EQ(3.0f, partNan.GetY());
    EXPECT_EQ(4.0f, partNan.GetZ());

    // Here GetUnitNormal matches the normalised cross product: (2, 0, 0) × (0, 3, 0) = (0, 0, 6),
    // scaled to length 1.
    ExpectNear(0, 0, 1, CVector3(2, 0, 0).GetUnitNormal(CVector3(0, 3, 0)));
}

TEST(Vector3, Angles)
{
    EXPECT_NEAR(90.0f, CVector3(1, 0, 0).GetAngleDegrees(CVector3(0, 1, 0)), 1e-4f);
    EXPECT_NEAR(180.0f, CVector3(1, 0, 0).GetAngleDegrees(CVector3(-2, 0, 0)), 1e-3f);
    EXPECT_NEAR(1.5707964f, CVector3(0, 0, 1).GetAngle(CVector3(0, 1, 0)), 1e-6f);
    // An angle with a zero vector is 0, not NaN, and two identical vectors give exactly 0.
    EXPECT_EQ(0.0f, CVector3().GetAngle(CVector3(1, 2, 3)));
    EXPECT_EQ(0.0f, CVector3(1, 2, 3).GetAngle(CVector3()));
    EXPECT_EQ(0.0f, CVector3(1, 1, 1).GetAngleDegrees(CVector3(1, 1, 1)));
}

// RotateAroundAxis turns the vector in place by degrees about the axis given as x, y, z, and
// returns it; x about +z goes to +y.
TEST(Vector3, RotateAroundAxis)
{
    CVector3 v(1, 0, 0);
    const CVector3 result = v.RotateAroundAxis(90.0f, 0, 0, 1);
    ExpectNear(0, 1, 0, v);
    EXPECT_EQ(v, result);

    CVector3 w(0, 1, 0);
    w.RotateAroundAxis(90.0f, 1, 0, 0);
    ExpectNear(0, 0, 1, w);

    // A vector on the axis stays put, and a full 360° turn returns the start within tolerance.
    CVector3 onAxis(0, 0, 2);
    onAxis.RotateAroundAxis(123.0f, 0, 0, 1);
    ExpectNear(0, 0, 2, onAxis);

    CVector3 full(0.3f, -0.4f, 0.5f);
    full.RotateAroundAxis(360.0f, 0, 1, 0);
    ExpectNear(0.3f, -0.4f, 0.5f, full);
}
