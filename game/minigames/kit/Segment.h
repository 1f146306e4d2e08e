#pragma once

// A straight piece of line between two points, as the puzzles that stretch an image between two
// moving ends draw it: ends, middle, length and the turn of an image laid along it.

#include "engine/misc/FloatPoint.h"

namespace hx::game::kit
{
struct Segment
{
    FloatPoint end1;
    FloatPoint end2;
    FloatPoint middle;
    float length = 0.0f;
    // asin(dy / length) in radians, negated when end 2 lies left of end 1; 0 for ends that meet
    // (there is no direction to turn to, and asin would give NaN).
    float angle = 0.0f;
};

Segment MakeSegment(FloatPoint end1, FloatPoint end2);
float Distance(FloatPoint a, FloatPoint b);
} // namespace hx::game::kit
