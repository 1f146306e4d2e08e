#pragma once

// Plays a collect-and-use scene by clicks: the introduction area first (when given), each item
// collected from the scene in turn, then each used in the same order. A use removes the item from
// the bar and the rest move down a cell, so the next one to use always sits in the first cell.

#include "tests/game/hog/HogListSolver.h"
#include "tests/game/minigames/PuzzleInput.h"

#include <vector>

namespace hx::game::test
{
struct CollectUseItem
{
    HogPoint start; // on its "area_start"
    HogPoint end;   // on its "area_end"
};

// The centre of the bar's first cell.
inline constexpr HogPoint kFirstCell{395.0f, 755.0f};

inline void SolveCollectUse(PuzzleInput& input, const std::vector<CollectUseItem>& items,
                            const HogPoint* intro = nullptr, int useWaitMs = 600, int introWaitMs = 4500)
{
    // Clicks during the introduction's clip are not taken.
    if (intro != nullptr)
    {
        input.Click(intro->x, intro->y);
        input.Wait(introWaitMs);
    }
    // The longest flight across the screen takes under two seconds at 0.8 pixel per ms.
    for (const CollectUseItem& item : items)
    {
        input.Click(item.start.x, item.start.y);
        input.Wait(2000);
    }
    for (const CollectUseItem& item : items)
    {
        input.Click(kFirstCell.x, kFirstCell.y);
        input.Click(item.end.x, item.end.y);
        input.Wait(useWaitMs);
    }
    input.Wait(100);
}
} // namespace hx::game::test
