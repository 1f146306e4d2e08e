#pragma once

// Plays the ice-cream scene by clicks, as a player does: each chain's objects taken and dropped
// in turn, the lock's wheels turned to 5, 7, 2 one click and one settling frame at a time, each
// chain's last click, then the panel's items; every removal and clip waited out. The points are
// the scene's, so the same solver plays a test level and the sample game's room.

#include "tests/game/hog/HogListSolver.h"

#include <array>
#include <vector>

namespace hx::game::test
{
struct IceCreamLayout
{
    // "superhog_0"
    HogPoint platok, ashlapa, apalocka, tcrol;
    // "superhog_1" and the lock's wheels
    HogPoint aspica, aball, tcod, asumka, truchka;
    std::array<HogPoint, 3> wheels;
    // "superhog_2"
    HogPoint akistochka, acolor, apod, tlenta;
    std::vector<HogPoint> items;
    // Longer than the longest of the scene's step clips.
    int clipMs = 1200;
};

// The task line's or an item's removal, and a little more.
constexpr int kIceCreamRemovalMs = 1100;

// True when every click was taken.
inline bool SolveIceCream(PuzzleInput& input, const IceCreamLayout& at)
{
    bool taken = true;
    auto click = [&](HogPoint p, int waitMs = 32)
    {
        taken = input.Click(p.x, p.y) && taken;
        input.Wait(waitMs);
    };
    click(at.platok);
    click(at.ashlapa, at.clipMs);
    click(at.apalocka);
    click(at.ashlapa, at.clipMs);
    click(at.tcrol, kIceCreamRemovalMs);

    click(at.aspica);
    click(at.aball, at.clipMs);
    click(at.tcod);
    click(at.asumka);
    constexpr std::array<int, 3> kTurns{5, 7, 2};
    for (std::size_t wheel = 0; wheel < kTurns.size(); ++wheel)
        for (int k = 0; k < kTurns[wheel]; ++k)
            click(at.wheels[wheel], 64);
    input.Wait(at.clipMs);
    click(at.truchka, kIceCreamRemovalMs);

    click(at.akistochka);
    click(at.acolor, at.clipMs);
    click(at.apod, at.clipMs);
    click(at.tlenta);
    click(at.apod, at.clipMs);
    click(at.apod, kIceCreamRemovalMs);

    for (const HogPoint& item : at.items)
        click(item, kIceCreamRemovalMs);
    input.Wait(100);
    return taken;
}
} // namespace hx::game::test
