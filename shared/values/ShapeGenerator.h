// Turns a shape into a moving point: a phase advanced at the shape's speed, mapped onto its path.
#pragma once

#include <random>

#include "shared/values/Coordinate.h"
#include "shared/values/Vector3.h"

class CShape;

// The paths run once per turn of the phase (radians, wrapping at 2 pi): a
// circle from the top, clockwise; a figure eight; a square from its top-left
// corner, clockwise; a random walk of unit steps inside the square -1 .. 1, one
// step per half turn of the segment phase. The point is scaled by the shape's
// sizes and clamped to -1 .. 1. The shape's speed and offset are not read from
// the shape: its owner passes them to SetSpeed and SetOffset.
//
// Each generator draws from its own random source, never seeded: like the
// runtime's generator it gives the same walk on every run, and generators on
// different threads do not share its state.
class CShapeGenerator
{
public:
    // Speed 0.5, offset 0, phases 0, the walk at the origin with a target due.
    CShapeGenerator();

    // Stored as given.
    void SetSpeed(float speed);
    // In turns: added to the phase as offset x 2 pi.
    void SetOffset(float offset);
    // False: offset 0. True: a random offset r x 2 pi / 32767 with r in
    // 0 .. 32767. The phase returns to 0 in both cases.
    void SetRandomStart(bool random);

    // Moves both phases on by pow(dt + 1, 7 x speed) - 1 radians (about
    // 7 x speed x dt for small dt); the phase wraps below 2 pi, the segment phase
    // below pi, and each wrap of the segment phase makes a new random target due.
    // Negative phases are not wrapped. A step that is not a finite number (dt
    // below -1, overflow) leaves the phases as they are.
    void Advance(float dt);
    // Takes amount from both phases, without wrapping.
    void Rewind(float amount);

    // offset x 2 pi + phase, brought below 2 pi; a negative angle stays negative.
    double GetAngle() const;
    float GetSegmentPhase() const;

    // The point of the shape's path at the current angle; stored and returned.
    CCoordinate UpdatePosition(const CShape& shape);

private:
    // A uniform integer in 0 .. kRandomMax.
    int DrawRandom();
    // Draws the next random-walk target when one is due.
    void UpdateTarget();

    CCoordinate mPosition;
    CVector3 mFrom;
    CVector3 mTo;
    bool mNewTarget;
    float mPhase;
    float mSegmentPhase;
    float mOffset;
    float mSpeed;
    std::minstd_rand mRandom;
};
