/*
 * Tests a point against a quad by comparing its side of three edges with its side of the fourth,
 * so either winding works.
 */
#include "engine/gui/QuadHitTest.h"

#include "engine/gui/BaseWidget.h"

namespace hx::gui
{
namespace
{
// Compared with the product of two cross products, so it is not a distance.
constexpr float kInsideTolerance = 0.001f;

float Cross(FloatPoint a, FloatPoint b)
{
    return a.x * b.y - a.y * b.x;
}

float EdgeProduct(FloatPoint point, FloatPoint from, FloatPoint to)
{
    return Cross({point.x - from.x, point.y - from.y}, {to.x - from.x, to.y - from.y});
}
} // namespace

bool IsPointInQuad(const FloatPoint corners[4], FloatPoint point)
{
    // The side of the closing edge C2->C3 tells which sign "inside" has for this winding.
    const float reference = EdgeProduct(point, corners[2], corners[3]);
    const int edges[3][2] = {{3, 0}, {0, 1}, {1, 2}};
    for (const auto& edge : edges)
    {
        // In a square from (0, 0) to (10, 10), the centre gives 2500 for each edge; (15, 5) gives
        // -2500 at the right edge.
        if (EdgeProduct(point, corners[edge[0]], corners[edge[1]]) * reference < kInsideTolerance)
            return false;
    }
    return true;
}

bool IsPointInWidgetQuad(const CBaseWidget& widget, FloatPoint point)
{
    FloatPoint corners[4];
    widget.GetCorners(corners);
    return IsPointInQuad(corners, point);
}
} // namespace hx::gui
