#pragma once

#include "engine/misc/FloatPoint.h"

#include <cstdint>

namespace hx::misc::anim
{
// How the keys of an absolute clip reach the world: the instance's scale (with its flips), anchor,
// rotation and position. Every evaluation of a clip object gets one; Identity leaves keys as they are.
struct ClipTransform
{
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float translationX = 0.0f;
    float translationY = 0.0f;
    float anchorX = 0.0f;
    float anchorY = 0.0f;
    float angle = 0.0f;
    bool identity = true;

    static ClipTransform Identity() { return {}; }
    // A rectangle side of 0 scales by 1 on that axis.
    static ClipTransform FromInstance(float width, float height, std::uint32_t flip, FloatPoint position,
                                      float rotation, float rectX, float rectY, float rectW, float rectH);

    FloatPoint Point(FloatPoint p) const;
    // Corner offsets of an object at angle a: R(-a) S R(a) applied to each.
    void Quad(const float in[8], float a, float out[8]) const;
    float Angle(float a) const { return identity ? a : angle + a; }
};
} // namespace hx::misc::anim
