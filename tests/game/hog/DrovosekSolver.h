#pragma once

// Plays the lamp close-up list by clicks, as a player does: the lamp carried into the opened
// close-up and put, the close-up closed, the lampshade carried and put, the last clip waited out,
// then every item to find (the first entry's last, once the light has shown it). The points are the
// scene's, so the same solver plays a test level and the sample game's room.

#include "tests/game/hog/HogListSolver.h"

#include <vector>

namespace hx::game::test
{
struct DrovosekLayout
{
    HogPoint areaKP, take3, take4, put;
    // A point inside the close-up's frame and off its put area: it closes the close-up.
    HogPoint away;
    // Items in list order; the first is found last.
    std::vector<HogPoint> items;
    // Longer than any one close-up clip.
    int clipMs = 700;
};

// Opens the close-up with the tool held and puts it.
inline bool PutDrovosekTool(PuzzleInput& input, const DrovosekLayout& at, HogPoint take, int waitMs)
{
    bool taken = input.Click(take.x, take.y);
    input.Wait(32);
    taken = input.Click(at.areaKP.x, at.areaKP.y) && taken;
    input.Wait(600);
    taken = input.Click(at.put.x, at.put.y) && taken;
    input.Wait(waitMs);
    return taken;
}

// True when every click was taken.
inline bool SolveDrovosek(PuzzleInput& input, const DrovosekLayout& at)
{
    constexpr int kFindMs = 2000;
    bool taken = PutDrovosekTool(input, at, at.take3, at.clipMs);
    taken = input.Click(at.away.x, at.away.y) && taken;
    input.Wait(600);
    // The lampshade's clip, then the last one, then the close-up's fade.
    taken = PutDrovosekTool(input, at, at.take4, 2 * at.clipMs + 700) && taken;
    for (std::size_t k = 1; k <= at.items.size(); ++k)
    {
        const HogPoint& item = at.items[k % at.items.size()];
        taken = input.Click(item.x, item.y) && taken;
        input.Wait(kFindMs);
    }
    input.Wait(100);
    return taken;
}
} // namespace hx::game::test
