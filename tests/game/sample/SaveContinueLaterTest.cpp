// The second level's saves continued by a new start of the program: the cauldron half-filled when
// the player leaves to the main menu (a save names the main scene and the cauldron keeps no state,
// so the game continues in the garden with the cauldron empty, and the solver fills it from there),
// the autosave after the cauldron, and the game menu with the shears and the four tokens taken,
// whose next steps end the level.
#include "tests/game/sample/SaveContinue.h"

namespace hx::game::test
{
namespace
{
TEST_F(SaveContinue, TheSecondLevelContinuesAsItWasLeft)
{
    PlayAndContinue({
        {"the cauldron half-filled, to the main menu", &SaveContinue::StartTheSecondLevel,
         &SaveContinue::FillTheCauldronHalf, Write::kMainMenu, true, &SaveContinue::SolveTheCauldron},
        {"the autosave after the cauldron", &SaveContinue::Nothing, nullptr, Write::kAutosave, false,
         &SaveContinue::FetchTheShears},
        {"the game menu with the shears and the tokens", &SaveContinue::EarnTheGardenTokens, nullptr,
         Write::kGameMenu, false, &SaveContinue::EndTheSecondLevel},
    });
}
} // namespace
} // namespace hx::game::test
