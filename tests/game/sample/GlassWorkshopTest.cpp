// The glass workshop of the first level through the game window: its door in the lantern room
// leads in, and every picture opens its puzzle's close-up, which its solver plays to the end by
// real clicks; the close-up then closes and the picture gets its solved mark.

#include "tests/game/minigames/BoxesSolver.h"
#include "tests/game/minigames/GlassPanesSolver.h"
#include "tests/game/minigames/JournalSolver.h"
#include "tests/game/minigames/KeyCellsSolver.h"
#include "tests/game/minigames/LyreSolver.h"
#include "tests/game/minigames/PaintBucketsSolver.h"
#include "tests/game/minigames/SevenPiecesSolver.h"
#include "tests/game/sample/HallToken.h"
#include "tests/game/sample/SampleGame.h"

namespace hx::game::test
{
namespace
{
// One suite: the application starts once per suite.
class GlassWorkshop : public SampleGame
{
public:
    // A note of the interface may take the first press, as it does a player's.
    void Pass(const char* object, const char* scene)
    {
        ClickUntilOpen(object, scene, 3, 100);
        ASSERT_EQ(TopScene(), scene);
        SettleScript();
    }
    void Solve(const PicturePuzzle& puzzle)
    {
        SolvePicture(0, "glass_workshop", puzzle);
        hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
    }
};

TEST_F(GlassWorkshop, TheLanternRoomDoorLeadsInAndTheWayOutLeadsBack)
{
    PlayLevel(0);
    OpenScene("lantern_room");
    Pass("to_glass_workshop", "glass_workshop");
    Pass("pic_yshik", "glass_yshik");
    Pass("to_glass_workshop", "glass_workshop"); // a puzzle can be left for later
    Pass("to_lantern_room", "lantern_room");
}

TEST_F(GlassWorkshop, StainedGlass)
{
    Solve({"vetrazhi", "glass_vetrazhi", [](PuzzleInput& in) { EXPECT_TRUE(panes::PlayGlassPanes(in)); }});
}

TEST_F(GlassWorkshop, Journal)
{
    Solve({"zhurnal", "glass_zhurnal", [](PuzzleInput& in) { EXPECT_TRUE(journal::PlayJournal(in)); }});
}

TEST_F(GlassWorkshop, Boxes)
{
    Solve({"yshik", "glass_yshik", [](PuzzleInput& in) { EXPECT_TRUE(boxes::PlayBoxes(in)); }});
}

TEST_F(GlassWorkshop, SevenPieces)
{
    Solve({"piter", "glass_piter", [](PuzzleInput& in) { EXPECT_TRUE(pieces::PlaySevenPieces(in)); }});
}

TEST_F(GlassWorkshop, Lyre)
{
    Solve({"lyri", "glass_lyri", [](PuzzleInput& in) { EXPECT_TRUE(lyre::PlayLyre(in)); }});
}

TEST_F(GlassWorkshop, TwoBuckets)
{
    Solve({"vedro", "glass_vedro", [](PuzzleInput& in) { EXPECT_TRUE(buckets::PlayPaintBuckets(in)); }});
}

TEST_F(GlassWorkshop, KeyAndCells)
{
    Solve({"yacheyki", "glass_yacheyki", [](PuzzleInput& in) { EXPECT_TRUE(keycells::PlayKeyCells(in)); }});
}
} // namespace
} // namespace hx::game::test
