/*
 * Closes the interface's text box from the constructor, whatever pairs the record carries, and
 * finishes even without a game window.
 */
#include "game/commands/CloseSayBox.h"

#include "game/GameWindow.h"
#include "game/interface/Interface.h"
#include "game/interface/SayBoxPanel.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
CCloseSayBox::CCloseSayBox(const qe::NamedCommandRecord&, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    if (CGameWindow* game = CGameWindow::Instance())
        game->GetInterface().GetSayBox().Close();
    Finish();
}
} // namespace hx::game
