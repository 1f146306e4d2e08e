/*
 * Releases the interface's active object during construction, so the command is over once its
 * constructor returns.
 */
#include "game/commands/ClearActiveObject.h"

#include "game/GameWindow.h"
#include "game/interface/ActiveObject.h"
#include "game/interface/Interface.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
CClearActiveObject::CClearActiveObject(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    // A record that carries a pair releases nothing, yet the command still finishes.
    if (record.pairCount == 0)
        if (CGameWindow* game = CGameWindow::Instance())
            game->GetInterface().GetActiveObject().Release();
    Finish();
}
} // namespace hx::game
