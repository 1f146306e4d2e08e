// The last level's saves continued by a new start of the program: its start, the music room's code
// lock half-pressed when the player leaves to the main menu (a puzzle room is a main scene, so the
// game continues in it; the lock keeps no state and starts over), and a quit in the observatory
// with the four tokens, whose next steps end the game.
#include "tests/game/sample/SaveContinue.h"

namespace hx::game::test
{
namespace
{
TEST_F(SaveContinue, TheLastLevelContinuesAsItWasLeft)
{
    PlayAndContinue({
        {"the level's start", &SaveContinue::StartTheLastLevel, nullptr, Write::kLevelStart, false,
         &SaveContinue::TakeTheLens},
        {"the code lock half-pressed, to the main menu", &SaveContinue::EnterTheCodeLock,
         &SaveContinue::PressHalfTheCode, Write::kMainMenu, true, &SaveContinue::OpenTheCodeLock},
        {"the observatory, quit", &SaveContinue::EarnTheTowerTokensFromTheMusicRoom, nullptr, Write::kQuit,
         false, &SaveContinue::EndTheGame},
    });
}
} // namespace
} // namespace hx::game::test
