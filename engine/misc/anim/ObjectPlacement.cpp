/*
 * Turns a placement's corner offsets into world corners, rotating first and then translating, and
 * answers hit tests and quad-coordinate queries from them.
 */
#include "engine/misc/anim/ObjectPlacement.h"

#include "engine/misc/Geometry.h"

#include <cmath>

namespace hx::misc::anim
{
FloatPoint Rotate(FloatPoint v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

void ObjectPlacement::GetCorners(FloatPoint out[4]) const
{
    for (int i = 0; i < 4; ++i)
    {
        const FloatPoint r = Rotate(corners[i], angle);
        out[i] = {position.x + r.x, position.y + r.y};
    }
}

// Compares the point's side of three edges with its side of the bottom edge, so either winding,
// and thus a mirrored quad, works. The 0.001 margin also makes a quad collapsed to a point contain
// nothing.
bool ObjectPlacement::Contains(FloatPoint p) const
{
    FloatPoint c[4];
    GetCorners(c);
    const auto cross = [&](FloatPoint r, FloatPoint q)
    { return (p.x - r.x) * (q.y - r.y) - (p.y - r.y) * (q.x - r.x); };
    const float reference = cross(c[2], c[3]);
    const FloatPoint edges[3][2] = {{c[3], c[0]}, {c[0], c[1]}, {c[1], c[2]}};
    for (const auto& edge : edges)
    {
        if (cross(edge[0], edge[1]) * reference < 0.001f)
            return false;
    }
    return true;
}

FloatPoint ObjectPlacement::QuadCoordsOf(FloatPoint world) const
{
    // Undoes GetCorners in reverse: translation first, then the rotation.
    const FloatPoint local = Rotate({world.x - position.x, world.y - position.y}, -angle);
    FloatPoint out;
    hx::QuadCoordsOf(out, corners, local);
    return out;
}

FloatPoint ObjectPlacement::QuadPointAt(float u, float v) const
{
    FloatPoint world[4];
    GetCorners(world);
    FloatPoint out;
    hx::QuadPointAt(out, world, u, v);
    return out;
}
} // namespace hx::misc::anim
