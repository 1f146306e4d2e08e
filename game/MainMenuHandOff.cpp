/*
 * Creates the main menu and, on request, sets its credits flag, which counts from the next
 * refresh.
 */
#include "game/MainMenuHandOff.h"

#include "game/MainMenuWindow.h"

namespace hx::game
{
RefPtr<gui::CBaseWindow> CreateMainMenuWindow(bool showCredits)
{
    RefPtr<CMainMenuWindow> menu(new CMainMenuWindow);
    if (showCredits)
        menu->SetShowCredits();
    return RefPtr<gui::CBaseWindow>(menu.Get());
}
} // namespace hx::game
