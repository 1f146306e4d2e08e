#pragma once

// Plays the sliding tiles to the end from whatever layout the board shows: a breadth-first search
// over the board finds the fewest moves, which are then clicked on the tiles one slide apart.

#include "game/minigames/MG_Pyatnashki.h"
#include "qe/SceneObject.h"
#include "tests/game/minigames/PuzzleInput.h"

#include <algorithm>
#include <map>
#include <queue>
#include <string>
#include <vector>

namespace hx::game::test
{
// The board as nine characters by cell (column + 3 * row): the tile's home cell digit, '.' for
// the hole. Tiles are told apart by their ids "p" + row + column.
inline std::string SlidingBoard(const CMG_Pyatnashki& puzzle)
{
    std::string board(9, '.');
    for (int cell = 0; cell < 9; ++cell)
        if (const qe::CSceneObject* tile = puzzle.GetTile(cell % 3, cell / 3))
        {
            const std::string_view id = tile->GetId().View();
            board[std::size_t(cell)] = char('0' + (id[1] - '0') * 3 + (id[2] - '0'));
        }
    return board;
}

// The cells to click, in order, to bring the board home; empty when it is home or cannot be.
inline std::vector<int> SolveSlidingBoard(const std::string& start)
{
    const std::string goal = "01234567.";
    std::map<std::string, std::pair<std::string, int>> cameFrom{{start, {"", -1}}};
    std::queue<std::string> open;
    open.push(start);
    while (!open.empty() && !cameFrom.contains(goal))
    {
        const std::string board = open.front();
        open.pop();
        const int hole = int(board.find('.'));
        for (const int step : {-1, 1, -3, 3})
        {
            const int from = hole + step;
            if (from < 0 || from > 8 || (step == -1 && hole % 3 == 0) || (step == 1 && hole % 3 == 2))
                continue;
            std::string next = board;
            std::swap(next[std::size_t(hole)], next[std::size_t(from)]);
            if (cameFrom.emplace(next, std::make_pair(board, from)).second)
                open.push(next);
        }
    }
    std::vector<int> clicks;
    for (std::string at = goal; cameFrom.contains(at) && at != start; at = cameFrom[at].first)
        clicks.push_back(cameFrom[at].second);
    std::reverse(clicks.begin(), clicks.end());
    return clicks;
}

// Clicks every move at the tile's cell centre and lets each slide end; false on a refused click.
inline bool PlaySlidingTiles(PuzzleInput& world, const std::vector<int>& clicks)
{
    for (const int cell : clicks)
    {
        if (!world.Click(CMG_Pyatnashki::CellX(cell % 3), CMG_Pyatnashki::CellY(cell / 3)))
            return false;
        world.Wait(CMG_Pyatnashki::kSlideMs + 16);
    }
    return true;
}
} // namespace hx::game::test
