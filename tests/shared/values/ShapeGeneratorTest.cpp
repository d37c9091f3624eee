// Shape position generator: phases, angles, the points of each path and the random walk.
#include "shared/values/ShapeGenerator.h"

#include "shared/values/Shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace
{

const double kPi = 3.141592653589793;
const float kPiFloat = 3.1415927f;
const float kTolerance = 1e-5f;

CShape MakeSizedShape(TShapeAlgorithm algorithm, float sizeX, float sizeY)
{
    CShape shape;
    shape.SetAlgorithm(algorithm);
    shape.SetSizeX(sizeX);
    shape.SetSizeY(sizeY);
    return shape;
}

// A generator whose phases both stand at the angle.
CShapeGenerator AtPhase(float phase)
{
    CShapeGenerator generator;
    generator.Rewind(-phase);
    return generator;
}

// Moves the segment phase to the value exactly, leaving the wrap state alone.
void SetSegmentPhase(CShapeGenerator& generator, float phase)
{
    generator.Rewind(generator.GetSegmentPhase());
    generator.Rewind(-phase);
}

double Distance(const CCoordinate& a, const CCoordinate& b)
{
    return std::hypot(a.GetX() - b.GetX(), a.GetY() - b.GetY());
}

bool IsInSquare(const CCoordinate& point)
{
    return point.GetX() >= -1.0f && point.GetX() <= 1.0f && point.GetY() >= -1.0f && point.GetY() <= 1.0f;
}

} // namespace

TEST(ShapeGenerator, AdvanceMovesBothPhasesBySpeedDependentStep)
{
    CShapeGenerator generator;
    EXPECT_EQ(0.0, generator.GetAngle());
    EXPECT_EQ(0.0f, generator.GetSegmentPhase());
    generator.Advance(0.025f);
    const float step = static_cast<float>(std::pow(1.025, 3.5)) - 1.0f;
    EXPECT_NEAR(0.0903, step, 1e-4);
    EXPECT_EQ(step, generator.GetSegmentPhase());
    EXPECT_FLOAT_EQ(step, static_cast<float>(generator.GetAngle()));

    CShapeGenerator still;
    still.SetSpeed(0.0f);
    still.Advance(0.5f);
    EXPECT_EQ(0.0, still.GetAngle());

    // A negative speed runs backwards, and negative phases are not wrapped.
    CShapeGenerator backwards;
    backwards.SetSpeed(-0.5f);
    for (int i = 0; i < 100; ++i)
    {
        backwards.Advance(0.025f);
    }
    EXPECT_LT(backwards.GetAngle(), -2.0 * kPi);
    EXPECT_LT(backwards.GetSegmentPhase(), -kPi);
}

TEST(ShapeGenerator, PhasesWrapAtATurnAndAtHalfATurn)
{
    CShapeGenerator generator;
    generator.SetSpeed(3.0f);
    double previous = 0.0;
    int wraps = 0;
    for (int i = 0; i < 1000; ++i)
    {
        generator.Advance(0.025f);
        const double angle = generator.GetAngle();
        ASSERT_GE(angle, 0.0);
        ASSERT_LT(angle, 6.2831855);
        ASSERT_GE(generator.GetSegmentPhase(), 0.0f);
        ASSERT_LT(generator.GetSegmentPhase(), kPi);
        wraps += angle < previous ? 1 : 0;
        previous = angle;
    }
    EXPECT_GT(wraps, 10);
}

// Steps that carry the phases many turns on, or are no number at all, end at
// once and keep the phases in range.
TEST(ShapeGenerator, ExtremeStepsNeitherHangNorLeaveTheRange)
{
    CShapeGenerator fast;
    fast.SetSpeed(20.0f);
    fast.Advance(0.5f);    // a step of about 4e24 radians
    EXPECT_GE(fast.GetAngle(), 0.0);
    EXPECT_LT(fast.GetAngle(), 6.2831855);
    EXPECT_GE(fast.GetSegmentPhase(), 0.0f);
    EXPECT_LT(fast.GetSegmentPhase(), kPi);

    CShapeGenerator overflow = AtPhase(1.0f);
    overflow.SetSpeed(1e6f);
    overflow.Advance(1.0f);    // pow overflows to infinity
    overflow.Advance(-2.0f);   // pow of a negative base: not a number
    EXPECT_FLOAT_EQ(1.0f, static_cast<float>(overflow.GetAngle()));
    EXPECT_EQ(1.0f, overflow.GetSegmentPhase());

    CShapeGenerator farOffset;
    farOffset.SetOffset(1e30f);
    EXPECT_GE(farOffset.GetAngle(), 0.0);
    EXPECT_LT(farOffset.GetAngle(), 6.2831855);
}

TEST(ShapeGenerator, AngleAddsTheOffsetInTurns)
{
    CShapeGenerator quarter;
    quarter.SetOffset(0.25f);
    EXPECT_NEAR(kPi / 2, quarter.GetAngle(), 1e-6);

    EXPECT_NEAR(7.0 - 6.2831855, AtPhase(7.0f).GetAngle(), 1e-6);
    EXPECT_NEAR(-1.0, AtPhase(-1.0f).GetAngle(), 1e-6);

    // Rewind takes from both phases without wrapping.
    CShapeGenerator rewound;
    rewound.Rewind(-10.0f);
    EXPECT_EQ(10.0f, rewound.GetSegmentPhase());
    rewound.Rewind(12.0f);
    EXPECT_EQ(-2.0f, rewound.GetSegmentPhase());
}

TEST(ShapeGenerator, RandomStartSetsTheOffsetAndRestartsThePhase)
{
    CShapeGenerator plain = AtPhase(2.0f);
    plain.SetOffset(0.3f);
    plain.SetRandomStart(false);
    EXPECT_EQ(0.0, plain.GetAngle());
    EXPECT_EQ(2.0f, plain.GetSegmentPhase());

    std::set<double> angles;
    CShapeGenerator random = AtPhase(2.0f);
    for (int i = 0; i < 20; ++i)
    {
        random.SetRandomStart(true);
        EXPECT_EQ(2.0f, random.GetSegmentPhase());
        const double angle = random.GetAngle();
        EXPECT_GE(angle, 0.0);
        EXPECT_LT(angle, 6.2831855);
        angles.insert(angle);
    }
    EXPECT_GT(angles.size(), 1u);

    // The source is never seeded: two new generators start alike.
    CShapeGenerator first = AtPhase(2.0f);
    CShapeGenerator second = AtPhase(2.0f);
    first.SetRandomStart(true);
    second.SetRandomStart(true);
    EXPECT_EQ(first.GetAngle(), second.GetAngle());
}

TEST(ShapeGenerator, PointsOfTheFixedPaths)
{
    const float s = static_cast<float>(std::sqrt(0.5));
    struct SCase
    {
        const char* what;
        TShapeAlgorithm algorithm;
        double angle;
        float sizeX;
        float sizeY;
        float x;
        float y;
    };
    const SCase cases[] = {
        {"circle starts at the top", TShapeAlgorithm::Circle, 0.0, 1.0f, 1.0f, 0.0f, 1.0f},
        {"circle turns clockwise", TShapeAlgorithm::Circle, kPi / 2, 1.0f, 1.0f, 1.0f, 0.0f},
        {"circle bottom", TShapeAlgorithm::Circle, kPi, 1.0f, 1.0f, 0.0f, -1.0f},
        {"circle left", TShapeAlgorithm::Circle, 3 * kPi / 2, 1.0f, 1.0f, -1.0f, 0.0f},
        {"circle scaled", TShapeAlgorithm::Circle, kPi / 4, 0.5f, 0.25f, 0.5f * s, 0.25f * s},
        {"circle clamped", TShapeAlgorithm::Circle, kPi / 2, 2.0f, 1.0f, 1.0f, 0.0f},
        {"default sizes", TShapeAlgorithm::Circle, 0.0, 0.5f, 0.5f, 0.0f, 0.5f},
        {"eight at 0", TShapeAlgorithm::Eight, 0.0, 1.0f, 1.0f, 0.0f, 1.0f},
        {"eight at pi/4", TShapeAlgorithm::Eight, kPi / 4, 0.5f, 0.5f, 0.5f, 0.5f * s},
        {"eight crosses at pi/2", TShapeAlgorithm::Eight, kPi / 2, 1.0f, 1.0f, 0.0f, 0.0f},
        {"eight at 3pi/4", TShapeAlgorithm::Eight, 3 * kPi / 4, 1.0f, 1.0f, -1.0f, -s},
        {"square top left", TShapeAlgorithm::Square, 0.0, 0.5f, 0.75f, -0.5f, 0.75f},
        {"square top edge", TShapeAlgorithm::Square, kPi / 4, 1.0f, 1.0f, 0.0f, 1.0f},
        {"square top right", TShapeAlgorithm::Square, kPi / 2, 0.5f, 0.75f, 0.5f, 0.75f},
        {"square right edge", TShapeAlgorithm::Square, 3 * kPi / 4, 1.0f, 1.0f, 1.0f, 0.0f},
        {"square bottom right", TShapeAlgorithm::Square, kPi, 0.5f, 0.75f, 0.5f, -0.75f},
        {"square bottom edge", TShapeAlgorithm::Square, 5 * kPi / 4, 1.0f, 1.0f, 0.0f, -1.0f},
        {"square bottom left", TShapeAlgorithm::Square, 3 * kPi / 2, 0.5f, 0.75f, -0.5f, -0.75f},
        {"square left edge", TShapeAlgorithm::Square, 7 * kPi / 4, 1.0f, 1.0f, -1.0f, 0.0f},
        {"square clamped", TShapeAlgorithm::Square, 0.0, 3.0f, 3.0f, -1.0f, 1.0f},
        {"none", TShapeAlgorithm::None, 1.0, 1.0f, 1.0f, 0.0f, 0.0f},
        {"unknown algorithm", static_cast<TShapeAlgorithm>(9), 1.0, 1.0f, 1.0f, 0.0f, 0.0f},
        {"negative algorithm", static_cast<TShapeAlgorithm>(-1), 1.0, 1.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CShapeGenerator generator = AtPhase(static_cast<float>(c.angle));
        const CCoordinate point = generator.UpdatePosition(MakeSizedShape(c.algorithm, c.sizeX, c.sizeY));
        EXPECT_NEAR(c.x, point.GetX(), kTolerance);
        EXPECT_NEAR(c.y, point.GetY(), kTolerance);
    }
}

// The same point is reached through the offset as through the phase.
TEST(ShapeGenerator, OffsetMovesAlongThePath)
{
    CShapeGenerator generator;
    generator.SetOffset(0.5f);
    const CCoordinate point = generator.UpdatePosition(MakeSizedShape(TShapeAlgorithm::Square, 1.0f, 1.0f));
    EXPECT_NEAR(1.0f, point.GetX(), kTolerance);
    EXPECT_NEAR(-1.0f, point.GetY(), kTolerance);
}

// The walk runs in unit steps from target to target, each inside the square;
// the point moves along the straight line between them as the segment phase
// runs from 0 to pi.
TEST(ShapeGenerator, RandomWalkTakesUnitStepsInsideTheSquare)
{
    const CShape shape = MakeSizedShape(TShapeAlgorithm::Random, 1.0f, 1.0f);
    CShapeGenerator generator;
    // The walk starts at the origin; the first target is one step away.
    CCoordinate from = generator.UpdatePosition(shape);
    EXPECT_EQ(0.0f, from.GetX());
    EXPECT_EQ(0.0f, from.GetY());
    for (int segment = 0; segment < 500; ++segment)
    {
        SCOPED_TRACE("segment " + std::to_string(segment));
        SetSegmentPhase(generator, 0.0f);
        const CCoordinate start = generator.UpdatePosition(shape);
        // Without a wrap no new target is drawn: the segment starts where the
        // last one ended.
        ASSERT_NEAR(0.0, Distance(from, start), kTolerance);

        SetSegmentPhase(generator, kPiFloat);    // exactly the end of the segment
        const CCoordinate to = generator.UpdatePosition(shape);
        ASSERT_TRUE(IsInSquare(to));
        ASSERT_NEAR(1.0, Distance(start, to), kTolerance);

        SetSegmentPhase(generator, static_cast<float>(kPi / 4));
        const CCoordinate quarter = generator.UpdatePosition(shape);
        ASSERT_NEAR(0.25, Distance(start, quarter), kTolerance);
        ASSERT_NEAR(0.75, Distance(quarter, to), kTolerance);
        // A negative segment phase counts from the end: -pi/4 is 3pi/4.
        SetSegmentPhase(generator, static_cast<float>(-kPi / 4));
        ASSERT_NEAR(0.75, Distance(start, generator.UpdatePosition(shape)), kTolerance);

        // Wrap the segment phase: the next target is due.
        SetSegmentPhase(generator, kPiFloat);
        generator.Advance(0.0f);
        ASSERT_LT(generator.GetSegmentPhase(), 1e-6f);
        from = to;
    }
}

TEST(ShapeGenerator, NewTargetIsDrawnOnlyOnTheFirstRandomUpdateAfterAWrap)
{
    const CShape random = MakeSizedShape(TShapeAlgorithm::Random, 1.0f, 1.0f);
    CShapeGenerator generator;
    SetSegmentPhase(generator, kPiFloat);
    const CCoordinate firstTarget = generator.UpdatePosition(random);

    // Several wraps, and updates of another path in between: still one new
    // target, drawn from the old one.
    generator.Advance(0.0f);
    generator.Rewind(-3.0f);
    generator.Advance(0.1f);
    generator.UpdatePosition(MakeSizedShape(TShapeAlgorithm::Circle, 1.0f, 1.0f));
    SetSegmentPhase(generator, kPiFloat);
    const CCoordinate secondTarget = generator.UpdatePosition(random);
    EXPECT_NEAR(1.0, Distance(firstTarget, secondTarget), kTolerance);
    SetSegmentPhase(generator, 0.0f);
    const CCoordinate start = generator.UpdatePosition(random);
    EXPECT_NEAR(0.0, Distance(firstTarget, start), kTolerance);

    // Repeated updates without a wrap keep the target.
    SetSegmentPhase(generator, kPiFloat);
    EXPECT_NEAR(0.0, Distance(secondTarget, generator.UpdatePosition(random)), kTolerance);
}

TEST(ShapeGenerator, RandomWalkIsScaledBySizes)
{
    CShapeGenerator generator;
    SetSegmentPhase(generator, kPiFloat);
    const CCoordinate full = generator.UpdatePosition(MakeSizedShape(TShapeAlgorithm::Random, 1.0f, 1.0f));
    const CCoordinate scaled = generator.UpdatePosition(MakeSizedShape(TShapeAlgorithm::Random, 0.5f, 0.0f));
    EXPECT_FLOAT_EQ(0.5f * full.GetX(), scaled.GetX());
    EXPECT_EQ(0.0f, scaled.GetY());
}

TEST(ShapeGenerator, CopyCarriesTheWholeState)
{
    const CShape shape = MakeSizedShape(TShapeAlgorithm::Random, 1.0f, 1.0f);
    CShapeGenerator original;
    original.SetSpeed(2.0f);
    original.SetOffset(0.1f);
    original.Advance(0.3f);
    original.UpdatePosition(shape);
    CShapeGenerator copy(original);
    for (int i = 0; i < 200; ++i)
    {
        original.Advance(0.05f);
        copy.Advance(0.05f);
        const CCoordinate a = original.UpdatePosition(shape);
        const CCoordinate b = copy.UpdatePosition(shape);
        ASSERT_EQ(a.GetX(), b.GetX());
        ASSERT_EQ(a.GetY(), b.GetY());
        ASSERT_EQ(original.GetAngle(), copy.GetAngle());
    }
}
