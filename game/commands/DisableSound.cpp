/*
 * Forwards the record's one sound id to the game window during construction and finishes, even
 * when the pair count differs.
 */
#include "game/commands/DisableSound.h"

#include "game/GameWindow.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
CDisableSound::CDisableSound(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    if (record.pairCount == 1)
        if (CGameWindow* game = CGameWindow::Instance())
            game->StopBackgroundSound(record.Pair(0).value);
    Finish();
}
} // namespace hx::game
