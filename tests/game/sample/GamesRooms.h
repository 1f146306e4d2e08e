#pragma once

// The games room's puzzles behind its pictures, each with the solver that plays it from the board
// on screen; the pieces and the hedgehogs are found where the open room's objects take the pointer.

#include "tests/game/minigames/ColourPipetteSolver.h"
#include "tests/game/minigames/FishSortingSolver.h"
#include "tests/game/minigames/FiveStripsSolver.h"
#include "tests/game/minigames/HedgehogSearchSolver.h"
#include "tests/game/minigames/KnightSwapSolver.h"
#include "tests/game/minigames/NinePiecesSolver.h"
#include "tests/game/minigames/PicturePairsSolver.h"
#include "tests/game/minigames/ThreeRibbonsSolver.h"
#include "tests/game/sample/SampleGame.h"

#include <functional>
#include <string>
#include <vector>

namespace hx::game::test
{
struct GamesRoomPuzzle
{
    const char* key;  // the picture "pic_<key>", the mark "solved_<key>"
    const char* room; // its close-up
    std::function<void(SampleGame&)> play;
};

inline const std::vector<GamesRoomPuzzle> kGamesRoomPuzzles = {
    {"fish", "games_fish", [](SampleGame& game) { PlayFishSorting(game); }},
    {"knights", "games_knights", [](SampleGame& game) { PlayKnightSwap(game); }},
    {"pipette", "games_pipette", [](SampleGame& game) { PlayColourPipette(game); }},
    {"pairs", "games_pairs", [](SampleGame& game) { PlayPicturePairs(game); }},
    {"ribbons", "games_ribbons", [](SampleGame& game) { PlayThreeRibbons(game); }},
    {"pieces", "games_pieces",
     [](SampleGame& game)
     {
         PlayNinePieces(game, [&](int piece)
                        { return game.HitPoint(("imgTake" + std::to_string(piece)).c_str()); });
     }},
    {"strips", "games_strips", [](SampleGame& game) { PlayFiveStrips(game); }},
    {"hedgehog", "games_hedgehog",
     [](SampleGame& game) {
         PlayHedgehogSearch(game, [&](int n) { return game.HitPoint(("area" + std::to_string(n)).c_str()); });
     }},
};
} // namespace hx::game::test
