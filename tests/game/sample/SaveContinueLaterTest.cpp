// The later levels' saves continued by a new start of the program: the cauldron half-filled when
// the player leaves to the main menu (a save names the main scene and the cauldron keeps no state,
// so the game continues in the garden with the cauldron empty, and the solver fills it from there),
// the autosave after the cauldron, the game menu with the shears taken, whose next steps end the
// level, the last level's start, and a quit in the observatory, whose next steps end the game.
#include "tests/game/sample/SaveContinue.h"

namespace hx::game::test
{
namespace
{
TEST_F(SaveContinue, TheLaterLevelsContinueAsTheyWereLeft)
{
    PlayAndContinue({
        {"the cauldron half-filled, to the main menu", &SaveContinue::StartTheSecondLevel,
         &SaveContinue::FillTheCauldronHalf, Write::kMainMenu, true, &SaveContinue::SolveTheCauldron},
        {"the autosave after the cauldron", &SaveContinue::Nothing, nullptr, Write::kAutosave, false,
         &SaveContinue::FetchTheShears},
        {"the game menu with the shears", &SaveContinue::Nothing, nullptr, Write::kGameMenu, false,
         &SaveContinue::EndTheSecondLevel},
        {"the last level's start", &SaveContinue::Nothing, nullptr, Write::kLevelStart, false,
         &SaveContinue::TakeTheLens},
        {"the observatory, quit", &SaveContinue::ClimbToTheObservatory, nullptr, Write::kQuit, false,
         &SaveContinue::EndTheGame},
    });
}
} // namespace
} // namespace hx::game::test
