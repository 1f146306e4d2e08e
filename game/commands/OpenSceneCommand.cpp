/*
 * Passes the record's one scene name to the window's scene-view stack during construction.
 */
#include "game/commands/OpenSceneCommand.h"

#include "game/GameWindow.h"
#include "game/SceneViewStack.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
COpenSceneCommand::COpenSceneCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    if (record.pairCount == 1)
        if (CGameWindow* game = CGameWindow::Instance())
            game->GetSceneStack().OpenSceneByName(record.Pair(0).value);
    // Ends the command whether or not a scene was asked for.
    Finish();
}
} // namespace hx::game
