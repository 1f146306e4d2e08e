/*
 * Passes the record's one scene name to the window's scene-view stack during construction.
 */
#include "game/commands/CloseMinisceneCommand.h"

#include "game/GameWindow.h"
#include "game/SceneViewStack.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
CCloseMinisceneCommand::CCloseMinisceneCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    if (record.pairCount == 1)
        if (CGameWindow* game = CGameWindow::Instance())
            game->GetSceneStack().CloseSceneByName(record.Pair(0).value);
    // Reached on every path, because the empty Update could not end the command later.
    Finish();
}
} // namespace hx::game
