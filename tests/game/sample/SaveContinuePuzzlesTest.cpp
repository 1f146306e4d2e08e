// Saves written after puzzles were solved, continued by a new start of the program: a solved
// puzzle is not made again, so its room must come back as the puzzle left it, pieces where they
// were moved to and in the looks they were given. One puzzle of each way a room is left: the
// first level's tower (pieces moved) and journal (a piece shown and turned) solved before the
// autosave, whose next steps walk into the solved tower; the last level's canvas, whose pieces are
// clips posed where they belong, and the fountain, whose found gems fly away, solved before a quit.
// Each puzzle is played again here, so the list stays short: the rooms' own suites solve the rest.
#include "game/minigames/MGHanoiTurret.h"
#include "tests/game/minigames/CanvasSolver.h"
#include "tests/game/minigames/FruitTowerSolver.h"
#include "tests/game/minigames/JournalSolver.h"
#include "tests/game/sample/CurioRooms.h"
#include "tests/game/sample/SaveContinue.h"

#include <functional>
#include <string_view>

namespace hx::game::test
{
namespace
{
class SaveContinuePuzzles : public SaveContinue
{
public:
    // From a room through a picture into its puzzle, played by the solver, and back to the room.
    void SolveBehind(const char* room, const char* picture, const char* puzzle,
                     const std::function<void()>& play)
    {
        SCOPED_TRACE(puzzle);
        OpenScene(room);
        ClickUntilOpen(picture, puzzle);
        ASSERT_EQ(TopScene(), puzzle);
        SettleScript();
        Frames(4);
        play();
        ASSERT_TRUE(StepUntil([&] { return TopScene() == room; }, 600)) << "the puzzle closes once solved";
        SettleScript();
    }
    void SolveTheFirstLevelsPuzzles()
    {
        PlayLevel(0);
        OpenScene("workshop");
        // The level's opening words.
        CloseSayBoxAt(440, 560);
        SolveBehind("puzzle_parlour", "pic_tower", "parlour_tower",
                    [this]
                    {
                        CMGHanoiTurret* tower = Running<CMGHanoiTurret>();
                        ASSERT_NE(tower, nullptr);
                        ASSERT_TRUE(PlayFruitTower(*this, *tower));
                    });
        SolveBehind("glass_workshop", "pic_zhurnal", "glass_zhurnal",
                    [this] { ASSERT_TRUE(journal::PlayJournal(*this)); });
    }
    // The solved tower's room, as a player goes back to look at it.
    void EnterTheSolvedTower()
    {
        OpenScene("puzzle_parlour");
        ClickUntilOpen("pic_tower", "parlour_tower");
        ASSERT_EQ(TopScene(), "parlour_tower");
        Frames(10);
        SettleScript();
    }
    void SolveTheLastLevelsRooms()
    {
        SolvePicture(2, "music_room", {"polotno", "music_polotno", [this](PuzzleInput& in) {
                                           PlayCanvas(in, PressPoints());
                                       }});
        for (const CurioRoom& room : kCurioRooms)
        {
            if (std::string_view(room.scene) != "MG_HogFontan")
                continue;
            SCOPED_TRACE(room.scene);
            OpenScene("curio_cellar");
            ClickUntilOpen(room.picture, room.scene);
            ASSERT_EQ(TopScene(), room.scene);
            ASSERT_TRUE(StepUntil([&] { return Window()->GetSceneStack().IsZoomSettled(); }, 300));
            Frames(2);
            room.play(*this);
            ASSERT_TRUE(StepUntil([&] { return TopScene() == "curio_cellar"; }, 600))
                << "the room closes once solved";
            SettleScript();
            ASSERT_FALSE(Hidden(room.solved));
        }
    }
};

// The steps of this suite where the table takes the path's.
template <void (SaveContinuePuzzles::*step)()>
constexpr SaveContinue::Steps kStep = static_cast<SaveContinue::Steps>(step);

TEST_F(SaveContinuePuzzles, SolvedPuzzlesComeBackAsTheyWereLeft)
{
    PlayAndContinue({
        {"the first level's puzzles solved, the autosave",
         kStep<&SaveContinuePuzzles::SolveTheFirstLevelsPuzzles>, nullptr, Write::kAutosave, false,
         kStep<&SaveContinuePuzzles::EnterTheSolvedTower>},
        {"the canvas and the curio cellar's rooms solved, quit",
         kStep<&SaveContinuePuzzles::SolveTheLastLevelsRooms>, nullptr, Write::kQuit, false,
         &SaveContinue::Nothing},
    });
}
} // namespace
} // namespace hx::game::test
