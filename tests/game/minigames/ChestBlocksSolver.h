#pragma once

// The chest blocks' layout as its rooms lay it out (two 500 x 200 areas of 50 x 50 cells, blocks
// the size of a cell; block 2 lies on block 0, block 1 beside them, blocks 3..22 fill the first
// two rows of the second area) and the move that solves it: block 2 taken off block 0.

#include "tests/game/minigames/PuzzleInput.h"

#include <string>

namespace hx::game::test::chest
{
constexpr float kAreaLeft[2] = {100.0f, 700.0f};
constexpr float kAreaTop = 200.0f;
constexpr float kAreaWidth = 500.0f;
constexpr float kAreaHeight = 200.0f;
constexpr float kCell = 50.0f;
constexpr float kBlock = 50.0f;
constexpr float kResetX = 1180.0f;
constexpr float kResetY = 100.0f;

// Where a block snapped into the cell stands: a pixel right of and below the cell's centre.
constexpr float CellX(int area, int column)
{
    return kAreaLeft[area] + kCell * float(column) + kBlock / 2 + 1;
}
constexpr float CellY(int row)
{
    return kAreaTop + kCell * float(row) + kBlock / 2 + 1;
}

struct Cell
{
    int area, column, row;
};

inline Cell StartCell(int block)
{
    if (block == 0 || block == 2)
        return {0, 0, 0};
    if (block == 1)
        return {0, 2, 0};
    return {1, (block - 3) % 10, (block - 3) / 10};
}

// A press at the pointer's place after a frame there (the puzzle reads the pointer it last saw).
inline void PressAt(PuzzleInput& input, float x, float y)
{
    input.Move(int(x), int(y));
    input.Step();
    input.Down(int(x), int(y));
    input.Up(int(x), int(y));
}

// Block 2 lifted off block 0 and put down on a free cell of the first area.
inline void PlayChestBlocks(PuzzleInput& input)
{
    const Cell from = StartCell(2);
    PressAt(input, CellX(from.area, from.column), CellY(from.row));
    PressAt(input, CellX(0, 5), CellY(2));
}
} // namespace hx::game::test::chest
