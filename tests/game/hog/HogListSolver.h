#pragma once

// Plays a list scene to its end by clicks: each item at its click point in list order, then the
// completion panel's button, then the panel's fade-out. The points are the scene's, so the same
// solver plays a test level and the sample game's room.

#include "tests/game/minigames/PuzzleInput.h"

#include <vector>

namespace hx::game::test
{
struct HogPoint
{
    float x;
    float y;
};

// True when every item click was taken.
inline bool SolveHogList(PuzzleInput& input, const std::vector<HogPoint>& items, HogPoint button)
{
    bool allTaken = true;
    for (const HogPoint& item : items)
    {
        allTaken = input.Click(item.x, item.y) && allTaken;
        input.Wait(100);
    }
    input.Wait(1100);
    input.Click(button.x, button.y);
    input.Wait(1200);
    return allTaken;
}
} // namespace hx::game::test
