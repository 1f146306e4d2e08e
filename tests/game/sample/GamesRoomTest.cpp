// The games room of the sample game through the game window: entered from the greenhouse, each
// picture opens its puzzle's close-up, the puzzle's solver plays it to the end, the close-up
// closes and the picture gets its solved mark.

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

namespace hx::game::test
{
namespace
{
struct RoomRow
{
    const char* key;
    const char* room;
    std::function<void(PuzzleInput&)> play;
};

const RoomRow kRooms[] = {
    {"fish", "games_fish", [](PuzzleInput& in) { PlayFishSorting(in); }},
    {"knights", "games_knights", [](PuzzleInput& in) { PlayKnightSwap(in); }},
    {"pipette", "games_pipette", [](PuzzleInput& in) { PlayColourPipette(in); }},
    {"pairs", "games_pairs", [](PuzzleInput& in) { PlayPicturePairs(in); }},
    {"ribbons", "games_ribbons", [](PuzzleInput& in) { PlayThreeRibbons(in); }},
    {"pieces", "games_pieces", [](PuzzleInput& in) { PlayNinePieces(in); }},
    {"strips", "games_strips", [](PuzzleInput& in) { PlayFiveStrips(in); }},
    {"hedgehog", "games_hedgehog", [](PuzzleInput& in) { PlayHedgehogSearch(in); }},
};

using GamesRoom = SampleGame;

TEST_F(GamesRoom, TheGreenhouseDoorLeadsInAndTheAreaBack)
{
    PlayLevel(1);
    OpenScene("greenhouse");
    ClickObject("games_door");
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "games_room"; }, 300));
    SettleScript();
    ClickObject("to_greenhouse");
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "greenhouse"; }, 300));
}

TEST_F(GamesRoom, EachPuzzleIsPlayedToTheEndAndMarkedSolved)
{
    PlayLevel(1);
    OpenScene("games_room");
    for (const RoomRow& row : kRooms)
    {
        SCOPED_TRACE(row.room);
        const std::string picture = std::string("pic_") + row.key;
        const std::string mark = std::string("solved_") + row.key;
        EXPECT_TRUE(Hidden(mark.c_str()));
        ClickObject(picture.c_str());
        ASSERT_TRUE(StepUntil([&] { return TopScene() == row.room; }, 300));
        SettleScript();
        row.play(*this);
        EXPECT_TRUE(StepUntil([&] { return TopScene() == "games_room"; }, 600)) << "the close-up closes";
        SettleScript();
        EXPECT_FALSE(Hidden(mark.c_str()));
    }
    EXPECT_TRUE(Shown().empty()) << "no message boxes";
}
} // namespace
} // namespace hx::game::test
