/*
 * Runs a hidden-object scene whose item panel does all the finding: clicks go to the panel, and
 * the per-frame update watches for it to run empty and then completes the minigame once.
 */
#include "game/hog/MG_HOG_Palatka.h"

#include "engine/misc/CodeName.h"
#include "engine/sound/AudioManager.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/SceneBinding.h"

namespace hx::game
{
void CMG_HOG_Palatka::Init()
{
    m_MainObject = kit::FindObject(GetScene(), NameKey("tfon"));
    m_Panel.Init(GetScene());
}

void CMG_HOG_Palatka::Activate(qe::CSceneView* view)
{
    m_View = view;
    QuietActivate(CMinigameHud::kModeMinigameWithInventory, kTipId);
}

void CMG_HOG_Palatka::Update()
{
    if (!m_Panel.Update() || m_Solved)
        return;
    // No items remaining is not enough: pending ones and a running removal also delay the solve.
    if (m_Panel.GetRemainingCount() <= 0 && m_Panel.GetPendingCount() <= 0 && !m_Panel.IsRemoving())
    {
        m_Solved = true;
        PopHudMode();
        Complete();
    }
}

bool CMG_HOG_Palatka::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (!m_Panel.OnClick(float(x), float(y)))
        return false;
    AudioManager::Instance().PlaySound(NameKey(names::Sound("click").c_str()));
    return true;
}
} // namespace hx::game
