#pragma once

// Plays the archive scene by clicks, as a player does: the switch and then the lamp, the broom
// dropped on the cobweb and then the sign, the card dropped in its slot and then the slot, then
// the panel's items; every clip and removal waited out. The points are the scene's, so the same
// solver plays a test level and the sample game's room.

#include "tests/game/hog/HogListSolver.h"

#include <vector>

namespace hx::game::test
{
struct ArhivLayout
{
    HogPoint ttelekruchka, alamp;
    HogPoint tmetla, apautina, tznack;
    HogPoint tkart, akart;
    std::vector<HogPoint> items;
    // Longer than the longest of the scene's clips (the switch's and the lamp's together).
    int clipMs = 1200;
};

// True when every click was taken.
inline bool SolveArhiv(PuzzleInput& input, const ArhivLayout& at)
{
    constexpr int kRemovalMs = 1100;
    bool taken = true;
    auto click = [&](HogPoint p, int waitMs = 32)
    {
        taken = input.Click(p.x, p.y) && taken;
        input.Wait(waitMs);
    };
    click(at.ttelekruchka, at.clipMs);
    click(at.alamp, kRemovalMs);
    click(at.tmetla);
    click(at.apautina, at.clipMs);
    click(at.tznack, kRemovalMs);
    click(at.tkart);
    click(at.akart, at.clipMs);
    click(at.akart, kRemovalMs);
    for (const HogPoint& item : at.items)
        click(item, kRemovalMs);
    input.Wait(100);
    return taken;
}
} // namespace hx::game::test
