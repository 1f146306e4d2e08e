/*
 * Supplies the frame time and the interpolation helpers that move things between two values or
 * points.
 */
#include "game/minigames/kit/Motion.h"

#include "engine/core/TimeSystem.h"

namespace hx::game::kit
{
std::int32_t FrameTimeMs()
{
    return CTimeSystem::Instance().GetFrameDelta();
}

float Lerp(float from, float to, float t)
{
    // Does not clamp t, so a value above 1 goes past the target.
    return from + (to - from) * t;
}

FloatPoint Lerp(FloatPoint from, FloatPoint to, float t)
{
    return {Lerp(from.x, to.x, t), Lerp(from.y, to.y, t)};
}

// Covers a fraction of the remaining gap per call: from 10 to 20 with divisor 4 it gives 12.5,
// then 14.375.
float StepToward(float value, float target, float divisor)
{
    if (target > value)
    {
        return value + (target - value) / divisor;
    }
    if (target < value)
    {
        return value - (value - target) / divisor;
    }
    return value;
}
} // namespace hx::game::kit
