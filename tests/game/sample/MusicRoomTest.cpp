// The music room of the third level through the game window: the door in the tower hall leads in,
// and every picture opens its puzzle's close-up, which its solver plays to the end by real clicks
// and drags; the close-up then closes and the picture gets its solved mark.

#include "tests/game/minigames/CanvasSolver.h"
#include "tests/game/minigames/CellarKeysSolver.h"
#include "tests/game/minigames/CodeLockSolver.h"
#include "tests/game/minigames/FilmFramesSolver.h"
#include "tests/game/minigames/MarkRowsSolver.h"
#include "tests/game/minigames/MusicBoxSolver.h"
#include "tests/game/minigames/ShellPairsSolver.h"
#include "tests/game/minigames/YarnBallsSolver.h"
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
    void Solve(const PicturePuzzle& puzzle) { SolvePicture(2, "music_room", puzzle); }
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
    Solve({"klubki", "music_klubki", [](PuzzleInput& in) { PlayThreadRing(in); }});
}

TEST_F(MusicRoom, YarnAndRings)
{
    Solve({"klubki2", "music_klubki2", [](PuzzleInput& in) { PlayLineRing(in); }});
}

TEST_F(MusicRoom, Shelves)
{
    Solve({"knigi", "music_knigi", [](PuzzleInput& in) { PlayMarkRows(in); }});
}

TEST_F(MusicRoom, CodeLock)
{
    Solve({"kod", "music_kod", [](PuzzleInput& in) { PlayCodeLock(in); }});
}

TEST_F(MusicRoom, MusicBox)
{
    Solve({"shkatulka", "music_shkatulka", [](PuzzleInput& in) { PlayMusicBox(in); }});
}

TEST_F(MusicRoom, CellarStones)
{
    Solve({"sklep", "music_sklep", [](PuzzleInput& in) { PlayCellar(in); }});
}

TEST_F(MusicRoom, Shells)
{
    Solve({"rakushki", "music_rakushki", [this](PuzzleInput& in) { PlayShellPairs(in, 12, PressPoints()); }});
}

TEST_F(MusicRoom, Canvas)
{
    Solve({"polotno", "music_polotno", [this](PuzzleInput& in) { PlayCanvas(in, PressPoints()); }});
}

TEST_F(MusicRoom, Film)
{
    Solve({"photo", "music_photo", [this](PuzzleInput& in) { PlayFilm(in, 3, PressPoints()); }});
}
} // namespace
} // namespace hx::game::test
