/*
 * Puts the tutorial question on screen and holds the command until it is answered, keeping the
 * tutorial's asking flag set for that time.
 */
#include "game/commands/TutorialDialog.h"

#include "game/commands/TutorialBox.h"
#include "game/interface/Tutorial.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
CTutorialDialog::CTutorialDialog(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    CTutorial* tutorial = RunningTutorial();
    if (record.pairCount != 1 || tutorial == nullptr)
    {
        Finish();
        return;
    }
    tutorial->SetAsking(true);
    // Update ends the command in any state but kModeOn, so a declined tutorial is switched back on
    // before the question is shown.
    if (tutorial->GetState() == CTutorial::kModeDeclined)
        tutorial->SetState(CTutorial::kModeOn);
    tutorial->Show(640.0f, 400.0f, 0.0f, 0.0f, ReadInt(record.Pair(0).value), false);
}

void CTutorialDialog::Update()
{
    if (IsFinished())
        return;
    CTutorial* tutorial = RunningTutorial();
    if (tutorial != nullptr && tutorial->GetState() == CTutorial::kModeOn && tutorial->IsShowingBox())
        return;
    // Cleared however the question ended, so that the flag does not outlast this command.
    if (tutorial != nullptr)
        tutorial->SetAsking(false);
    Finish();
}
} // namespace hx::game
