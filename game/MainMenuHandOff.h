#pragma once

#include "engine/gui/BaseWindow.h"
#include "engine/misc/RefPtr.h"

namespace hx::game
{
// The window the game leaves to: the main menu, told to show the credits first when the game was
// just finished. Main thread only.
RefPtr<gui::CBaseWindow> CreateMainMenuWindow(bool showCredits);
} // namespace hx::game
