#pragma once

// Plays the street scene by clicks, as a player does: the shears dropped on the bush, the chalk
// on the wall and then the drawn cross; the wedge set on the statue, the hammer dropped on it and
// then the statue; then the panel's items; every clip and removal waited out. The points are the
// scene's, so the same solver plays a test level and the sample game's room.

#include "tests/game/hog/HogListSolver.h"

#include <vector>

namespace hx::game::test
{
struct UlicaLayout
{
    HogPoint tnojn, akust, tmelten, ameldraw;
    HogPoint tstames, aleo, tmol, tleo;
    std::vector<HogPoint> items;
    // Longer than the longest of the scene's clips.
    int clipMs = 800;
};

// True when every click was taken.
inline bool SolveUlica(PuzzleInput& input, const UlicaLayout& at)
{
    constexpr int kRemovalMs = 1100;
    bool taken = true;
    auto click = [&](HogPoint p, int waitMs = 32)
    {
        taken = input.Click(p.x, p.y) && taken;
        input.Wait(waitMs);
    };
    click(at.tnojn);
    click(at.akust, at.clipMs);
    click(at.tmelten);
    click(at.ameldraw, at.clipMs);
    click(at.ameldraw, kRemovalMs);
    click(at.tstames);
    click(at.aleo);
    click(at.tmol);
    click(at.aleo, at.clipMs);
    click(at.tleo, kRemovalMs);
    for (const HogPoint& item : at.items)
        click(item, kRemovalMs);
    input.Wait(100);
    return taken;
}
} // namespace hx::game::test
