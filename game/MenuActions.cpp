/*
 * Gives the menus one replaceable object through which they start a game or quit. It begins as a
 * plain CMenuActions, and installing null puts a plain one back, so Get can dereference without a
 * test.
 */
#include "game/MenuActions.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/GameWindow.h"

namespace hx::game
{
namespace
{
std::unique_ptr<CMenuActions>& Installed()
{
    static std::unique_ptr<CMenuActions> actions = std::make_unique<CMenuActions>();
    return actions;
}
} // namespace

void CMenuActions::StartGame()
{
    core::CApplication* application = core::CApplication::GetInstance();
    if (application == nullptr)
    {
        CLog::Instance().Write("game", kLogWarning, "No application to start a game in");
        return;
    }
    RefPtr<CGameWindow> game(new CGameWindow);
    // The game is loaded or started before its window becomes the root.
    game->ContinueOrNewGame();
    application->SwitchToWindow(game.Get());
}

void CMenuActions::QuitApplication()
{
    if (core::CApplication* application = core::CApplication::GetInstance())
    {
        application->Quit();
    }
}

CMenuActions& CMenuActions::Get()
{
    return *Installed();
}

void CMenuActions::Install(std::unique_ptr<CMenuActions> actions)
{
    // The previous object is destroyed here, so no reference from Get may be kept across this
    // call.
    Installed() = actions ? std::move(actions) : std::make_unique<CMenuActions>();
}
} // namespace hx::game
