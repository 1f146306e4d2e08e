#pragma once

// Plays a take-and-fly scene by clicks, as a player does: the pointer over each item and a click
// there, then the flights and clips waited out. The points are the scene's, so the same solver
// plays a test level and the sample game's room.

#include "tests/game/hog/HogListSolver.h"

#include <vector>

namespace hx::game::test
{
// Longer than the longest flight at 300 units a second plus the landing clip.
inline void SolveTakeFly(PuzzleInput& input, const std::vector<HogPoint>& items, int settleMs = 4500)
{
    for (const HogPoint& item : items)
    {
        input.Move(int(item.x), int(item.y));
        input.Step();
        input.Click(item.x, item.y);
        input.Wait(48);
    }
    input.Wait(settleMs);
}
} // namespace hx::game::test
