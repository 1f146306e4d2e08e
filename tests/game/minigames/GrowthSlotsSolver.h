#pragma once

// The growth-stage slots as their rooms lay them out (four 100 x 100 areas in a row) and the
// shortest solution from the start pattern: slot 0 twice, slot 2 three times, slot 3 three times.

#include "tests/game/minigames/PuzzleInput.h"

namespace hx::game::test::growth
{
constexpr float kY = 400;
constexpr float kSize = 100;

constexpr float SlotX(int slot)
{
    return 340 + 200 * float(slot);
}

// Ends with the press that solves it (no frame after it).
inline void PlayGrowthSlots(PuzzleInput& input)
{
    const int presses[] = {0, 0, 2, 2, 2, 3, 3, 3};
    for (int i = 0; i < 8; ++i)
    {
        input.Click(SlotX(presses[i]), kY);
        if (i < 7)
            input.Step();
    }
}
} // namespace hx::game::test::growth
