// The glass workshop of the first level through the game window: its door in the lantern room
// leads in, and every picture opens its puzzle's close-up, which its solver plays to the end by
// real clicks; the close-up then closes and the picture gets its solved mark.

#include "tests/game/sample/GlassRooms.h"
#include "tests/game/sample/HallToken.h"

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
    // Solved through its picture, the close-up leaves a line of its own in the say band.
    void Solve(const PicturePuzzle& puzzle)
    {
        const CSayBoxPanel& say = Window()->GetInterface().GetSayBox();
        std::int32_t before = -1;
        PicturePuzzle played = puzzle;
        played.play = [&](PuzzleInput& in)
        {
            before = say.GetLastTextId();
            puzzle.play(in);
        };
        SolvePicture(0, "glass_workshop", played);
        EXPECT_NE(say.GetLastTextId(), before) << puzzle.scene << " ends without a word";
        EXPECT_FALSE(say.GetSayText().empty()) << puzzle.scene;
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
    Solve({"vetrazhi", "glass_vetrazhi", [this](PuzzleInput&) { PlayStainedGlass(*this); }});
}

TEST_F(GlassWorkshop, Journal)
{
    Solve({"zhurnal", "glass_zhurnal", [this](PuzzleInput&) { PlayJournalRoom(*this); }});
}

TEST_F(GlassWorkshop, Boxes)
{
    Solve({"yshik", "glass_yshik", [this](PuzzleInput&) { PlayBoxesRoom(*this); }});
}

TEST_F(GlassWorkshop, SevenPieces)
{
    Solve({"piter", "glass_piter", [this](PuzzleInput&) { PlaySevenPiecesRoom(*this); }});
}

TEST_F(GlassWorkshop, Lyre)
{
    Solve({"lyri", "glass_lyri", [this](PuzzleInput&) { PlayLyreRoom(*this); }});
}

TEST_F(GlassWorkshop, TwoBuckets)
{
    Solve({"vedro", "glass_vedro", [this](PuzzleInput&) { PlayBucketsRoom(*this); }});
}

TEST_F(GlassWorkshop, KeyAndCells)
{
    Solve({"yacheyki", "glass_yacheyki", [this](PuzzleInput&) { PlayKeyCellsRoom(*this); }});
}
} // namespace
} // namespace hx::game::test
