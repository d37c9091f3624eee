// Turns a shape into a moving point: a phase advanced at the shape's speed, mapped onto its path.
#include "shared/values/ShapeGenerator.h"

#include <cmath>

#include "shared/values/Shape.h"

namespace
{

const float kTwoPi = 6.2831855f;
const float kHalfPi = 1.5707964f;
const float kSquarePi = 2.0f * kHalfPi;
const float kThreeHalfPi = 4.712389f;
const double kPi = 3.141592653589793;
const int kRandomMax = 32767;
// The step is pow(dt + 1, kSpeedExponent x speed) - 1.
const float kSpeedExponent = 7.0f;

bool IsInSquare(const CVector3& point)
{
    return point.GetX() >= -1.0f && point.GetX() <= 1.0f && point.GetY() >= -1.0f && point.GetY() <= 1.0f;
}

} // namespace

CShapeGenerator::CShapeGenerator()
    : mPosition(0.0f, 0.0f),
      mNewTarget(true),
      mPhase(0.0f),
      mSegmentPhase(0.0f),
      mOffset(0.0f),
      mSpeed(0.5f),
      mRandom()
{
    SetRandomStart(false);
}

void CShapeGenerator::SetSpeed(float speed)
{
    mSpeed = speed;
}

void CShapeGenerator::SetOffset(float offset)
{
    mOffset = offset;
}

void CShapeGenerator::SetRandomStart(bool random)
{
    mOffset = random ? static_cast<float>(DrawRandom()) * kTwoPi / static_cast<float>(kRandomMax) : 0.0f;
    mPhase = 0.0f;
}

void CShapeGenerator::Advance(float dt)
{
    const double power = std::pow(static_cast<double>(dt + 1.0f), static_cast<double>(kSpeedExponent * mSpeed));
    const float step = static_cast<float>(power) - 1.0f;
    if (!std::isfinite(step))
    {
        return;
    }
    mPhase += step;
    mSegmentPhase += step;
    // The remainder is what repeated subtraction gives, without looping over
    // a phase that a large step has carried many turns on.
    if (mPhase >= kTwoPi)
    {
        mPhase = std::fmod(mPhase, kTwoPi);
    }
    if (mSegmentPhase >= kPi)
    {
        mSegmentPhase = static_cast<float>(std::fmod(static_cast<double>(mSegmentPhase), kPi));
        // Rounding to a float may land exactly on pi's float.
        if (mSegmentPhase >= kPi)
        {
            mSegmentPhase = static_cast<float>(mSegmentPhase - kPi);
        }
        mNewTarget = true;
    }
}

void CShapeGenerator::Rewind(float amount)
{
    mPhase -= amount;
    mSegmentPhase -= amount;
}

double CShapeGenerator::GetAngle() const
{
    double angle = static_cast<double>(mOffset) * kTwoPi + mPhase;
    if (angle >= kTwoPi)
    {
        angle = std::fmod(angle, static_cast<double>(kTwoPi));
    }
    return angle;
}

float CShapeGenerator::GetSegmentPhase() const
{
    return mSegmentPhase;
}

int CShapeGenerator::DrawRandom()
{
    return std::uniform_int_distribution<int>(0, kRandomMax)(mRandom);
}

void CShapeGenerator::UpdateTarget()
{
    if (!mNewTarget)
    {
        return;
    }
    mNewTarget = false;
    mFrom = mTo;
    // The walk stays inside the square, and from any point of it at least a
    // quarter of the directions keep a unit step inside, so this ends.
    do
    {
        const int r1 = DrawRandom();
        const int r2 = DrawRandom();
        CVector3 direction(static_cast<float>(r1) * 2.0f / kRandomMax - 1.0f,
            static_cast<float>(r2) * 2.0f / kRandomMax - 1.0f, 0.0f);
        direction.Normalise();
        mTo = mFrom + direction;
    } while (!IsInSquare(mTo));
}

CCoordinate CShapeGenerator::UpdatePosition(const CShape& shape)
{
    const float a = static_cast<float>(GetAngle());
    float x = 0.0f;
    float y = 0.0f;
    switch (shape.GetAlgorithm())
    {
    case TShapeAlgorithm::Circle:
        x = static_cast<float>(std::sin(static_cast<double>(a)));
        y = static_cast<float>(std::cos(static_cast<double>(a)));
        break;
    case TShapeAlgorithm::Eight:
        x = static_cast<float>(std::sin(2.0 * a));
        y = static_cast<float>(std::cos(static_cast<double>(a)));
        break;
    case TShapeAlgorithm::Square:
        if (a < kHalfPi)
        {
            x = 2.0f * a / kHalfPi - 1.0f;
            y = 1.0f;
        }
        else if (a < kSquarePi)
        {
            x = 1.0f;
            y = 1.0f - 2.0f * (a - kHalfPi) / kHalfPi;
        }
        else if (a < kThreeHalfPi)
        {
            x = 1.0f - 2.0f * (a - kSquarePi) / kHalfPi;
            y = -1.0f;
        }
        else
        {
            x = -1.0f;
            y = 2.0f * (a - kThreeHalfPi) / kHalfPi - 1.0f;
        }
        break;
    case TShapeAlgorithm::Random:
    {
        UpdateTarget();
        float t = static_cast<float>(mSegmentPhase / kPi);
        // Into 0 .. 1 as repeated adding or taking 1 would bring it, in one step.
        if (!std::isfinite(t))
        {
            t = 0.0f;
        }
        else if (t < 0.0f)
        {
            t -= std::floor(t);
        }
        else if (t > 1.0f)
        {
            t -= std::ceil(t) - 1.0f;
        }
        const CVector3 point = mFrom + (mTo - mFrom) * t;
        x = point.GetX();
        y = point.GetY();
        break;
    }
    default:
        break;
    }
    mPosition = CCoordinate(shape.GetSizeX() * x, shape.GetSizeY() * y);
    return mPosition;
}
