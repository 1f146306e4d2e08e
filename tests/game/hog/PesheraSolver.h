#pragma once

// Plays the cave scene by clicks, as a player does: the leaves cleared by the scene's own script,
// then each item in order taken, picked from the strip's first slot once its flight and the
// slots' slide are over, and put on its place, its clip waited out. The points are the scene's,
// so the same solver plays a test level and the sample game's room.

#include "tests/game/hog/HogListSolver.h"

#include <array>
#include <vector>

namespace hx::game::test
{
struct PesheraLayout
{
    // Clicks the scene's script answers by hiding both leaf clips.
    std::vector<HogPoint> leaves;
    std::array<HogPoint, 8> take;
    std::array<HogPoint, 8> put;
    // The centre of the strip's first slot, where the current item waits once the slots settle.
    HogPoint firstSlot;
    // Longer than the longest put clip.
    int clipMs = 700;
    // Longer than the flight plus the slots' slide to the strip's left edge.
    int flightMs = 2000;
};

// True when every take, pick and put was taken.
inline bool SolvePeshera(PuzzleInput& input, const PesheraLayout& at)
{
    for (const HogPoint& leaf : at.leaves)
    {
        input.Click(leaf.x, leaf.y);
        input.Wait(600);
    }
    bool taken = true;
    for (std::size_t i = 0; i < at.take.size(); ++i)
    {
        taken = input.Click(at.take[i].x, at.take[i].y) && taken;
        input.Wait(at.flightMs);
        taken = input.Click(at.firstSlot.x, at.firstSlot.y) && taken;
        input.Wait(32);
        input.Move(int(at.put[i].x), int(at.put[i].y));
        input.Wait(32);
        taken = input.Click(at.put[i].x, at.put[i].y) && taken;
        input.Wait(at.clipMs);
    }
    input.Wait(100);
    return taken;
}
} // namespace hx::game::test
