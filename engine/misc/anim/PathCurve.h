#pragma once

#include "engine/misc/Color16.h"
#include "engine/misc/FloatPoint.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/anim/ClipFormat.h"
#include "engine/misc/anim/ObjectPlacement.h"

#include <cstddef>
#include <vector>

namespace hx
{
class CRenderer;
}

namespace hx::misc::anim
{
// One cubic segment of a path, from point a to point b of the list, measured at 16 steps.
struct PathSegment
{
    std::size_t a = 0;
    std::size_t b = 0;
    FloatPoint samples[15]; // quad coordinates at Bezier parameters k/16, k = 1..15
    float lengths[17] = {}; // lengths[k]: the polyline up to sample k; lengths[16] the whole segment
};

// A curve of cubic Bezier segments through points given in quad coordinates of its placement:
// the curve moves, turns and stretches with the placement without being measured again, so
// fractions along it stay those of the measured lengths. A curve whose length is 0 answers with its
// first anchor and the parameter 0.
class PathCurve
{
public:
    PathCurve();

    // Ignored when the anchor lies outside the unit square (or is not a number).
    void AddPoint(const PathPoint& point);
    void SetClosed(bool closed);
    bool IsClosed() const { return m_Closed; }
    // The world point at fraction t of the length; (-1, -1) without segments.
    FloatPoint PointAt(float t) const;
    // The fraction of the curve point nearest to point, and the offset from point to it.
    float NearestParameter(FloatPoint point, FloatPoint& offset) const;
    FloatRect GetBounds() const;
    const ObjectPlacement& GetPlacement() const { return m_Placement; }
    void SetPlacement(const ObjectPlacement& placement) { m_Placement = placement; }
    ObjectPlacement& Placement() { return m_Placement; }
    void DrawDebug(CRenderer& renderer, const Color16& color) const;

    const std::vector<PathPoint>& Points() const { return m_Points; }
    const std::vector<PathSegment>& Segments() const { return m_Segments; }
    float GetTotalLength() const { return m_TotalLength; }

private:
    FloatPoint World(FloatPoint quad) const { return m_Placement.QuadPointAt(quad.x, quad.y); }
    // The world control points of a segment: start anchor, first handle, second handle, end anchor.
    void Controls(const PathSegment& s, FloatPoint out[4]) const;
    FloatPoint SampleWorld(const PathSegment& s, int k) const;
    void Measure(PathSegment& s) const;
    void AppendSegment(std::size_t a, std::size_t b);
    void SumLengths();
    void Refit();

    std::vector<PathPoint> m_Points;
    std::vector<PathSegment> m_Segments;
    bool m_Closed = true;
    float m_TotalLength = 0.0f;
    ObjectPlacement m_Placement;
};
} // namespace hx::misc::anim
