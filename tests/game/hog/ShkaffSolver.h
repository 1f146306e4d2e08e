#pragma once

// Plays the cabinet by clicks, as a player does: every item but the first picked up and dropped
// on its own place in order (the three interchangeable ones before the one that waits for them),
// each placing waited out; then the first item, released once the rest are in, onto its place.
// The points are the scene's, so the same solver plays a test level and the sample game's room.

#include "tests/game/hog/HogListSolver.h"

#include <vector>

namespace hx::game::test
{
struct ShkaffItem
{
    HogPoint at;
    HogPoint put;
};

// fillMs: longer than the longest placing (twice its clip).
inline void SolveShkaff(PuzzleInput& input, const std::vector<ShkaffItem>& items, int fillMs = 1200)
{
    auto move = [&](std::size_t i)
    {
        input.Click(items[i].at.x, items[i].at.y);
        input.Wait(48);
        input.Click(items[i].put.x, items[i].put.y);
        input.Wait(48);
    };
    for (std::size_t i = 1; i < items.size(); ++i)
        move(i);
    input.Wait(fillMs);
    if (!items.empty())
        move(0);
    input.Wait(fillMs + 100);
}
} // namespace hx::game::test
