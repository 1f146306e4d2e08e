/*
 * Keeps two names at construction and applies them to the notepad's map at the first update.
 */
#include "game/commands/OpenCheckPoint.h"

#include "game/GameWindow.h"
#include "game/interface/Interface.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
COpenCheckPoint::COpenCheckPoint(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    if (record.pairCount != 2)
    {
        // Finished here, the command makes Update return before it touches the map.
        Finish();
        return;
    }
    // Stored because Update is not given the record.
    m_Scene = record.Pair(0).value;
    m_State = record.Pair(1).value;
}

void COpenCheckPoint::Update()
{
    if (IsFinished())
        return;
    if (CGameWindow* game = CGameWindow::Instance())
        game->GetInterface().GetNotepad().GetMap().OpenCheckPoint(m_Scene.View(), m_State.View());
    Finish();
}
} // namespace hx::game
