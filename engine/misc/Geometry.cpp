/*
 * Plane geometry built around one line-crossing routine. The segment test narrows its result to
 * the inside of both segments, and the two quadrilateral mappings use it on grid lines and on
 * diagonals. Where lines are parallel or an extent is zero, the callers choose a fallback instead
 * of dividing by zero.
 */
#include "engine/misc/Geometry.h"

#include <cmath>

namespace hx
{
namespace
{
constexpr float kEpsilon = 0.001f;

float SquaredDistance(FloatPoint a, FloatPoint b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// A degenerate quadrilateral would divide by zero; its coordinate reads as 0 instead of NaN.
float SafeRatio(float num, float den)
{
    return den == 0.0f ? 0.0f : num / den;
}
} // namespace

float ClampFloat(float v, float a, float b)
{
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    return v < lo ? lo : (v > hi ? hi : v);
}

void BezierPoint(FloatPoint& out, FloatPoint start, FloatPoint end, FloatPoint c1, FloatPoint c2, float t)
{
    const float s = 1.0f - t;
    const float w0 = s * s * s;
    const float w1 = 3.0f * s * s * t;
    const float w2 = 3.0f * s * t * t;
    const float w3 = t * t * t;
    out.x = start.x * w0 + c1.x * w1 + c2.x * w2 + end.x * w3;
    out.y = start.y * w0 + c1.y * w1 + c2.y * w2 + end.y * w3;
}

bool LineIntersection(FloatPoint a, FloatPoint b, FloatPoint c, FloatPoint d, FloatPoint& out)
{
    // Cross product of the two directions, zero when they are parallel. For (0,0)-(2,0) and
    // (1,-1)-(1,1) it is 4, t is 2 / 4 = 0.5 and the crossing is (1,0).
    const float det = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
    if (std::fabs(det) < kEpsilon)
    {
        return false;
    }
    const float t = ((a.y - c.y) * (d.x - c.x) - (a.x - c.x) * (d.y - c.y)) / det;
    out.x = a.x + t * (b.x - a.x);
    out.y = a.y + t * (b.y - a.y);
    return true;
}

bool IntersectSegments(FloatPoint p1, FloatPoint p2, FloatPoint p3, FloatPoint p4, FloatPoint& out)
{
    if (!LineIntersection(p1, p2, p3, p4, out))
    {
        return false;
    }
    // The crossing is already on both lines, so it lies between two ends exactly when it is nearer
    // to each than they are to each other. Squared lengths keep that order without a root.
    const float len12 = SquaredDistance(p2, p1);
    const float len34 = SquaredDistance(p4, p3);
    return len12 > SquaredDistance(out, p1) && len12 > SquaredDistance(out, p2) &&
           len34 > SquaredDistance(out, p3) && len34 > SquaredDistance(out, p4);
}

void ClosestPointOnSegment(FloatPoint& out, FloatPoint a, FloatPoint b, FloatPoint p)
{
    FloatPoint foot;
    if (std::fabs(b.x - a.x) < kEpsilon)
    {
        foot = {a.x, p.y};
    }
    else if (std::fabs(b.y - a.y) < kEpsilon)
    {
        foot = {p.x, a.y};
    }
    else
    {
        // The branches above keep k finite and nonzero, which 1 / k below relies on. The foot is
        // where ab meets the line through p with slope -1 / k: for (0,0)-(2,2) and p (2,0), k is
        // 1, c0 is 0 and x is 2 / 2 = 1.
        const float k = (b.y - a.y) / (b.x - a.x);
        const float c0 = a.y - a.x * k;
        const float x = (p.x / k + p.y - c0) / (1.0f / k + k);
        foot = {x, c0 + x * k};
    }
    const float length = std::sqrt(SquaredDistance(a, b));
    const float toA = std::sqrt(SquaredDistance(foot, a));
    const float toB = std::sqrt(SquaredDistance(foot, b));
    if (length > toA && length > toB)
    {
        out = foot;
    }
    else
    {
        out = toA < toB ? a : b;
    }
}

void QuadPointAt(FloatPoint& out, const FloatPoint q[4], float u, float v)
{
    // a and b sit at u on two opposite sides, c and d at v on the other two; the point is where ab
    // crosses cd. If those are parallel, a stands in.
    const FloatPoint a{q[0].x + (q[1].x - q[0].x) * u, q[0].y + (q[1].y - q[0].y) * u};
    const FloatPoint b{q[3].x + (q[2].x - q[3].x) * u, q[3].y + (q[2].y - q[3].y) * u};
    const FloatPoint c{q[0].x + (q[3].x - q[0].x) * v, q[0].y + (q[3].y - q[0].y) * v};
    const FloatPoint d{q[1].x + (q[2].x - q[1].x) * v, q[1].y + (q[2].y - q[1].y) * v};
    if (!LineIntersection(a, b, c, d, out))
    {
        out = a;
    }
}

void QuadCoordsOf(FloatPoint& out, const FloatPoint q[4], FloatPoint point)
{
    FloatPoint c{0.0f, 0.0f};
    if (!LineIntersection(q[0], q[2], q[1], q[3], c))
    {
        c = {0.0f, 0.0f};
    }
    // Offsets are measured from the diagonals' crossing as well as from the corner. In a square
    // from (0,0) to (10,10) that crossing is (5,5), so the point (8,9) gives (0.3, 0.4).
    const float u = SafeRatio(point.x - c.x - q[0].x, q[1].x - q[0].x);
    const float v = SafeRatio(point.y - c.y - q[1].y, q[2].y - q[1].y);
    out.x = ClampFloat(u, 0.0f, 1.0f);
    out.y = ClampFloat(v, 0.0f, 1.0f);
}
} // namespace hx
