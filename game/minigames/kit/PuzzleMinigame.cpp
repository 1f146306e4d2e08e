/*
 * Takes the HUD over when a puzzle starts and gives it back when the puzzle ends. Both HUD
 * activations push a mode, and that push has to be matched by one pop: EndSolved pops for a solved
 * puzzle, PopHudModeIfUnsolved for one left early. The solved flag links the two paths and also
 * ends the default hint and anchor.
 */
#include "game/minigames/kit/PuzzleMinigame.h"

#include "game/interface/MinigamePanel.h"
#include "game/minigames/kit/MinigameHud.h"

namespace hx::game
{
qe::CSceneObject* CPuzzleMinigame::GetHintObject(const char*)
{
    return GetHintObjectDefault();
}

void CPuzzleMinigame::Activate(qe::CSceneView* view)
{
    ViewOnlyActivate(view);
}

void CPuzzleMinigame::StandardActivate(std::int32_t mode, names::StringId titleId, bool alsoSetShown)
{
    CMinigameHud& hud = CMinigameHud::Get();
    hud.PushMode(mode);
    hud.SetPanelTitle(titleId);
    hud.SetHintButtonEnabled(false);
    // At any other difficulty the panel is shown without being handed this minigame, and no skip
    // is prepared.
    if (hud.GetDifficulty() != 0)
    {
        hud.SetSkipShown(false);
        hud.SetPanelShown(true);
        return;
    }
    hud.GetPanel().SetMinigame(this);
    hud.PrepareSkip(true, CMinigameHud::kSkipDurationMs);
    hud.SetSkipShown(true);
    if (alsoSetShown)
    {
        hud.SetPanelShown(true);
    }
}

void CPuzzleMinigame::QuietActivate(std::int32_t mode, names::StringId tipId)
{
    CMinigameHud& hud = CMinigameHud::Get();
    hud.PushMode(mode);
    hud.SetPanelTitle(CMinigameHud::kNoText);
    if (hud.GetDifficulty() == 0)
    {
        hud.GetPanel().SetMinigame(this);
        hud.PrepareSkip(false, CMinigameHud::kSkipDurationMs);
        if (!tipId.IsNone())
        {
            hud.SetPanelTip(tipId);
        }
    }
    // Runs after the difficulty branch, so a skip prepared there stays hidden too.
    hud.SetSkipShown(false);
    hud.SetPanelShown(false);
}

void CPuzzleMinigame::PopHudMode()
{
    CMinigameHud::Get().PopMode();
}

void CPuzzleMinigame::PopHudModeIfUnsolved()
{
    if (!m_Solved)
    {
        PopHudMode();
    }
}

bool CPuzzleMinigame::StoreMousePosition(std::int32_t x, std::int32_t y)
{
    m_CursorX = float(x);
    m_CursorY = float(y);
    // The same answer as the default OnMouseMove.
    return false;
}

void CPuzzleMinigame::Finish()
{
    if (m_State == kStateFinished)
    {
        return;
    }
    // Set before EndSolved, so a call to Finish made while Complete runs returns at the check
    // above.
    m_State = kStateFinished;
    EndSolved();
}

void CPuzzleMinigame::EndSolved(MainObjectAfterEnd main)
{
    Complete();
    PopHudMode();
    // Set after the completion, so during Complete the default hint and anchor still give the main
    // object.
    m_Solved = true;
    if (main == MainObjectAfterEnd::kCleared)
    {
        m_MainObject = nullptr;
    }
}
} // namespace hx::game
