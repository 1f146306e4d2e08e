#pragma once

// The journal's grid as its rooms lay it out (5 rows of 7 cells on the left page, a card beside
// each row) and its solver: after the start delay, each row's solution ticked by pointing and
// pressing, then the glow waited out.

#include "tests/game/minigames/PuzzleInput.h"

#include <vector>

namespace hx::game::test::journal
{
constexpr float kCellSize = 44.0f;

inline float CellX(int column)
{
    return 300.0f + 64.0f * float(column);
}
inline float CellY(int row)
{
    return 230.0f + 80.0f * float(row);
}
inline float CardX()
{
    return 880.0f;
}

// The columns each row needs ticked.
inline const std::vector<std::vector<int>>& Solution()
{
    static const std::vector<std::vector<int>> rows = {{1, 3, 6}, {1, 3}, {1, 6}, {1, 6}, {1, 3, 6}};
    return rows;
}

inline bool TickRow(PuzzleInput& input, int row)
{
    for (int column : Solution()[std::size_t(row)])
    {
        input.Move(int(CellX(column)), int(CellY(row)));
        input.Step();
        input.Click(CellX(column), CellY(row));
    }
    input.Wait(1600);
    return true;
}

inline bool PlayJournal(PuzzleInput& input)
{
    input.Wait(300);
    for (int row = 0; row < 5; ++row)
        TickRow(input, row);
    input.Wait(100);
    return true;
}
} // namespace hx::game::test::journal
