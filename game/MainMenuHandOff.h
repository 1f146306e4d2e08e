#pragma once

#include "engine/gui/BaseWindow.h"
#include "engine/misc/RefPtr.h"

namespace hx::game
{
// The window the game leaves to: the main menu, told to show the credits first when the game was
// just finished. Until the menu windows are in, it is a plain empty window whose id says which
// ("main_menu" or "main_menu_credits"). Main thread only.
RefPtr<gui::CBaseWindow> CreateMainMenuWindow(bool showCredits);
} // namespace hx::game
