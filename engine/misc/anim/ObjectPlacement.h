#pragma once

#include "engine/misc/FloatPoint.h"

namespace hx::misc::anim
{
// Where an object stands: a position, four corner offsets in the object's unrotated frame (top-left,
// top-right, bottom-right, bottom-left) and an angle in radians.
struct ObjectPlacement
{
    FloatPoint position;
    FloatPoint corners[4];
    float angle = 0.0f;

    // Corner i in world space: position + R(angle) x offset i.
    void GetCorners(FloatPoint out[4]) const;
    // Inside the four world corners; a point on an edge is outside.
    bool Contains(FloatPoint point) const;
    // The path model's quad coordinates (each clamped to 0..1) of a world point.
    FloatPoint QuadCoordsOf(FloatPoint world) const;
    // The world point at quad coordinates (u, v).
    FloatPoint QuadPointAt(float u, float v) const;
};

FloatPoint Rotate(FloatPoint v, float angle);
} // namespace hx::misc::anim
