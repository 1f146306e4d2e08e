#pragma once

// Plays an item-panel scene by clicks: each item's picture in turn, waiting out each removal, as
// a player must (a press during a removal finds nothing).

#include "tests/game/hog/HogListSolver.h"

#include <vector>

namespace hx::game::test
{
// True when every click was taken.
inline bool SolveItemPanel(PuzzleInput& input, const std::vector<HogPoint>& items)
{
    bool allTaken = true;
    for (const HogPoint& item : items)
    {
        allTaken = input.Click(item.x, item.y) && allTaken;
        input.Wait(1100);
    }
    input.Wait(100);
    return allTaken;
}
} // namespace hx::game::test
