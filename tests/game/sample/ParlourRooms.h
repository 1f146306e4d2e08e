#pragma once

// The puzzle parlour's five puzzles, each played by its solver from the board its open room
// shows: the sliding tiles, the row drag, the fruit tower, the nonogram and the toggle picture.

#include "game/minigames/MGHanoiTurret.h"
#include "game/minigames/MG_Japan.h"
#include "game/minigames/MG_Japan2.h"
#include "game/minigames/MG_Pyatnashki.h"
#include "game/minigames/MG_Pyatnashki2.h"
#include "tests/game/minigames/FruitTowerSolver.h"
#include "tests/game/minigames/NonogramSolver.h"
#include "tests/game/minigames/RowDragSolver.h"
#include "tests/game/minigames/SlidingTilesSolver.h"
#include "tests/game/minigames/TogglePictureSolver.h"
#include "tests/game/sample/SampleGame.h"

#include <vector>

namespace hx::game::test
{
inline void PlayParlourTiles(SampleGame& game)
{
    const CMG_Pyatnashki* puzzle = game.Running<CMG_Pyatnashki>();
    ASSERT_NE(puzzle, nullptr);
    const std::vector<int> clicks = SolveSlidingBoard(SlidingBoard(*puzzle));
    ASSERT_FALSE(clicks.empty()) << "the board starts scrambled";
    EXPECT_TRUE(PlaySlidingTiles(game, clicks));
}

// One turn of the row drag: from the pressed cell a short drag along the turn, and its slide.
inline void DragRow(SampleGame& game, const rowdrag::Turn& turn)
{
    const float x = CMG_Pyatnashki2::CellX(turn.column);
    const float y = CMG_Pyatnashki2::CellY(turn.row);
    ASSERT_TRUE(game.Drag(x, y, x + 30.0f * float(turn.dx), y + 30.0f * float(turn.dy), 1));
    game.Wait(CMG_Pyatnashki2::kSlideMs + 16);
}
inline void PlayParlourRows(SampleGame& game)
{
    const CMG_Pyatnashki2* puzzle = game.Running<CMG_Pyatnashki2>();
    ASSERT_NE(puzzle, nullptr);
    for (const rowdrag::Turn& turn : rowdrag::Solve(rowdrag::ReadBoard(*puzzle)))
        DragRow(game, turn);
}

inline void PlayParlourTower(SampleGame& game)
{
    CMGHanoiTurret* tower = game.Running<CMGHanoiTurret>();
    ASSERT_NE(tower, nullptr);
    EXPECT_TRUE(PlayFruitTower(game, *tower));
}
inline void PlayParlourNonogram(SampleGame& game)
{
    ASSERT_NE(game.Running<CMG_Japan>(), nullptr);
    EXPECT_TRUE(PlayNonogram(game));
}
// The room's cells are 88 apart from (463, 215), drawn and clicked 30 px above that.
inline void PlayParlourToggle(SampleGame& game)
{
    ASSERT_NE(game.Running<CMG_Japan2>(), nullptr);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            if (kTogglePattern[std::size_t(row)][column] == '#')
            {
                ASSERT_TRUE(game.Click(463.0f + 88.0f * float(column) + 42.0f,
                                       215.0f - CMG_Japan2::kLift + 88.0f * float(row) + 42.0f));
            }
}
} // namespace hx::game::test
