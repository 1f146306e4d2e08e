#pragma once

// The coin board's stored solution (the board is drawn by the puzzle at fixed points, so every
// room has the same layout): each move a press on the coin and one on the cell it jumps to.

#include "tests/game/minigames/PuzzleInput.h"

namespace hx::game::test::coins
{
constexpr float CellX(int column)
{
    return 367 + 111 * float(column);
}
constexpr float CellY(int row)
{
    return 80 + 111 * float(row);
}

struct Jump
{
    int fromColumn, fromRow, toColumn, toRow;
};

constexpr Jump kSolution[3][5] = {
    {{2, 3, 4, 3}, {3, 3, 5, 3}, {4, 3, 4, 1}},
    {{4, 1, 4, 4}, {4, 4, 2, 4}, {3, 4, 1, 4}},
    {{5, 5, 3, 3}, {3, 3, 1, 5}, {1, 5, 1, 3}, {2, 4, 0, 2}, {0, 2, 2, 0}},
};
constexpr int kJumps[3] = {3, 3, 5};

// The board is drawn, and the next stage laid out, by the frames between the presses.
inline void PlayStage(PuzzleInput& input, int stage)
{
    for (int j = 0; j < kJumps[stage]; ++j)
    {
        const Jump& jump = kSolution[stage][j];
        input.Click(CellX(jump.fromColumn), CellY(jump.fromRow));
        input.Step();
        input.Click(CellX(jump.toColumn), CellY(jump.toRow));
        if (stage < 2 || j + 1 < kJumps[stage])
            input.Step();
    }
}

// Ends with the press that solves it (no frame after it).
inline void PlayCoinBoard(PuzzleInput& input)
{
    for (int stage = 0; stage < 3; ++stage)
        PlayStage(input, stage);
}
} // namespace hx::game::test::coins
