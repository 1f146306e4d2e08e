#pragma once

// Plays a flower-cell scene by clicks, as a player does: per flower, its first item picked up,
// the flower's opening waited out, the item put on the flower's centre; the other four items
// picked and put at once while the flower stays open; then its closing and burst waited out
// before the next flower. The points are the scene's, so the same solver plays a test level and
// the sample game's room.

#include "tests/game/hog/HogListSolver.h"

#include <array>
#include <vector>

namespace hx::game::test
{
struct FlowerLayout
{
    // The centre of the flower's popup.
    HogPoint centre;
    // Where its five items lie in the scene.
    std::array<HogPoint, 5> items;
};

inline void SolveFlowerCells(PuzzleInput& input, const std::vector<FlowerLayout>& flowers)
{
    constexpr int kOpenMs = 1100;
    for (const FlowerLayout& flower : flowers)
    {
        for (std::size_t k = 0; k < flower.items.size(); ++k)
        {
            input.Click(flower.items[k].x, flower.items[k].y);
            input.Wait(k == 0 ? kOpenMs : 48);
            input.Click(flower.centre.x, flower.centre.y);
            input.Wait(48);
        }
        input.Wait(kOpenMs + 100);
    }
    input.Wait(100);
}
} // namespace hx::game::test
