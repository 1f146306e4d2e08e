#pragma once

// Plays a word-list scene by clicks: each item in turn, the scene's own script taking it away and
// striking its word; then a few frames for the scene to notice the last word has gone.

#include "tests/game/hog/HogListSolver.h"

#include <vector>

namespace hx::game::test
{
inline void SolveWordList(PuzzleInput& input, const std::vector<HogPoint>& items)
{
    for (const HogPoint& item : items)
    {
        input.Click(item.x, item.y);
        input.Wait(100);
    }
    input.Wait(200);
}
} // namespace hx::game::test
