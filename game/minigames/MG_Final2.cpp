/*
 * Runs three ribbons that move independently, each by one timed step at a time. A click stores the
 * start position and direction; Update then moves each ribbon, clamps it and, once it rests,
 * judges whether it lies in the window. Resting ribbons are judged in every frame, so one that
 * begins in the window counts without being touched.
 */
#include "game/minigames/MG_Final2.h"

#include "engine/core/CursorManager.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

#include <cmath>
#include <numbers>

namespace hx::game
{
void CMG_Final2::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("Object1"));
    constexpr const char* kLetters[kRibbonCount] = {"a", "b", "c"};
    for (std::int32_t k = 0; k < kRibbonCount; ++k)
    {
        Ribbon& ribbon = m_Ribbons[std::size_t(k)];
        if (scene == nullptr)
        {
            continue;
        }
        // Ribbon image and line area are named by letter, buttons and check mark by number: ribbon
        // 1 goes with "b" and 1.
        ribbon.image = kit::RequireImage(scene, kit::ObjectName("lenta_", kLetters[k]));
        ribbon.up = kit::RequireImage(scene, kit::ObjectName("bu", k, "0"));
        ribbon.upPressed = kit::RequireImage(scene, kit::ObjectName("bu", k, "1"));
        ribbon.down = kit::RequireImage(scene, kit::ObjectName("bd", k, "0"));
        ribbon.downPressed = kit::RequireImage(scene, kit::ObjectName("bd", k, "1"));
        ribbon.check = kit::RequireImage(scene, kit::ObjectName("check", k));
        ribbon.line = kit::RequireArea(scene, kit::ObjectName("aLine", kLetters[k]));
    }
    m_State = State::kPlaying;
}

void CMG_Final2::Activate(qe::CSceneView*)
{
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId, true);
}

std::int32_t CMG_Final2::GetMoveState(std::int32_t ribbon) const
{
    return ribbon >= 0 && ribbon < kRibbonCount ? m_Ribbons[std::size_t(ribbon)].moveState : -1;
}

bool CMG_Final2::IsCorrect(std::int32_t ribbon) const
{
    return ribbon >= 0 && ribbon < kRibbonCount && m_Ribbons[std::size_t(ribbon)].correct;
}

void CMG_Final2::StartMove(Ribbon& ribbon, std::int32_t moveState, std::int32_t x, std::int32_t y)
{
    // The mark and the flag go together: a ribbon on its way out of the window must not count.
    kit::Hide(ribbon.check);
    ribbon.correct = false;
    // The clicked button stays hidden for the length of the move; MoveRibbon shows it again when
    // the time is up.
    kit::Hide(moveState == kMovingUp ? ribbon.up : ribbon.down);
    ribbon.clickPoint = {float(x), float(y)};
    // Each frame's position is worked out from this start, so the length of a step does not depend
    // on the frame rate.
    ribbon.start = ribbon.image != nullptr ? ribbon.image->GetPosition() : FloatPoint{};
    ribbon.target = {ribbon.start.x, ribbon.start.y + kStep};
    ribbon.moveState = moveState;
    ribbon.moveTime = 0;
}

bool CMG_Final2::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State != State::kPlaying)
    {
        return false;
    }
    for (Ribbon& ribbon : m_Ribbons)
    {
        // A moving ribbon ignores clicks, as a new start in mid-step would take it off its 99 px
        // steps. The other ribbons can still be started meanwhile.
        if (ribbon.moveState != kResting)
        {
            continue;
        }
        if (kit::HitTest(ribbon.up, float(x), float(y)))
        {
            StartMove(ribbon, kMovingUp, x, y);
            return true;
        }
        if (kit::HitTest(ribbon.down, float(x), float(y)))
        {
            StartMove(ribbon, kMovingDown, x, y);
            return true;
        }
    }
    return false;
}

bool CMG_Final2::OnMouseMove(std::int32_t x, std::int32_t y)
{
    m_CursorX = float(x);
    m_CursorY = float(y);
    if (m_State != State::kPlaying)
    {
        return false;
    }
    for (Ribbon& ribbon : m_Ribbons)
    {
        // The hand appears only over buttons of a resting ribbon, the same ones that OnLButtonDown
        // would accept.
        if (ribbon.moveState == kResting &&
            (kit::HitTest(ribbon.up, float(x), float(y)) || kit::HitTest(ribbon.down, float(x), float(y))))
        {
            CCursorManager::Instance().SetCursor(CCursorManager::kHand);
            return true;
        }
    }
    return false;
}

// The order matters: move, clamp, then judge, so that the final clamped place is what counts. A
// ribbon without an image returns early and never becomes correct, which keeps the puzzle
// unsolved.
void CMG_Final2::MoveRibbon(Ribbon& ribbon, std::int32_t frameMs)
{
    if (ribbon.image == nullptr)
    {
        return;
    }
    if (ribbon.moveState != kResting)
    {
        const bool up = ribbon.moveState == kMovingUp;
        ribbon.moveTime += frameMs;
        if (ribbon.moveTime >= kMoveMs)
        {
            ribbon.moveTime = kMoveMs;
            ribbon.moveState = kResting;
            kit::Show(up ? ribbon.up : ribbon.down);
        }
        const float t = float(ribbon.moveTime) / float(kMoveMs);
        // Fast at first and slow at the end: at half time the ribbon has gone 99 * 0.707, about 70
        // px, and at full time exactly one step. Up means a smaller y.
        const float offset = kStep * std::sin(t * std::numbers::pi_v<float> / 2.0f);
        ribbon.image->SetPosition(ribbon.start.x, up ? ribbon.start.y - offset : ribbon.start.y + offset);
    }
    const FloatPoint at = ribbon.image->GetPosition();
    // The limits lie five steps apart, so a ribbon that has touched either end stops at 130, 229,
    // 328, 427, 526 or 625, and 328 is inside the window. A step beyond an end still takes its
    // full second.
    if (at.y < kTop)
    {
        ribbon.image->SetPosition(at.x, kTop);
    }
    else if (at.y > kBottom)
    {
        ribbon.image->SetPosition(at.x, kBottom);
    }
    if (ribbon.moveState == kResting)
    {
        const float y = ribbon.image->GetPosition().y;
        ribbon.correct = y > kWindowTop && y < kWindowBottom;
        if (ribbon.correct)
        {
            kit::Show(ribbon.check);
        }
        else
        {
            kit::Hide(ribbon.check);
        }
    }
}

void CMG_Final2::Update()
{
    if (m_State != State::kPlaying)
    {
        return;
    }
    const std::int32_t frameMs = kit::FrameTimeMs();
    bool allCorrect = true;
    for (Ribbon& ribbon : m_Ribbons)
    {
        // Called apart from the test below, so that every ribbon moves even when an earlier one is
        // not correct.
        MoveRibbon(ribbon, frameMs);
        allCorrect = allCorrect && ribbon.correct;
    }
    // StartMove clears the flag and only a resting ribbon can regain it, so a ribbon passing
    // through the window does not solve the puzzle.
    if (allCorrect && !m_Solved)
    {
        m_State = State::kFinished;
        Finish();
    }
}
} // namespace hx::game
