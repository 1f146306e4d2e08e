/*
 * Pushes the hidden mode onto the interface from the constructor, then finishes.
 */
#include "game/commands/HideHud.h"

#include "game/GameWindow.h"
#include "game/interface/Interface.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
CHideHud::CHideHud(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    // A record with any pair leaves the mode as it was.
    if (record.pairCount == 0)
        if (CGameWindow* game = CGameWindow::Instance())
            game->GetInterface().PushMode(CInterface::kModeHidden);
    Finish();
}
} // namespace hx::game
