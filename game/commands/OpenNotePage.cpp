/*
 * Keeps the page name at construction and has the notepad open that page at the first update.
 */
#include "game/commands/OpenNotePage.h"

#include "game/GameWindow.h"
#include "game/interface/Interface.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
COpenNotePage::COpenNotePage(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    if (record.pairCount != 1)
    {
        // Without exactly one pair there is no name, so the update does nothing.
        Finish();
        return;
    }
    m_Name = record.Pair(0).value;
}

void COpenNotePage::Update()
{
    if (IsFinished())
        return;
    if (CGameWindow* game = CGameWindow::Instance())
        game->GetInterface().GetNotepad().OpenPage(m_Name.c_str());
    Finish();
}
} // namespace hx::game
