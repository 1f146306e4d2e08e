/*
 * Reads the record's one value as a number and closes that target in the notepad during
 * construction.
 */
#include "game/commands/CloseTarget.h"

#include "game/GameWindow.h"
#include "game/interface/Interface.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
CCloseTarget::CCloseTarget(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    // Ends the command even when nothing below runs.
    Finish();
    if (record.pairCount == 1)
        if (CGameWindow* game = CGameWindow::Instance())
            game->GetInterface().GetNotepad().CloseTarget(ReadInt(record.Pair(0).value));
}
} // namespace hx::game
