#pragma once

// Plays the mirror tiles from a stored shortest solution: each move drags from the first to the
// last cell of its rectangle, presses the right or the up arrow and waits out the fold. The puzzle
// finds the picture whole while drawing, so the world must draw each frame it steps.

#include "tests/game/minigames/PuzzleInput.h"

#include <array>

namespace hx::game::test
{
namespace mirror
{
constexpr float kButtonX = 960.0f;
constexpr std::array<float, 4> kButtonY = {200.0f, 300.0f, 400.0f, 500.0f}; // up, down, right, left
constexpr float kResetX = 960.0f;
constexpr float kResetY = 638.0f;

inline float CellX(int column)
{
    return 326.0f + 210.0f * float(column);
}
inline float CellY(int row)
{
    return 140.0f + 210.0f * float(row);
}

struct Move
{
    int column0, column1, row0, row1;
    bool topBottom;
};

constexpr std::array<Move, 6> kSolution = {{
    {0, 1, 1, 1, false},
    {0, 2, 0, 1, true},
    {0, 2, 0, 2, true},
    {0, 2, 0, 1, false},
    {0, 0, 0, 0, false},
    {0, 1, 0, 0, false},
}};
} // namespace mirror

// Selects the rectangle and presses an arrow (0 up, 1 down, 2 right, 3 left); the fold then runs.
inline void MirrorRectangle(PuzzleInput& world, const mirror::Move& move, int button)
{
    world.Drag(mirror::CellX(move.column0), mirror::CellY(move.row0), mirror::CellX(move.column1),
               mirror::CellY(move.row1));
    world.Click(mirror::kButtonX, mirror::kButtonY[std::size_t(button)]);
}

inline void PlayMirrorTiles(PuzzleInput& world)
{
    for (const mirror::Move& move : mirror::kSolution)
    {
        MirrorRectangle(world, move, move.topBottom ? 0 : 2);
        world.Wait(560);
    }
    world.Step();
    world.Step();
}
} // namespace hx::game::test
