/*
 * Opens the say box's portrait in the constructor, then polls it from Update and finishes once it
 * is no longer shown.
 */
#include "game/commands/SayPersonazh.h"

#include "game/GameWindow.h"
#include "game/interface/Interface.h"
#include "game/interface/SayBoxPanel.h"
#include "qe/ScriptDataFormat.h"

#include <string>

namespace hx::game
{
CSayPersonazh::CSayPersonazh(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    CGameWindow* game = CGameWindow::Instance();
    if (record.pairCount != 3 || game == nullptr)
    {
        Finish();
        return;
    }
    // ShowPortrait takes the person first, although the record lists it last.
    game->GetInterface().GetSayBox().ShowPortrait(std::string(record.Pair(2).value.View()),
                                                  ReadInt(record.Pair(0).value), ReadInt(record.Pair(1).value));
}

void CSayPersonazh::Update()
{
    if (IsFinished())
        return;
    CGameWindow* game = CGameWindow::Instance();
    // A game window that is gone also ends the command, which would otherwise have nothing left to
    // wait for.
    if (game == nullptr || !game->GetInterface().GetSayBox().IsPortraitShown())
        Finish();
}
} // namespace hx::game
