/*
 * Keeps a chain of Bezier segments with a length table for each, and converts between a fraction
 * of the whole length and a world point. Points and samples are stored in quad coordinates, while
 * the lengths are world lengths from the last Measure. Every change of the segment list ends in
 * SumLengths, so that m_TotalLength matches the sum PointAt walks through. In a closed curve of
 * two or more points the last segment leads from the last point back to point 0.
 */
#include "engine/misc/anim/PathCurve.h"

#include "engine/graphics/Renderer.h"
#include "engine/misc/Geometry.h"

#include <algorithm>
#include <cmath>

namespace hx::misc::anim
{
namespace
{
float Distance(FloatPoint a, FloatPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool InUnitRange(float v)
{
    return v >= 0.0f && v <= 1.0f; // false for NaN
}
} // namespace

PathCurve::PathCurve()
{
    m_Placement.corners[0] = {0, 0};
    m_Placement.corners[1] = {1, 0};
    m_Placement.corners[2] = {1, 1};
    m_Placement.corners[3] = {0, 1};
}

void PathCurve::Controls(const PathSegment& s, FloatPoint out[4]) const
{
    out[0] = World(m_Points[s.a].a);
    out[1] = World(m_Points[s.a].p1);
    out[2] = World(m_Points[s.b].p2);
    out[3] = World(m_Points[s.b].a);
}

FloatPoint PathCurve::SampleWorld(const PathSegment& s, int k) const
{
    if (k <= 0)
        return World(m_Points[s.a].a);
    if (k >= 16)
        return World(m_Points[s.b].a);
    return World(s.samples[k - 1]);
}

void PathCurve::Measure(PathSegment& s) const
{
    FloatPoint c[4];
    Controls(s, c);
    float length = 0.0f;
    FloatPoint previous = c[0];
    s.lengths[0] = 0.0f;
    for (int k = 1; k <= 15; ++k)
    {
        FloatPoint w;
        BezierPoint(w, c[0], c[3], c[1], c[2], float(k) / 16.0f);
        length += Distance(previous, w);
        s.lengths[k] = length;
        s.samples[k - 1] = m_Placement.QuadCoordsOf(w);
        // Reading the sample back through the quad coordinates makes the next piece start at the
        // very point SampleWorld returns.
        previous = World(s.samples[k - 1]);
    }
    s.lengths[16] = length + Distance(World(s.samples[14]), c[3]);
}

void PathCurve::AppendSegment(std::size_t a, std::size_t b)
{
    PathSegment s;
    s.a = a;
    s.b = b;
    Measure(s);
    m_Segments.push_back(s);
}

void PathCurve::SumLengths()
{
    m_TotalLength = 0.0f;
    for (const PathSegment& s : m_Segments)
        m_TotalLength += s.lengths[16];
}

void PathCurve::AddPoint(const PathPoint& point)
{
    // Only the anchor is tested; the handles may lie outside the unit square.
    if (!InUnitRange(point.a.x) || !InUnitRange(point.a.y))
        return;
    m_Points.push_back(point);
    const std::size_t n = m_Points.size();
    if (n < 2)
        return;
    // The closing segment has to stay last, so it is dropped and added again behind the new one:
    // when point 2 joins points 0 and 1, the list 0-1, 1-0 becomes 0-1, 1-2, 2-0.
    if (m_Closed && !m_Segments.empty())
        m_Segments.pop_back();
    AppendSegment(n - 2, n - 1);
    if (m_Closed)
        AppendSegment(n - 1, 0);
    SumLengths();
}

void PathCurve::SetClosed(bool closed)
{
    if (m_Closed && !closed)
    {
        // A curve of fewer than two points has no closing segment to remove.
        if (!m_Segments.empty() && m_Points.size() >= 2)
        {
            m_Segments.pop_back();
            Refit();
        }
    }
    else if (!m_Closed && closed && m_Points.size() >= 2)
    {
        AppendSegment(m_Points.size() - 1, 0);
        Refit();
    }
    m_Closed = closed;
}

// Taken from 17 points per segment, so a bulge between two samples can reach slightly past the
// result.
FloatRect PathCurve::GetBounds() const
{
    if (m_Points.empty())
        return {};
    FloatPoint first = World(m_Points[0].a);
    float minX = first.x, maxX = first.x, minY = first.y, maxY = first.y;
    const auto take = [&](FloatPoint p)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    };
    for (const PathSegment& s : m_Segments)
        for (int k = 0; k <= 16; ++k)
            take(SampleWorld(s, k));
    return {minX, minY, maxX - minX, maxY - minY};
}

// Makes the placement the upright bounding box of the curve while the curve stays where it is. The
// points must be converted while World still uses the old placement, and the segments measured
// after the new one is set, because their samples are stored in its coordinates. With bounds
// starting at x = 10 and 40 wide, world x = 30 becomes 0.5.
void PathCurve::Refit()
{
    const FloatRect bounds = GetBounds();
    // A flat curve would divide by nearly zero, so its placement stays and only the total follows
    // the changed segment list.
    if (bounds.width < 0.001f || bounds.height < 0.001f)
    {
        SumLengths();
        return;
    }
    const auto toBounds = [&](FloatPoint quad)
    {
        const FloatPoint w = World(quad);
        return FloatPoint{(w.x - bounds.x) / bounds.width, (w.y - bounds.y) / bounds.height};
    };
    for (PathPoint& p : m_Points)
        p = {toBounds(p.p1), toBounds(p.p2), toBounds(p.a)};
    const float hw = bounds.width / 2;
    const float hh = bounds.height / 2;
    m_Placement.position = {bounds.x + hw, bounds.y + hh};
    m_Placement.corners[0] = {-hw, -hh};
    m_Placement.corners[1] = {hw, -hh};
    m_Placement.corners[2] = {hw, hh};
    m_Placement.corners[3] = {-hw, hh};
    m_Placement.angle = 0.0f;
    for (PathSegment& s : m_Segments)
        Measure(s);
    SumLengths();
}

FloatPoint PathCurve::PointAt(float t) const
{
    if (m_Segments.empty())
        return {-1.0f, -1.0f};
    if (!(m_TotalLength > 0.0f))
        return World(m_Points[0].a);
    t = std::clamp(std::isnan(t) ? 0.0f : t, 0.0f, 1.0f);
    const float s = t * m_TotalLength;
    float before = 0.0f;
    for (const PathSegment& seg : m_Segments)
    {
        if (before + seg.lengths[16] >= s)
        {
            const float local = s - before;
            // Finds the sampled piece that holds this length, then goes linearly within it. With
            // 16 pieces of 10 each, local = 45 gives k = 4, within = 0.5 and u = 4.5 / 16 =
            // 0.28125. The limit of 15 keeps k + 1 inside the table.
            int k = 0;
            while (k < 15 && !(local <= seg.lengths[k + 1] + 0.001f))
                ++k;
            const float piece = seg.lengths[k + 1] - seg.lengths[k];
            const float within = piece > 0.0f ? (local - seg.lengths[k]) / piece : 0.0f;
            const float u = std::clamp((within + float(k)) * 0.0625f, 0.0f, 1.0f);
            FloatPoint c[4];
            Controls(seg, c);
            FloatPoint out;
            BezierPoint(out, c[0], c[3], c[1], c[2], u);
            return out;
        }
        before += seg.lengths[16];
    }
    return {-1.0f, -1.0f};
}

float PathCurve::NearestParameter(FloatPoint point, FloatPoint& offset) const
{
    offset = {};
    if (m_Segments.empty())
        return 0.0f;
    const FloatPoint first = World(m_Points[m_Segments[0].a].a);
    float best = Distance(first, point);
    offset = {first.x - point.x, first.y - point.y};
    float result = 0.0f;
    float before = 0.0f;
    for (const PathSegment& seg : m_Segments)
    {
        for (int k = 0; k < 16; ++k)
        {
            const FloatPoint from = SampleWorld(seg, k);
            FloatPoint q;
            ClosestPointOnSegment(q, from, SampleWorld(seg, k + 1), point);
            const float distance = Distance(q, point);
            // The strict comparison keeps the earliest of equal distances, so a point on the joint
            // of a closed curve gives 0 and not 1.
            if (distance < best)
            {
                best = distance;
                offset = {q.x - point.x, q.y - point.y};
                // Five units into a piece with lengths[k] = 30, after segments of 100 together and
                // with a total of 400, give 135 / 400 = 0.3375.
                result = m_TotalLength > 0.0f ? (Distance(q, from) + seg.lengths[k] + before) / m_TotalLength
                                              : 0.0f;
            }
        }
        before += seg.lengths[16];
    }
    return result;
}

void PathCurve::DrawDebug(CRenderer& renderer, const Color16& color) const
{
    for (const PathSegment& seg : m_Segments)
        for (int k = 0; k < 16; ++k)
            renderer.DrawLine(SampleWorld(seg, k), SampleWorld(seg, k + 1), &color);
    for (const PathPoint& p : m_Points)
    {
        const FloatPoint a = World(p.a);
        renderer.DrawRect(FloatRect{a.x - 2.0f, a.y - 2.0f, 4.0f, 4.0f}, &color);
    }
}
} // namespace hx::misc::anim
