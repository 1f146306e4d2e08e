#pragma once

// Plays the fish sorting board from its start layout by a stored solution: each move clicks the
// fish's cell centre, then the centre of the cell it goes to, and waits for the glide (four cells
// at most, 400 ms).

#include "game/minigames/KyhGame.h"
#include "tests/game/minigames/MinigameWorld.h"

#include <string>

namespace hx::game::test
{
struct FishMove
{
    int column, row, toColumn, toRow;
};

// A sorting found by a heuristic search over the board's rules.
constexpr FishMove kFishSolution[] = {
    {2, 1, 3, 1}, {0, 1, 2, 1}, {2, 3, 1, 3}, {2, 2, 2, 3}, {2, 1, 2, 2}, {2, 0, 2, 1}, {2, 1, 0, 1},
    {2, 2, 2, 0}, {2, 3, 3, 3}, {2, 4, 2, 1}, {1, 3, 2, 3}, {2, 3, 2, 2}, {0, 3, 2, 3}, {0, 2, 0, 3},
    {0, 1, 0, 2}, {2, 1, 0, 1}, {3, 1, 1, 1}, {4, 1, 2, 1}, {4, 0, 4, 1}, {4, 1, 3, 1}, {4, 2, 4, 0},
    {4, 3, 4, 1}, {3, 3, 4, 3}, {4, 3, 4, 2}, {2, 3, 2, 4}, {0, 3, 4, 3}, {0, 4, 0, 3}, {0, 3, 3, 3},
    {0, 2, 0, 4}, {0, 1, 0, 3}, {1, 1, 0, 1}, {0, 1, 0, 2}, {2, 2, 2, 3}, {2, 1, 2, 2}, {3, 1, 0, 1},
    {4, 1, 2, 1}, {4, 2, 4, 1}, {4, 3, 4, 2}, {3, 3, 4, 3},
};

inline FloatPoint FishCell(int column, int row)
{
    return CKyhGame::CellCentre(column, row);
}

inline bool PlayFishSorting(PuzzleInput& world)
{
    for (const FishMove& move : kFishSolution)
    {
        const FloatPoint from = FishCell(move.column, move.row);
        const FloatPoint to = FishCell(move.toColumn, move.toRow);
        if (!world.Click(from.x, from.y) || !world.Click(to.x, to.y))
            return false;
        world.Wait(500);
    }
    return true;
}

// "fon", the fifteen 40 x 40 fish on their start cells, the hidden highlight stamps.
inline std::string FishSortingScene(const char* leaveOut = "")
{
    static constexpr const char* kStart[5][5] = {
        {"11", "X", "12", "X", "13"}, {"22", ".", "14", ".", "21"}, {"31", "X", "35", "X", "34"},
        {"23", ".", "25", ".", "24"}, {"32", "X", "15", "X", "33"},
    };
    std::string xml = ImageXml("fon", "white", 640, 60, 8, 8);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
        {
            const std::string cell = kStart[row][column];
            const FloatPoint at = FishCell(column, row);
            if (cell != "X" && cell != "." && "fish" + cell != leaveOut)
                xml += ImageXml("fish" + cell, "mark", at.x, at.y, 40, 40);
        }
    for (const char* id : {"podsvetka", "podsvetka_select"})
        if (std::string(id) != leaveOut)
            xml += ImageXml(id, "tick", 0, 0, 30, 30, true);
    return xml;
}
} // namespace hx::game::test
