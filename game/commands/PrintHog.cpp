/*
 * Records a target in the notepad at construction and gives the same text id to the inventory's
 * task line at the first update.
 */
#include "game/commands/PrintHog.h"

#include "game/GameWindow.h"
#include "game/interface/Interface.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
CPrintHog::CPrintHog(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    CGameWindow* game = CGameWindow::Instance();
    if (record.pairCount != 1 || game == nullptr)
    {
        Finish();
        return;
    }
    // Kept in a member because the update needs the number again.
    m_TextId = ReadInt(record.Pair(0).value);
    game->GetInterface().GetNotepad().PushTarget(m_TextId);
}

void CPrintHog::Update()
{
    if (IsFinished())
        return;
    if (CGameWindow* game = CGameWindow::Instance())
        game->GetInterface().GetInventory().SetTask(m_TextId);
    Finish();
}
} // namespace hx::game
