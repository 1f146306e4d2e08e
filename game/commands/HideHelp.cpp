/*
 * Hides the interface's help frame from the constructor; the record goes unread, and the command
 * finishes even without a game window.
 */
#include "game/commands/HideHelp.h"

#include "game/GameWindow.h"
#include "game/interface/HelpFrame.h"
#include "game/interface/Interface.h"

namespace hx::game
{
CHideHelp::CHideHelp(const qe::NamedCommandRecord&, qe::CScene* scene, void* context) : CCommandBase(scene, context)
{
    if (CGameWindow* game = CGameWindow::Instance())
        game->GetInterface().GetHelpFrame().Hide();
    Finish();
}
} // namespace hx::game
