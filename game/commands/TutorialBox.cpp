/*
 * Shows a tutorial box from the constructor and polls the tutorial from Update until the box is
 * gone. RunningTutorial is the shared way to reach the tutorial and is asked anew on each use, so
 * no command keeps a pointer between frames.
 */
#include "game/commands/TutorialBox.h"

#include "game/GameWindow.h"
#include "game/interface/Interface.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
CTutorial* RunningTutorial()
{
    CGameWindow* game = CGameWindow::Instance();
    return game != nullptr ? &game->GetInterface().GetTutorial() : nullptr;
}

CTutorialBox::CTutorialBox(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    CTutorial* tutorial = RunningTutorial();
    if (record.pairCount != 5 || tutorial == nullptr)
    {
        Finish();
        return;
    }
    tutorial->Show(ReadFloat(record.Pair(0).value), ReadFloat(record.Pair(1).value),
                   ReadFloat(record.Pair(2).value), ReadFloat(record.Pair(3).value),
                   ReadInt(record.Pair(4).value), true);
}

void CTutorialBox::Update()
{
    if (IsFinished())
        return;
    CTutorial* tutorial = RunningTutorial();
    // Leaving kModeOn ends the wait as well, even if the box still counts as showing.
    if (tutorial == nullptr || tutorial->GetState() != CTutorial::kModeOn || !tutorial->IsShowingBox())
        Finish();
}
} // namespace hx::game
