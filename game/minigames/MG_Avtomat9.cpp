/*
 * Turns a clip between stops that lie half its length apart, at presses on a left and a right
 * area. A press changes m_Position at once and sets a start and a target time; Update then moves
 * m_ClipTime towards the target by the frame time, and Stop ends the turn and says the new
 * position's text. The clip's time is set from m_ClipTime, which is how a left turn runs it
 * backwards.
 */
#include "game/minigames/MG_Avtomat9.h"

#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "game/minigames/kit/ScenePoint.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

namespace hx::game
{
void CMG_Avtomat9::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey(""));
    m_LeftArea = kit::RequireArea(scene, NameKey("aleft"));
    m_RightArea = kit::RequireArea(scene, NameKey("aright"));
    m_Left = kit::RequireImage(scene, NameKey("left"));
    m_Right = kit::RequireImage(scene, NameKey("right"));
    m_State = State::kAtRest;
    m_Position = 0;
    m_Clip = kit::RequireClip(scene, NameKey("clip"));
    // A clip with nothing to play reports -1: the half is then 0 and every turn ends at once.
    m_HalfLength = m_Clip != nullptr ? m_Clip->GetDuration() / 2 : 0;
    m_ClipTime = 0;
    m_Enabled = true;
}

bool CMG_Avtomat9::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (!m_Enabled)
    {
        return false;
    }
    const FloatPoint at = kit::ToScene(m_View, x, y);
    // Presses during a turn are refused, so the position and target cannot change midway. The
    // range test keeps m_Position a valid index for the text table in Stop.
    if (kit::HitTest(m_RightArea, at.x, at.y) && m_State == State::kAtRest && m_Position < kPositionCount - 1)
    {
        kit::Show(m_Right);
        m_State = State::kTurningRight;
        // Start and target come from the position before and after the step, so this order
        // matters. With a 2000 ms clip the half is 1000, and going from position 1 to 2 plays 1000
        // to 2000.
        m_ClipTime = m_Position * m_HalfLength;
        ++m_Position;
        m_TargetTime = m_Position * m_HalfLength;
        return true;
    }
    if (kit::HitTest(m_LeftArea, at.x, at.y) && m_State == State::kAtRest && m_Position > 0)
    {
        kit::Show(m_Left);
        m_ClipTime = m_Position * m_HalfLength;
        --m_Position;
        m_TargetTime = m_Position * m_HalfLength;
        m_State = State::kTurningLeft;
        return true;
    }
    return false;
}

void CMG_Avtomat9::Stop()
{
    // Drops the overshoot of the last frame: 16 ms steps from 0 towards 1000 reach 1008, which is
    // set back to 1000.
    m_ClipTime = m_TargetTime;
    m_State = State::kAtRest;
    CMinigameHud::Get().SayText(kPositionTextIds[std::size_t(m_Position)]);
}

void CMG_Avtomat9::Update()
{
    if (!m_Enabled)
    {
        return;
    }
    const std::int32_t frame = kit::FrameTimeMs();
    if (m_State == State::kTurningRight)
    {
        if (m_ClipTime <= m_TargetTime)
        {
            m_ClipTime += frame;
        }
        if (m_ClipTime >= m_TargetTime)
        {
            kit::Hide(m_Right);
            Stop();
        }
    }
    else if (m_State == State::kTurningLeft)
    {
        if (m_ClipTime >= m_TargetTime)
        {
            m_ClipTime -= frame;
        }
        if (m_ClipTime <= m_TargetTime)
        {
            kit::Hide(m_Left);
            Stop();
        }
    }
    if (m_Clip != nullptr)
    {
        // Runs at rest too, holding the clip at the time of its stop.
        m_Clip->GetClip().SetTime(m_ClipTime);
        m_Clip->GetClip().Update();
    }
}
} // namespace hx::game
