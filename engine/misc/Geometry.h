#pragma once

#include "engine/misc/FloatPoint.h"

// Plane geometry shared by paths, hit tests and layout. All in float; "parallel" and
// "axis-aligned" mean within 0.001.

namespace hx
{
// v limited to the range between a and b, whichever of the two is larger.
float ClampFloat(float v, float a, float b);

// Cubic Bezier point at t. Note the order: the end point comes before the two control points.
void BezierPoint(FloatPoint& out, FloatPoint start, FloatPoint end, FloatPoint control1, FloatPoint control2,
                 float t);

// Crossing of the infinite lines ab and cd; false (out untouched) when they are parallel.
bool LineIntersection(FloatPoint a, FloatPoint b, FloatPoint c, FloatPoint d, FloatPoint& out);

// The crossing of lines p1p2 and p3p4 is written to out (unless parallel); true only when it lies
// strictly inside both segments, so segments that merely touch at an end do not count.
bool IntersectSegments(FloatPoint p1, FloatPoint p2, FloatPoint p3, FloatPoint p4, FloatPoint& out);

// Foot of the perpendicular from p onto ab when it lies within the segment, else the nearer end.
void ClosestPointOnSegment(FloatPoint& out, FloatPoint a, FloatPoint b, FloatPoint p);

// Bilinear point (u, v) of the quadrilateral p0 p1 p2 p3 (in order around it).
void QuadPointAt(FloatPoint& out, const FloatPoint quad[4], float u, float v);

// The path model's (u, v) of a point in a quadrilateral, each clamped to 0..1. This is not the
// inverse of QuadPointAt; paths were authored against exactly this mapping.
void QuadCoordsOf(FloatPoint& out, const FloatPoint quad[4], FloatPoint point);
} // namespace hx
