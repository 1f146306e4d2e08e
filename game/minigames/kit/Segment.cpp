/*
 * Measures the line between two points and the tilt of an image laid along it.
 */
#include "game/minigames/kit/Segment.h"

#include <algorithm>
#include <cmath>

namespace hx::game::kit
{
float Distance(FloatPoint a, FloatPoint b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

Segment MakeSegment(FloatPoint end1, FloatPoint end2)
{
    Segment segment;
    segment.end1 = end1;
    segment.end2 = end2;
    segment.middle = {(end1.x + end2.x) / 2.0f, (end1.y + end2.y) / 2.0f};
    segment.length = Distance(end1, end2);
    if (segment.length > 0.0f)
    {
        // Rounding can put the ratio a hair outside asin's domain.
        const float ratio = std::clamp((end2.y - end1.y) / segment.length, -1.0f, 1.0f);
        // From (0, 0) to (3, 4) the length is 5, the ratio 0.8 and the angle about 0.927.
        segment.angle = std::asin(ratio);
        if (end2.x < end1.x)
        {
            // With end 2 at (-3, 4) the angle becomes -0.927. Swapping the ends of a slanted line
            // leaves its angle unchanged.
            segment.angle = -segment.angle;
        }
    }
    return segment;
}
} // namespace hx::game::kit
