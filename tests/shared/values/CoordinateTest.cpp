// Clamping, arithmetic, nearness and text form of CCoordinate.
#include "shared/values/Coordinate.h"

#include <cmath>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "support/Values.h"

TEST(Coordinate, ClampingRule)
{
    struct Case
    {
        float value, clamped;
    };
    // The exact bounds and 0.25 stay as they are. 2 and -3 clamp to the nearest bound, and the
    // infinities clamp the same way.
    const Case cases[] = {{2.0f, 1.0f}, {-3.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {0.25f, 0.25f},
        {kInf, 1.0f}, {-kInf, -1.0f}};
    for (const Case& c : cases)
    {
        // Tags any failure in the loop with the input value; without it the loop would not say
        // which case failed.
        SCOPED_TRACE(c.value);
        const CCoordinate built(c.value, c.value);
        EXPECT_EQ(c.clamped, built.GetX());
        EXPECT_EQ(c.clamped, built.GetY());
        CCoordinate set(0.0f, 0.0f);
        set.SetX(c.value);
        set.SetY(c.value);
        EXPECT_EQ(built, set);
    }
    // NaN is not clamped the way infinity is, and it leaves the other axis untouched.
    const CCoordinate notANumber(kNaN, 0.5f);
    EXPECT_TRUE(std::isnan(notANumber.GetX()));
    EXPECT_EQ(0.5f, notANumber.GetY());
}

TEST(Coordinate, ArithmeticClampsOnlyWhereStated)
{
    // Binary + and - clamp their result: 0.8 + 0.5 = 1.3 becomes 1, and -0.8 - 0.5 = -1.3 becomes
    // -1.
    const CCoordinate a(0.8f, 0.0f);
    const CCoordinate b(0.5f, 0.0f);
    EXPECT_EQ(CCoordinate(1.0f, 0.0f), a + b);
    EXPECT_EQ(CCoordinate(-1.0f, 0.0f), CCoordinate(-0.8f, 0.0f) - b);

    // Compound += keeps the unclamped 1.3 until Clamp is called, so code that adds up with += must
    // call Clamp itself.
    CCoordinate sum = a;
    sum += b;
    EXPECT_FLOAT_EQ(1.3f, sum.GetX());
    sum.Clamp();
    EXPECT_EQ(CCoordinate(1.0f, 0.0f), sum);

    // -= also leaves results outside the range: -0.5 - 1 = -1.5 and 0.5 - (-1) = 1.5.
    CCoordinate difference(-0.5f, 0.5f);
    difference -= CCoordinate(1.0f, -1.0f);
    EXPECT_FLOAT_EQ(-1.5f, difference.GetX());
    EXPECT_FLOAT_EQ(1.5f, difference.GetY());

    // Neither * nor *= clamps: 0.5 × 4 = 2 and -0.75 × 4 = -3. Both forms must give equal
    // coordinates.
    const CCoordinate scaled = CCoordinate(0.5f, -0.75f) * 4.0f;
    EXPECT_FLOAT_EQ(2.0f, scaled.GetX());
    EXPECT_FLOAT_EQ(-3.0f, scaled.GetY());
    CCoordinate inPlace(0.5f, -0.75f);
    inPlace *= 4.0f;
    EXPECT_EQ(scaled, inPlace);

    CCoordinate copy = scaled; // copies are not clamped
    EXPECT_FLOAT_EQ(2.0f, copy.GetX());
}

TEST(Coordinate, Equality)
{
    EXPECT_TRUE(CCoordinate(0.5f, 0.5f) == CCoordinate(0.5f, 0.5f));
    EXPECT_TRUE(CCoordinate(0.5f, 0.5f) != CCoordinate(0.5f, 0.25f));
    // Equality follows float comparison, so a coordinate that holds NaN is unequal to itself and
    // != is true.
    const CCoordinate nan(kNaN, 0.0f);
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(nan != nan);
}

TEST(Coordinate, IsNear)
{
    struct Case
    {
        CCoordinate a, b;
        float tolerance;
        bool near;
    };
    // A difference of exactly the tolerance still counts as near. A NaN in the tolerance or in a
    // coordinate is never near, and an infinite tolerance accepts even opposite corners.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.75f, 0.5f}, 0.25f, true}, // the bound is included
        {{0.5f, 0.5f}, {0.75f, 0.5f}, 0.2f, false},
        {{0.5f, 0.5f}, {0.75f, 0.5f}, -1.0f, false}, // negative counts as 0
        {{0.5f, 0.5f}, {0.5f, 0.5f}, 0.0f, true},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, -1.0f, true},
        {{0.5f, 0.5f}, {0.5f, 0.9f}, 0.25f, false},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, kNaN, false},
        {{kNaN, 0.5f}, {0.5f, 0.5f}, 1.0f, false},
        {{-1.0f, 1.0f}, {1.0f, -1.0f}, kInf, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.near, c.a.IsNear(c.b, c.tolerance)) << c.tolerance;
}

TEST(Coordinate, TextForm)
{
    std::string out = "old";
    // ToString writes four decimals into the caller's string, replacing "old" rather than
    // appending to it, and returns the same text; 0.12345 rounds to 0.1235.
    EXPECT_EQ("0.5000 -1.0000", CCoordinate(0.5f, -1.0f).ToString(out));
    EXPECT_EQ("0.5000 -1.0000", out);
    EXPECT_EQ("0.0000 0.1235", CCoordinate(0.0f, 0.12345f).ToString(out));

    std::ostringstream stream;
    // The stream operator prints the same form with nothing before or after it.
    stream << CCoordinate(1.0f, 0.0f) << "|";
    EXPECT_EQ("1.0000 0.0000|", stream.str());

    // *= does not clamp, so scaling (1, 1) by the float maximum is kept. The expected text holds
    // every integer digit, so ToString must not cut long numbers short or switch to an exponent.
    CCoordinate wide(1.0f, 1.0f);
    wide *= std::numeric_limits<float>::max();
    wide.ToString(out);
    const std::string widest = "340282346638528859811704183484516925440.0000";
    EXPECT_EQ(widest + " " + widest, out);
}
