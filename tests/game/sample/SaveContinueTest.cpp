// The first level's saves continued by a new start of the program: its start, the autosave in the
// ship's hold, the workbench's list left half-found when the program quits, the word shelf killed
// a moment after its finds (it keeps every move, so the kill must lose none), and the game menu
// opened after the galleries' tokens and the talk with the lamplighter, whose next steps end the
// level.
#include "tests/game/sample/SaveContinue.h"

namespace hx::game::test
{
namespace
{
TEST_F(SaveContinue, TheFirstLevelContinuesAsItWasLeft)
{
    PlayAndContinue({
        {"the level's start", &SaveContinue::StartTheFirstLevel, nullptr, Write::kLevelStart, false,
         &SaveContinue::TakeTheKey},
        {"the autosave in the hold", &SaveContinue::OpenTheHoldsChest, nullptr, Write::kAutosave, false,
         &SaveContinue::ClimbToTheWorkshop},
        {"the workbench half-found, quit", &SaveContinue::EnterTheWorkbench,
         &SaveContinue::FindTwoOnTheWorkbench, Write::kQuit, false, &SaveContinue::FinishTheWorkbench},
        {"the word shelf, killed half a second after three finds", &SaveContinue::EnterTheWordShelf,
         &SaveContinue::FindThreeWords, Write::kKill, false, &SaveContinue::FindAWordAndLeave},
        {"the game menu after the tokens and the talk", &SaveContinue::EarnTheTokensAndTalk, nullptr,
         Write::kGameMenu, false, &SaveContinue::EndTheFirstLevel},
    });
}
} // namespace
} // namespace hx::game::test
