#pragma once

// The two buckets as their rooms lay them out (left and right of the pot, the reset button top
// right) and the solver: left, left, right, right, left, each pour waited out.

#include "tests/game/minigames/PuzzleInput.h"

namespace hx::game::test::buckets
{
constexpr float kLeftX = 300.0f;
constexpr float kRightX = 980.0f;
constexpr float kBucketY = 500.0f;
constexpr float kResetX = 1100.0f;
constexpr float kResetY = 120.0f;
constexpr int kClipMs = 1000;

inline void Pour(PuzzleInput& input, bool left)
{
    input.Click(left ? kLeftX : kRightX, kBucketY);
    input.Wait(kClipMs + 100);
}

inline bool PlayPaintBuckets(PuzzleInput& input)
{
    for (bool left : {true, true, false, false, true})
        Pour(input, left);
    input.Wait(100);
    return true;
}
} // namespace hx::game::test::buckets
