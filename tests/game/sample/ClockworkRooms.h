#pragma once

// The clockwork gallery's six puzzles, each played by its solver in its open room: the lathe, the
// two rocket boards, the triangle word, the pipes and the mirror tiles.

#include "game/minigames/MG_Love.h"
#include "tests/game/minigames/LatheSolver.h"
#include "tests/game/minigames/MirrorTilesSolver.h"
#include "tests/game/minigames/PipeSolver.h"
#include "tests/game/minigames/PlanetSolver.h"
#include "tests/game/minigames/TriangleBoardSolver.h"
#include "tests/game/sample/SampleGame.h"

namespace hx::game::test
{
inline void PlayLatheRoom(SampleGame& game)
{
    PlayLathe(game);
}
inline void PlayRocketRoom(SampleGame& game)
{
    EXPECT_TRUE(PlayPlanets(game, planets::kFourPlanets));
}
inline void PlayRocketStartRoom(SampleGame& game)
{
    EXPECT_TRUE(PlayPlanets(game, planets::kChosenStart));
}
// A piece that fits nowhere is thrown away on the room's bin, where its area takes the pointer.
inline void PlayTriangleRoom(SampleGame& game)
{
    const FloatPoint bin = game.HitPoint("areaClear");
    EXPECT_TRUE(PlayTriangleBoard(game, [&game] { return game.Running<CMG_Love>(); }, {bin.x, bin.y}));
}
// The glasses fill for a while after the last piece is laid.
inline void PlayPipeRoom(SampleGame& game)
{
    PlayPipes(game);
    game.Wait(3200);
}
// The puzzle sees its picture whole as it draws it: the frames after the last fold are drawn.
inline void PlayMirrorRoom(SampleGame& game)
{
    PlayMirrorTiles(game);
    SampleGame::Frame();
    SampleGame::Frame();
}
} // namespace hx::game::test
