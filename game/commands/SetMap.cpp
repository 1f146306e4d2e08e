/*
 * Passes a page name to the interface from the constructor; the command counts as finished before
 * the arguments are even checked, so every path ends it.
 */
#include "game/commands/SetMap.h"

#include "game/GameWindow.h"
#include "game/interface/Interface.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
CSetMap::CSetMap(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    Finish();
    if (record.pairCount == 1)
        if (CGameWindow* game = CGameWindow::Instance())
            game->GetInterface().SelectMap(record.Pair(0).value.c_str());
}
} // namespace hx::game
