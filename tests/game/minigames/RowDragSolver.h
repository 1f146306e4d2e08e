#pragma once

// The row drag's board read from the running puzzle, and the shortest list of turns that puts
// every tile on the cell it belongs on, found by a search over the board's arrangements.

#include "game/minigames/MG_Pyatnashki2.h"

#include <algorithm>
#include <array>
#include <map>
#include <queue>
#include <vector>

namespace hx::game::test::rowdrag
{
// By cell 3 * column + row: the cell the tile standing there belongs on; -1 where no goal names it.
using Board = std::array<int, 9>;

// A drag from the pressed cell one step along (dx, dy): its whole row or column turns that way.
struct Turn
{
    int column, row, dx, dy;
};

inline Board ReadBoard(const CMG_Pyatnashki2& puzzle)
{
    Board board{};
    for (int cell = 0; cell < 9; ++cell)
    {
        board[std::size_t(cell)] = -1;
        for (int goal = 0; goal < 9; ++goal)
            if (puzzle.GetTile(cell / 3, cell % 3) == puzzle.GetGoalTile(goal / 3, goal % 3))
                board[std::size_t(cell)] = goal;
    }
    return board;
}

inline Board Apply(const Board& board, const Turn& turn)
{
    Board next = board;
    for (int k = 0; k < 3; ++k)
    {
        const int from = 3 * ((turn.column + k * turn.dx + 3) % 3) + (turn.row + k * turn.dy + 3) % 3;
        const int to = 3 * ((turn.column + (k + 1) * turn.dx + 3) % 3) + (turn.row + (k + 1) * turn.dy + 3) % 3;
        next[std::size_t(to)] = board[std::size_t(from)];
    }
    return next;
}

// The turns, in order, from start to every tile home; empty when it is home already or never can be.
inline std::vector<Turn> Solve(const Board& start)
{
    std::vector<Turn> turns;
    for (int line = 0; line < 3; ++line)
        for (const int way : {1, -1})
        {
            turns.push_back({0, line, way, 0});
            turns.push_back({line, 0, 0, way});
        }
    Board goal{};
    for (int cell = 0; cell < 9; ++cell)
        goal[std::size_t(cell)] = cell;
    std::map<Board, std::pair<Board, int>> cameFrom{{start, {start, -1}}};
    std::queue<Board> open;
    open.push(start);
    while (!open.empty() && !cameFrom.contains(goal))
    {
        const Board board = open.front();
        open.pop();
        for (int t = 0; t < int(turns.size()); ++t)
        {
            const Board next = Apply(board, turns[std::size_t(t)]);
            if (cameFrom.emplace(next, std::make_pair(board, t)).second)
                open.push(next);
        }
    }
    std::vector<Turn> path;
    for (Board at = goal; cameFrom.contains(at) && at != start; at = cameFrom[at].first)
        path.push_back(turns[std::size_t(cameFrom[at].second)]);
    std::reverse(path.begin(), path.end());
    return path;
}
} // namespace hx::game::test::rowdrag
