#pragma once

// Plays the nonogram from its stored picture: every filled cell of the solution clicked once.

#include "game/minigames/MG_Japan.h"
#include "tests/game/minigames/PuzzleInput.h"

#include <array>

namespace hx::game::test
{
constexpr std::array<const char*, 10> kNonogramPicture = {
    "...####...", "..#....#..", "..#....#..", "..#....#..", "..#....#..",
    ".########.", "##########", ".########.", ".########.", "..######..",
};

inline float NonogramCellX(int column)
{
    return CMG_Japan::kGridX + CMG_Japan::kCell * float(column);
}
inline float NonogramCellY(int row)
{
    return CMG_Japan::kGridY + CMG_Japan::kCell * float(row);
}

// Clicks the picture's cells row by row; false as soon as a click is not taken.
inline bool PlayNonogram(PuzzleInput& world)
{
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column)
            if (kNonogramPicture[std::size_t(row)][column] == '#' &&
                !world.Click(NonogramCellX(column), NonogramCellY(row)))
                return false;
    return true;
}
} // namespace hx::game::test
