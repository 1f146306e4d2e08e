// The music room of the third level through the game window: the door in the tower hall leads in,
// and every picture opens its puzzle's close-up, which its solver plays to the end by real clicks
// and drags; the close-up then closes and the picture gets its solved mark.

#include "tests/game/sample/HallToken.h"
#include "tests/game/sample/MusicRooms.h"
#include "tests/game/sample/SampleGame.h"

namespace hx::game::test
{
namespace
{
// One suite: the application starts once per suite.
class MusicRoom : public SampleGame
{
public:
    // From the music room into the picture's close-up, played there by its solver, and back.
    void Solve(const char* name)
    {
        const MusicPuzzle& puzzle = MusicPuzzleNamed(name);
        SolvePicture(2, "music_room", {puzzle.name, puzzle.scene, [&](PuzzleInput&) { puzzle.play(*this); }});
        hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
    }
};

TEST_F(MusicRoom, TheTowerHallDoorLeadsInAndTheWayOutLeadsBack)
{
    PlayLevel(2);
    ASSERT_EQ(TopScene(), "tower_hall");
    ClickObject("door_music_room");
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "music_room"; }, 300));
    SettleScript();
    ClickObject("pic_kod");
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "music_kod"; }, 300));
    SettleScript();
    ClickObject("to_music_room");
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "music_room"; }, 300))
        << "a puzzle can be left for later";
    SettleScript();
    ClickObject("to_tower_hall");
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "tower_hall"; }, 300));
}

TEST_F(MusicRoom, YarnAndPins)
{
    Solve("klubki");
}

TEST_F(MusicRoom, YarnAndRings)
{
    Solve("klubki2");
}

TEST_F(MusicRoom, Shelves)
{
    Solve("knigi");
}

TEST_F(MusicRoom, CodeLock)
{
    Solve("kod");
}

TEST_F(MusicRoom, MusicBox)
{
    Solve("shkatulka");
}

TEST_F(MusicRoom, CellarStones)
{
    Solve("sklep");
}

TEST_F(MusicRoom, Shells)
{
    Solve("rakushki");
}

TEST_F(MusicRoom, Canvas)
{
    Solve("polotno");
}

TEST_F(MusicRoom, Film)
{
    Solve("photo");
}
} // namespace
} // namespace hx::game::test
