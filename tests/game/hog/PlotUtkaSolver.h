#pragma once

// Plays the two-stage picture scene by clicks, as a player does: the seven row pictures clicked
// and their flights waited out, then each later picture picked up, carried to its place and
// dropped there, then the clips waited out. The points are the scene's, so the same solver plays
// a test level and the sample game's room.

#include "tests/game/hog/HogListSolver.h"

#include <array>

namespace hx::game::test
{
struct PlotUtkaLayout
{
    // Where each picture is clicked; for pictures 7..19 also where each is dropped.
    std::array<HogPoint, 20> pick;
    std::array<HogPoint, 20> put;
    // Longer than the longest flight at 10 units a frame and the longest clip.
    int settleMs = 2000;
};

// Picture i carried from its place to its drop point: picked, moved, dropped.
inline bool CarryPicture(PuzzleInput& input, HogPoint from, HogPoint to)
{
    bool taken = input.Click(from.x, from.y);
    input.Wait(32);
    input.Move(int(to.x), int(to.y));
    input.Wait(32);
    taken = input.Click(to.x, to.y) && taken;
    input.Wait(32);
    return taken;
}

// True when every pick and drop was taken.
inline bool SolvePlotUtka(PuzzleInput& input, const PlotUtkaLayout& at)
{
    bool taken = true;
    for (std::size_t i = 0; i < 7; ++i)
    {
        taken = input.Click(at.pick[i].x, at.pick[i].y) && taken;
        input.Wait(32);
    }
    input.Wait(at.settleMs);
    for (std::size_t i = 7; i < at.pick.size(); ++i)
        taken = CarryPicture(input, at.pick[i], at.put[i]) && taken;
    input.Wait(at.settleMs);
    return taken;
}
} // namespace hx::game::test
