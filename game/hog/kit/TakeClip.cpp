/*
 * Moves a flying item by fixed steps, sets up the HUD for a scene and plays a clip through once.
 * The clip object is used in the order Bind, Restart, then Step on each frame. Its own elapsed
 * count, not the clip's clock, sets the clip's time and ends the play.
 */
#include "game/hog/kit/TakeClip.h"

#include "game/Minigame.h"
#include "game/interface/MinigamePanel.h"
#include "game/minigames/kit/MinigameHud.h"
#include "qe/ClipObject.h"

#include <cmath>

namespace hx::game
{
namespace hog
{
bool StepTowards(FloatPoint& at, FloatPoint target, float step)
{
    const float dx = target.x - at.x;
    const float dy = target.y - at.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Going from (0, 0) to (30, 40) with step 10, the distance is 50 and the point moves to (6,
    // 8). Landing exactly when the rest fits in one step prevents overshooting.
    if (distance > step)
    {
        at.x += dx / distance * step;
        at.y += dy / distance * step;
        return false;
    }
    at = target;
    return true;
}

void TakeFlyPanel(CMinigame& minigame, names::StringId tipId, bool panelShown)
{
    CMinigameHud& hud = CMinigameHud::Get();
    if (hud.GetDifficulty() == 0)
    {
        hud.GetPanel().SetMinigame(&minigame);
        hud.PrepareSkip(false, CMinigameHud::kSkipDurationMs);
        hud.SetPanelTip(tipId);
        hud.SetSkipShown(false);
        if (!panelShown)
            hud.SetPanelShown(false);
        return;
    }
    hud.SetSkipShown(false);
    hud.SetPanelShown(panelShown);
}
} // namespace hog

void CTakeClip::Bind(qe::CClipObject* clip)
{
    m_Clip = clip;
    m_Duration = clip != nullptr ? clip->GetDuration() : 0;
    m_Elapsed = 0;
    m_Playing = false;
}

void CTakeClip::Restart()
{
    if (m_Clip == nullptr)
        return;
    m_Elapsed = 0;
    m_Playing = true;
    m_Clip->GetClip().SetTime(0);
    m_Clip->GetClip().Stop();
    m_Clip->GetClip().Play();
}

void CTakeClip::Step(std::int32_t dt)
{
    if (!m_Playing || m_Clip == nullptr)
        return;
    m_Elapsed += dt;
    m_Clip->GetClip().Update();
    m_Clip->GetClip().SetTime(m_Elapsed);
    // The comparison is strict, so a frame that lands exactly on the duration still shows the
    // clip's end.
    if (m_Elapsed > m_Duration)
    {
        m_Playing = false;
        m_Elapsed = 0;
        m_Clip->GetClip().SetTime(0);
        m_Clip->GetClip().Stop();
    }
}
} // namespace hx::game
