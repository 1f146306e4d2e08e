#pragma once

// The glass workshop's seven puzzles, each played by its solver in its open room, the solvers that
// read the room's layout finding its objects there.

#include "tests/game/minigames/BoxesSolver.h"
#include "tests/game/minigames/GlassPanesSolver.h"
#include "tests/game/minigames/JournalSolver.h"
#include "tests/game/minigames/KeyCellsSolver.h"
#include "tests/game/minigames/LyreSolver.h"
#include "tests/game/minigames/PaintBucketsSolver.h"
#include "tests/game/minigames/SevenPiecesSolver.h"
#include "tests/game/sample/SampleGame.h"

#include <functional>

namespace hx::game::test
{
// The open room's objects by id.
inline std::function<const qe::CSceneObject*(const char*)> RoomFinder(const SampleGame& game)
{
    return [&game](const char* id) { return game.Object(id); };
}

inline void PlayStainedGlass(SampleGame& game)
{
    EXPECT_TRUE(panes::PlayGlassPanes(game, RoomFinder(game)));
}
inline void PlayJournalRoom(SampleGame& game)
{
    EXPECT_TRUE(journal::PlayJournal(game));
}
inline void PlayBoxesRoom(SampleGame& game)
{
    EXPECT_TRUE(boxes::PlayBoxes(game));
}
inline void PlaySevenPiecesRoom(SampleGame& game)
{
    EXPECT_TRUE(pieces::PlaySevenPieces(game, RoomFinder(game)));
}
inline void PlayLyreRoom(SampleGame& game)
{
    EXPECT_TRUE(lyre::PlayLyre(game, RoomFinder(game)));
}
inline void PlayBucketsRoom(SampleGame& game)
{
    EXPECT_TRUE(buckets::PlayPaintBuckets(game));
}
inline void PlayKeyCellsRoom(SampleGame& game)
{
    EXPECT_TRUE(keycells::PlayKeyCells(game));
}
} // namespace hx::game::test
