#pragma once

// Plays the placement scene by clicks, as a player does: the three carries that unlock items 0, 7
// and 5, each clip waited out, then every item picked from the first cell and put on its place,
// the zoom window opened for the last two. The points are the scene's, so the same solver plays a
// test level and the sample game's room.

#include "game/hog/MG_HOG_Kareta.h"
#include "tests/game/hog/HogListSolver.h"

#include <array>

namespace hx::game::test
{
struct KaretaLayout
{
    // Where "h0_2" is taken ("h0_3") and its place "a0"; the same for "h5_4" and "h7_4".
    HogPoint h0From, h0To, h5From, h5To, h7From, h7To;
    HogPoint zoom;
    // The place of each item by number; 8 and 9 inside the zoom window.
    std::array<HogPoint, 10> places;
    // Longer than any of the scene's clips.
    int clipMs = 700;
};

// Near the top of the cell: the game's inventory strip takes the presses below y 745.
inline HogPoint KaretaCell(std::int32_t cell)
{
    const FloatRect rect = CMG_HOG_Kareta::CellRect(cell);
    return {rect.x + rect.width / 2.0f, rect.y + 10.0f};
}

// True when every carry click was taken.
inline bool SolveKareta(PuzzleInput& input, const KaretaLayout& at)
{
    bool taken = true;
    auto click = [&](HogPoint p, int waitMs = 32)
    {
        const bool answer = input.Click(p.x, p.y);
        input.Wait(waitMs);
        return answer;
    };
    taken = click(at.h0From) && taken;
    taken = click(at.h0To, at.clipMs) && taken;
    click(at.h7From);
    taken = click(at.h7To, at.clipMs) && taken;
    taken = click(at.h5From) && taken;
    taken = click(at.h5To, at.clipMs) && taken;
    for (std::size_t item = 0; item < at.places.size(); ++item)
    {
        if (item == 8)
            taken = click(at.zoom) && taken;
        click(KaretaCell(0));
        click(at.places[item], item == 5 ? at.clipMs : 32);
    }
    input.Wait(100);
    return taken;
}
} // namespace hx::game::test
