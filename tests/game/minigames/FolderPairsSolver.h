#pragma once

// Plays the association folders: for each association the folder of side 0, then its partner of
// side 1, each clicked at the centre of its click object; then waits while the last pair fades and
// the puzzle ends by itself.

#include "game/minigames/AsotiationMiniGame.h"
#include "tests/game/minigames/PuzzleInput.h"

namespace hx::game::test
{
// Folder (row r, column c, from 1) has its click object centred on
// (left + (c - 1) dx, top + (r - 1) dy).
struct FolderGrid
{
    float left, top, dx, dy;
    float X(int column) const { return left + float(column - 1) * dx; }
    float Y(int row) const { return top + float(row - 1) * dy; }
};

inline void ClickFolder(PuzzleInput& world, const FolderGrid& grid, int folder)
{
    world.Click(grid.X(folder % 8 + 1), grid.Y(folder / 8 + 1));
    world.Step();
}

// The folder of that association and side.
inline int FindFolder(int association, int side)
{
    for (int k = 0; k < CAsotiationMiniGame::kFolderCount; ++k)
        if (CAsotiationMiniGame::kFolders[std::size_t(k)].association == association &&
            CAsotiationMiniGame::kFolders[std::size_t(k)].side == side)
            return k;
    return -1;
}

inline void PlayFolderPairs(PuzzleInput& world, const FolderGrid& grid)
{
    for (int association = 1; association <= 16; ++association)
    {
        ClickFolder(world, grid, FindFolder(association, 0));
        ClickFolder(world, grid, FindFolder(association, 1));
    }
    world.Wait(500);
    world.Step();
}

// The solver's refused moves: a second folder of the open one's side, and a folder of another
// thing on the other side.
inline void RefuseFolderSide(PuzzleInput& world, const FolderGrid& grid)
{
    ClickFolder(world, grid, FindFolder(1, 0));
    ClickFolder(world, grid, FindFolder(2, 0));
}
inline void RefuseFolderPair(PuzzleInput& world, const FolderGrid& grid)
{
    ClickFolder(world, grid, FindFolder(1, 0));
    ClickFolder(world, grid, FindFolder(2, 1));
}
} // namespace hx::game::test
