/*
 * Starts a cut-scene in the constructor, then polls the game window at each update until none is
 * playing.
 */
#include "game/commands/CutSceneCommand.h"

#include "game/GameWindow.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
CCutSceneCommand::CCutSceneCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    if (CGameWindow* game = CGameWindow::Instance())
        game->PlayCutscene(record.pairCount > 0 ? record.Pair(0).value.c_str() : "");
}

void CCutSceneCommand::Update()
{
    if (IsFinished())
        return;
    const CGameWindow* game = CGameWindow::Instance();
    // A missing window counts as stopped, so the command does not wait for it.
    if (game == nullptr || !game->IsCutscenePlaying())
        Finish();
}
} // namespace hx::game
