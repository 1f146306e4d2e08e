#pragma once

// Plays a rocket board from a stored list of flights: it keeps its own copy of the board, clicks
// the neighbouring cell in each flight's direction and waits for the rocket to come to rest
// (35 frames a cell). On the board with a chosen start it first clicks the start cell.

#include "tests/game/minigames/PuzzleInput.h"

#include <array>
#include <string>

namespace hx::game::test
{
namespace planets
{
constexpr int kSize = 5;
constexpr int kFramesPerCell = 35;
constexpr int kFadeFrames = 11;

inline float CellX(int column)
{
    return 366.0f + 133.0f * float(column - 1);
}
inline float CellY(int row)
{
    return 75.0f + 133.0f * float(row - 1);
}

struct Plan
{
    // Row by row, '#' a planet.
    std::array<const char*, 5> board;
    int startRow, startColumn;
    bool chooseStart;
    // 'U', 'D', 'L', 'R' for each flight.
    const char* flights;
};

// Planets "i11", "i12", "i35" and "i43"; the rocket from (1,3).
constexpr Plan kFourPlanets = {{"##...", ".....", "....#", "..#..", "....."}, 1, 3, false, "RDLDRULULD"};
// No planets at all.
constexpr Plan kEmptyBoard = {{".....", ".....", ".....", ".....", "....."}, 1, 3, false, "LDRULDLURD"};
// The fixed board of the chosen start, from (1,4).
constexpr Plan kChosenStart = {{".....", ".#...", "....#", "..#..", "..#.."}, 1, 4, true, "RDLULDRURDRU"};
} // namespace planets

// False when a flight has no free neighbour to click (the plan does not fit the board).
inline bool PlayPlanets(PuzzleInput& world, const planets::Plan& plan)
{
    using namespace planets;
    std::array<std::array<bool, kSize>, kSize> painted{};
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            painted[std::size_t(r)][std::size_t(c)] = plan.board[std::size_t(r)][c] == '#';
    int row = plan.startRow - 1;
    int column = plan.startColumn - 1;
    if (plan.chooseStart)
        world.Click(CellX(plan.startColumn), CellY(plan.startRow));
    for (int i = 0; i < kFadeFrames + 2; ++i)
        world.Step();
    const auto free = [&](int r, int c)
    { return r >= 0 && r < kSize && c >= 0 && c < kSize && !painted[std::size_t(r)][std::size_t(c)]; };
    for (const char* f = plan.flights; *f != '\0'; ++f)
    {
        const int dr = *f == 'D' ? 1 : (*f == 'U' ? -1 : 0);
        const int dc = *f == 'R' ? 1 : (*f == 'L' ? -1 : 0);
        if (!free(row + dr, column + dc))
            return false;
        world.Click(CellX(column + dc + 1), CellY(row + dr + 1));
        int cells = 0;
        painted[std::size_t(row)][std::size_t(column)] = true;
        while (free(row + dr, column + dc))
        {
            row += dr;
            column += dc;
            painted[std::size_t(row)][std::size_t(column)] = true;
            ++cells;
        }
        for (int i = 0; i < cells * kFramesPerCell + 3; ++i)
            world.Step();
    }
    world.Step();
    return true;
}
} // namespace hx::game::test
