/*
 * Maps key points, corner offsets and angles of a clip into the placement of its instance.
 * FromInstance gathers scale, anchor, rotation and position once, and Point and Quad apply them to
 * each key.
 */
#include "engine/misc/anim/ClipTransform.h"

#include "engine/misc/anim/ObjectPlacement.h"

#include <cmath>

namespace hx::misc::anim
{
ClipTransform ClipTransform::FromInstance(float width, float height, std::uint32_t flip, FloatPoint position,
                                          float rotation, float rectX, float rectY, float rectW, float rectH)
{
    ClipTransform t;
    t.identity = false;
    // A width of 200 over a rectangle of 100 scales by 2; a flip then negates it.
    t.scaleX = std::fabs(rectW) > 0.0f ? width / rectW : 1.0f;
    t.scaleY = std::fabs(rectH) > 0.0f ? height / rectH : 1.0f;
    if (flip & 1)
        t.scaleX = -t.scaleX;
    if (flip & 2)
        t.scaleY = -t.scaleY;
    t.translationX = position.x;
    t.translationY = position.y;
    t.anchorX = rectX - rectW * 0.5f;
    t.anchorY = rectY - rectH * 0.5f;
    t.angle = rotation;
    return t;
}

FloatPoint ClipTransform::Point(FloatPoint p) const
{
    if (identity)
        return p;
    // The anchor is added before scaling and turning, so the point at minus the anchor lands
    // exactly on the instance position.
    const FloatPoint r = Rotate({scaleX * (p.x + anchorX), scaleY * (p.y + anchorY)}, angle);
    return {translationX + r.x, translationY + r.y};
}

void ClipTransform::Quad(const float in[8], float a, float out[8]) const
{
    for (int i = 0; i < 4; ++i)
    {
        if (identity)
        {
            out[2 * i] = in[2 * i];
            out[2 * i + 1] = in[2 * i + 1];
            continue;
        }
        FloatPoint v = Rotate({in[2 * i], in[2 * i + 1]}, a);
        // Scaling acts along the clip's axes, so corners are turned by the object's angle first
        // and turned back after. The angle itself is set separately.
        v = Rotate({v.x * scaleX, v.y * scaleY}, -a);
        out[2 * i] = v.x;
        out[2 * i + 1] = v.y;
    }
}
} // namespace hx::misc::anim
