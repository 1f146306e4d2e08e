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

#include <functional>

namespace hx::game::test
{
namespace
{
struct MusicRoomPuzzle
{
    const char* name;  // the picture "pic_<name>", the mark "solved_<name>"
    const char* scene; // its close-up
    std::function<void(PuzzleInput&)> play;
};

const MusicRoomPuzzle kPuzzles[] = {
    {"klubki", "music_klubki", [](PuzzleInput& in) { PlayThreadRing(in); }},
    {"klubki2", "music_klubki2", [](PuzzleInput& in) { PlayLineRing(in); }},
    {"knigi", "music_knigi", [](PuzzleInput& in) { PlayMarkRows(in); }},
    {"kod", "music_kod", [](PuzzleInput& in) { PlayCodeLock(in); }},
    {"shkatulka", "music_shkatulka", [](PuzzleInput& in) { PlayMusicBox(in); }},
    {"sklep", "music_sklep", [](PuzzleInput& in) { PlayCellar(in); }},
    {"rakushki", "music_rakushki", [](PuzzleInput& in) { PlayShellPairs(in); }},
    {"polotno", "music_polotno", [](PuzzleInput& in) { PlayCanvas(in); }},
    {"photo", "music_photo", [](PuzzleInput& in) { PlayFilm(in, 3); }},
};

class MusicRoom : public SampleGame, public ::testing::WithParamInterface<MusicRoomPuzzle>
{
};

TEST_F(SampleGame, TheTowerHallDoorLeadsIntoTheMusicRoomAndBack)
{
    PlayLevel(2);
    ASSERT_EQ(TopScene(), "tower_hall");
    ClickObject("door_music_room");
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "music_room"; }, 300));
    SettleScript();
    ClickObject("to_tower_hall");
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "tower_hall"; }, 300));
}

TEST_P(MusicRoom, ThePicturesPuzzleIsPlayedToTheEndAndMarkedSolved)
{
    PlayLevel(2);
    OpenScene("music_room");
    EXPECT_TRUE(Hidden((std::string("solved_") + GetParam().name).c_str()));
    ClickObject((std::string("pic_") + GetParam().name).c_str());
    ASSERT_TRUE(StepUntil([&] { return TopScene() == GetParam().scene; }, 300));
    ASSERT_TRUE(StepUntil([&] { return Window()->GetSceneStack().IsZoomSettled(); }, 300));
    Frames(2);
    GetParam().play(*this);
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "music_room"; }, 600))
        << "the close-up closes once solved";
    SettleScript();
    EXPECT_FALSE(Hidden((std::string("solved_") + GetParam().name).c_str()));
}

INSTANTIATE_TEST_SUITE_P(Each, MusicRoom, ::testing::ValuesIn(kPuzzles),
                         [](const ::testing::TestParamInfo<MusicRoomPuzzle>& info)
                         { return std::string(info.param.name); });
} // namespace
} // namespace hx::game::test
