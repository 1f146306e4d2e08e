#pragma once

namespace hx
{
// A point or vector of the plane, in whatever unit its user works in.
struct FloatPoint
{
    float x = 0.0f;
    float y = 0.0f;
};
} // namespace hx
