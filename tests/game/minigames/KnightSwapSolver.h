#pragma once

// Plays the knight swap by its shortest solution, 16 knight moves: each a click on the knight's
// cell and one on the cell it jumps to, then the glide's time (about 18 frames at 13 px).

#include "tests/game/minigames/MinigameWorld.h"

#include <string>

namespace hx::game::test
{
// Cells 100 px apart, the top-left one centred on (500, 250).
inline float KnightCellX(int cell)
{
    return 500.0f + 100.0f * float(cell % 3);
}
inline float KnightCellY(int cell)
{
    return 250.0f + 100.0f * float(cell / 3);
}

struct KnightMove
{
    int from, to;
};

constexpr KnightMove kKnightSolution[] = {
    {0, 5}, {2, 7}, {7, 0}, {6, 1}, {5, 6}, {0, 5}, {8, 3}, {1, 8},
    {6, 1}, {5, 6}, {3, 2}, {8, 3}, {1, 8}, {2, 7}, {3, 2}, {7, 0},
};

inline void PlayKnightMove(PuzzleInput& world, const KnightMove& move)
{
    world.Click(KnightCellX(move.from), KnightCellY(move.from));
    world.Step();
    world.Click(KnightCellX(move.to), KnightCellY(move.to));
    world.Wait(600);
}

inline void PlayKnightSwap(PuzzleInput& world)
{
    for (const KnightMove& move : kKnightSolution)
        PlayKnightMove(world, move);
}

// The nine 90 x 90 cell lights, the four 60 x 60 knights on the corners, two backgrounds and the
// reset button at (1100, 650).
inline std::string KnightSwapScene()
{
    std::string xml = ImageXml("BackGround1", "white", 640, 100, 200, 50) +
                      ImageXml("BackGround2", "white", 640, 700, 200, 50) +
                      ImageXml("BtnReset", "white", 1100, 650, 120, 50);
    constexpr int kCorners[4] = {0, 2, 6, 8};
    for (int j = 0; j < 4; ++j)
        xml += ImageXml("Horse" + std::to_string(j), "mark", KnightCellX(kCorners[j]),
                        KnightCellY(kCorners[j]), 60, 60);
    for (int i = 0; i < 9; ++i)
        xml += ImageXml("SelHorse" + std::to_string(i), "block", KnightCellX(i), KnightCellY(i), 90, 90);
    return xml;
}
} // namespace hx::game::test
