#pragma once

// Timing and motion shared by the puzzles. Time is the engine clock's frame time, never the wall
// clock, so a test that steps the clock steps every puzzle.

#include "engine/misc/FloatPoint.h"

#include <cstdint>

namespace hx::game::kit
{
// Milliseconds of the last frame of the engine clock (0 while it is paused).
std::int32_t FrameTimeMs();

// from + (to - from) * t, t not clamped.
float Lerp(float from, float to, float t);
FloatPoint Lerp(FloatPoint from, FloatPoint to, float t);
// One step of a move that covers a fixed share of the remaining distance (a tenth for 10).
float StepToward(float value, float target, float divisor);
} // namespace hx::game::kit
