#include "qe/AreaObject.h"

#include "engine/misc/Geometry.h"
#include "qe/SceneDataFormat.h"

#include <algorithm>

namespace qe
{
namespace
{
// Far enough past any scene to reach every edge from the tested point.
constexpr float kTestLineReach = 10000.0f;
} // namespace

void CAreaObject::LoadFromRecord(const ObjectRecord* record)
{
    SetRecord(record);
    m_Points = record ? &record->GetPayload<AreaPayload>() : nullptr;
}

std::unique_ptr<CSceneObject> CAreaObject::Clone() const
{
    return std::unique_ptr<CSceneObject>(new CAreaObject(*this));
}

std::uint32_t CAreaObject::PointCount() const
{
    return m_Points ? m_Points->pointCount : 0;
}

CAreaObject::Bounds CAreaObject::GetBounds() const
{
    Bounds b;
    const std::uint32_t n = PointCount();
    if (n == 0)
        return b;
    const StoredPoint* p = m_Points->Points();
    b = {p[0].x, p[0].y, p[0].x, p[0].y};
    for (std::uint32_t i = 1; i < n; ++i)
    {
        b.left = std::min(b.left, p[i].x);
        b.top = std::min(b.top, p[i].y);
        b.right = std::max(b.right, p[i].x);
        b.bottom = std::max(b.bottom, p[i].y);
    }
    return b;
}

hx::FloatPoint CAreaObject::GetPosition() const
{
    const std::uint32_t n = PointCount();
    if (n == 0)
        return {0.0f, 0.0f};
    const StoredPoint* p = m_Points->Points();
    float sx = 0.0f;
    float sy = 0.0f;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        sx += p[i].x;
        sy += p[i].y;
    }
    return {sx / float(n), sy / float(n)};
}

hx::FloatPoint CAreaObject::GetSize() const
{
    const Bounds b = GetBounds();
    return {b.right - b.left, b.bottom - b.top};
}

bool CAreaObject::HitTest(std::int32_t x, std::int32_t y)
{
    const std::uint32_t n = PointCount();
    if (n < 3)
        return false;
    const StoredPoint* p = m_Points->Points();
    const float px = float(x);
    const float py = float(y);
    const hx::FloatPoint lineStart{px - kTestLineReach, py};
    const hx::FloatPoint lineEnd{px + kTestLineReach, py};
    int left = 0;
    int right = 0;
    // The side a vertex on the line is reached from is that of the last vertex off the line: a flat
    // edge lying on the line would otherwise hide the side the outline came from, and a crossing
    // through it would be lost.
    float previousY = py;
    for (std::uint32_t i = n; i-- > 0 && previousY == py;)
        previousY = p[i].y;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const hx::FloatPoint a{p[i].x, p[i].y};
        const hx::FloatPoint b{p[(i + 1) % n].x, p[(i + 1) % n].y};
        const float beforeY = previousY;
        if (a.y != py)
            previousY = a.y;
        if (a.y == py && b.y == py)
            continue;
        hx::FloatPoint crossing{0.0f, 0.0f};
        if (!hx::LineIntersection(lineStart, lineEnd, a, b, crossing))
            continue; // parallel to the test line
        const bool inside = hx::IntersectSegments(lineStart, lineEnd, a, b, crossing);
        bool counts = false;
        if (a.y == py)
        {
            // A vertex on the line counts once when its neighbours lie on opposite sides.
            counts = (beforeY - py) * (b.y - py) < 0.0f;
            crossing = a;
        }
        else
            counts = inside;
        if (!counts)
            continue;
        if (crossing.x == px)
            return true;
        if (crossing.x < px)
            ++left;
        else
            ++right;
    }
    return (left % 2 == 1) && (right % 2 == 1);
}
} // namespace qe
