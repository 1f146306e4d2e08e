/*
 * Hands one text id to the say box and finishes in the constructor, so it never waits for the text
 * to go away; with another pair count or no game window it ends without showing anything.
 */
#include "game/commands/SayCommand.h"

#include "game/GameWindow.h"
#include "game/interface/Interface.h"
#include "game/interface/SayBoxPanel.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
CSayCommand::CSayCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    if (record.pairCount == 1)
        if (CGameWindow* game = CGameWindow::Instance())
            game->GetInterface().GetSayBox().SayText(ReadInt(record.Pair(0).value), -1);
    Finish();
}
} // namespace hx::game
