#include "game/MainMenuHandOff.h"

namespace hx::game
{
RefPtr<gui::CBaseWindow> CreateMainMenuWindow(bool showCredits)
{
    return RefPtr<gui::CBaseWindow>(new gui::CBaseWindow(showCredits ? "main_menu_credits" : "main_menu"));
}
} // namespace hx::game
