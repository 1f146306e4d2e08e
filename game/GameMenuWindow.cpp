/*
 * Holds the voice group paused while the menu is open and turns button presses into resume,
 * settings or exit. The constructor pauses the group, and each way out has to settle it again:
 * Resume lets it go on, the exit stops it. Resume also unpauses the game, if there is one.
 */
#include "game/GameMenuWindow.h"

#include "engine/core/GuiManager.h"
#include "engine/gui/Widget.h"
#include "engine/sound/AudioManager.h"
#include "game/GameWindow.h"
#include "game/OptionsWindow.h"
#include "game/WindowDescription.h"

#include <cstring>

namespace hx::game
{
namespace
{
const NameKey& VoiceGroup()
{
    static const NameKey group("voice");
    return group;
}

bool IsPressOf(const char* name, gui::CWidget* sender, const char* id)
{
    // The length is tested before the text is read, so a sender without an id matches no button.
    return std::strcmp(name, "pressed") == 0 && sender != nullptr && sender->GetId().Length() > 0 &&
           std::strcmp(reinterpret_cast<const char*>(sender->GetId().TextBytes()), id) == 0;
}
} // namespace

CGameMenuWindow::CGameMenuWindow()
{
    LoadWindowDescription(*this, "GameMenuWindow");
    AudioManager::Instance().PauseGroup(VoiceGroup(), true);
    DoLayout();
    // Set after the layout, so 455 by 350 holds whatever size the layout gave.
    SetSize(kWidth, kHeight);
}

void CGameMenuWindow::OnShow()
{
    gui::CWindow::OnShow();
    PlaceOnDesignScreen(*this);
}

void CGameMenuWindow::Resume()
{
    if (CGameWindow* game = CGameWindow::Instance())
    {
        game->SetPaused(false);
    }
    AudioManager::Instance().PauseGroup(VoiceGroup(), false);
    AddFlags(gui::widget_flags::Removed);
}

void CGameMenuWindow::OnEvent(const char* name, gui::CWidget* sender)
{
    if (std::strcmp(name, "pressed") == 0)
    {
        PlayClickSound();
    }
    if (IsPressOf(name, sender, "button_resume"))
    {
        Resume();
    }
    else if (IsPressOf(name, sender, "button_settings"))
    {
        // The menu stays open beneath the options, and speech stays paused.
        ShowModal(RefPtr<gui::CBaseWindow>(new COptionsWindow()));
    }
    else if (IsPressOf(name, sender, "button_main_menu"))
    {
        // Stopped, not unpaused, so the interrupted speech does not go on in the main menu.
        AudioManager::Instance().StopGroup(VoiceGroup(), 0.0f);
        if (CGameWindow* game = CGameWindow::Instance())
        {
            game->ExitToMainMenu();
        }
    }
}

bool CGameMenuWindow::OnKeyDown(int keyCode, int, std::uint32_t, bool)
{
    if (keyCode == gui::key::Escape)
    {
        Resume();
    }
    return true;
}
} // namespace hx::game
