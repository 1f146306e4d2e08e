#pragma once

// Plays the pipe pieces into the first of their two solving layouts: each move presses the piece
// in the middle of its tile, and the next press, on the middle of the target tile, drops it there
// (the pointer's travel to the target starts the drag).

#include "tests/game/minigames/PuzzleInput.h"

#include <array>

namespace hx::game::test
{
namespace pipes
{
struct Move
{
    int fromColumn, fromRow, toColumn, toRow;
};

inline float TileCentreX(int column)
{
    return 232.0f + 100.0f * float(column) + 50.0f;
}
inline float TileCentreY(int row)
{
    return 200.0f + 100.0f * float(row) + 50.0f;
}

constexpr std::array<Move, 9> kSolution = {{
    {6, 1, 5, 1}, // the left-down corner
    {7, 0, 6, 1},
    {0, 1, 3, 1}, // the up-right corner
    {0, 0, 4, 1}, // the left-right straight
    {1, 0, 2, 0},
    {1, 1, 2, 1},
    {1, 2, 2, 2},
    {0, 2, 3, 0},
    {7, 1, 5, 2},
}};
} // namespace pipes

inline void MovePipe(PuzzleInput& world, const pipes::Move& move)
{
    world.Click(pipes::TileCentreX(move.fromColumn), pipes::TileCentreY(move.fromRow));
    world.Step();
    world.Click(pipes::TileCentreX(move.toColumn), pipes::TileCentreY(move.toRow));
    world.Step();
}

inline void PlayPipes(PuzzleInput& world)
{
    for (const pipes::Move& move : pipes::kSolution)
        MovePipe(world, move);
}
} // namespace hx::game::test
