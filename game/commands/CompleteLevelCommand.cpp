/*
 * Marks the level complete on the game window from the constructor and finishes, without reading
 * the record's pairs.
 */
#include "game/commands/CompleteLevelCommand.h"

#include "game/GameWindow.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
CCompleteLevelCommand::CCompleteLevelCommand(const qe::NamedCommandRecord&, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    if (CGameWindow* game = CGameWindow::Instance())
        game->SetLevelComplete();
    Finish();
}
} // namespace hx::game
