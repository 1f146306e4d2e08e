#pragma once

// The lyre's nine details as their rooms lay them out (a heap in two rows along the bottom, the
// glows on the lyre above) and the solver: each detail in turn from the heap into its glow.

#include "tests/game/minigames/PuzzleInput.h"

namespace hx::game::test::lyre
{
constexpr float kDetailSize = 80.0f;

inline float HeapX(int k)
{
    return 160.0f + 120.0f * float(k % 5) + (k >= 5 ? 60.0f : 0.0f);
}
inline float HeapY(int k)
{
    return k < 5 ? 500.0f : 580.0f;
}
inline float GlowX(int k)
{
    return 880.0f + 90.0f * float(k % 3);
}
inline float GlowY(int k)
{
    return 200.0f + 100.0f * float(k / 3);
}

inline void Fit(PuzzleInput& input, int detail, int glow)
{
    input.Click(HeapX(detail), HeapY(detail));
    input.Step();
    input.Click(GlowX(glow), GlowY(glow));
    input.Step();
}

inline bool PlayLyre(PuzzleInput& input)
{
    for (int k = 0; k < 9; ++k)
        Fit(input, k, k);
    input.Wait(100);
    return true;
}
} // namespace hx::game::test::lyre
