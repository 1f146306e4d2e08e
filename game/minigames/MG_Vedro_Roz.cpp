/*
 * Plays a pouring clip for each bucket pressed, tints the paint and compares the five recorded
 * pours with the wanted order. A press starts a clip and sets the state and the colour rates;
 * Update runs the clip and the colour until the clip's duration is over, then returns to kIdle,
 * the one state that accepts presses. The reset goes the same way through kResetting and ends in
 * ResetPaint.
 */
#include "game/minigames/MG_Vedro_Roz.h"

#include "engine/core/CursorManager.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "game/minigames/kit/ScenePoint.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

#include <algorithm>

namespace hx::game
{
namespace
{
// Clears one bit and keeps the rest of the object's state.
void ClearLowestBit(qe::CSceneObject* object)
{
    if (object != nullptr)
    {
        object->SetState(std::uint16_t(object->GetState() & ~1u));
    }
}

} // namespace

void CMG_Vedro_Roz::Init()
{
    const qe::CScene* scene = GetScene();
    m_Targets = {kLeft, kLeft, kRight, kRight, kLeft};
    m_Count = 0;
    m_MainObject = kit::FindObject(scene, NameKey("Object1"));
    // Typed lookups: both get colours, so a missing or other kind of object must not be used as one.
    m_Paint = kit::RequireImage(scene, NameKey("kraska"));
    m_Reset = kit::RequireImage(scene, NameKey("btn_reset"));
    m_LeftArea = kit::RequireArea(scene, NameKey("area_left"));
    m_RightArea = kit::RequireArea(scene, NameKey("area_right"));
    m_ResetArea = kit::RequireArea(scene, NameKey("area_reset"));
    // Colours the paint and the button and changes the areas' state, so it follows their lookups;
    // it touches no clip.
    ResetPaint();
    m_RightClip = kit::RequireClip(scene, NameKey("clip_right"));
    m_LeftClip = kit::RequireClip(scene, NameKey("clip_left"));
    kit::SetStateWord(m_RightClip, qe::CSceneObject::kHidden);
}

void CMG_Vedro_Roz::Activate(qe::CSceneView* view)
{
    m_View = view;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

// The channels are kept as floats because a frame often adds less than one, which would be lost in
// the whole-number colour.
void CMG_Vedro_Roz::ApplyColour()
{
    m_Colour.r = std::int16_t(m_R);
    m_Colour.g = std::int16_t(m_G);
    m_Colour.b = std::int16_t(m_B);
    m_Colour.a = std::int16_t(m_A);
    if (m_Paint != nullptr)
    {
        m_Paint->SetColor(m_Colour);
    }
}

void CMG_Vedro_Roz::ResetPaint()
{
    m_R = 255.0f;
    m_G = 255.0f;
    m_B = 255.0f;
    m_A = 0.0f;
    ApplyColour();
    m_PourMs = kPourMs;
    m_ClipTime = 0;
    m_Count = 0;
    m_State = State::kIdle;
    m_RateG = 0.0f;
    m_RateR = 0.0f;
    m_RateB = 0.0f;
    m_RateA = 1.0f;
    if (m_Reset != nullptr)
    {
        m_Reset->SetColor(Color16{180, 180, 180, 255});
    }
    ClearLowestBit(m_RightArea);
    ClearLowestBit(m_LeftArea);
}

// With no clip to show, m_Clip is null and its duration counts as 0, so the pour or reset ends on
// the next Update.
void CMG_Vedro_Roz::StartClip(qe::CClipObject* shown, qe::CClipObject* hidden)
{
    m_Clip = shown;
    kit::Show(shown);
    kit::SetStateWord(hidden, qe::CSceneObject::kHidden);
    m_ClipTime = 0;
    if (shown != nullptr)
    {
        shown->GetClip().SetTime(0);
    }
}

bool CMG_Vedro_Roz::OnMouseMove(std::int32_t x, std::int32_t y)
{
    StoreMousePosition(x, y);
    const FloatPoint at = kit::ToScenePixel(m_View, x, y);
    if (m_State == State::kIdle &&
        (kit::HitTest(m_LeftArea, at.x, at.y) || kit::HitTest(m_RightArea, at.x, at.y) ||
         kit::HitTest(m_Reset, at.x, at.y)))
    {
        CCursorManager::Instance().SetCursor(kHandCursor);
        return true;
    }
    return false;
}

// Every path returns false, also when the press has started something.
bool CMG_Vedro_Roz::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State != State::kIdle)
    {
        return false;
    }
    const FloatPoint at = kit::ToScenePixel(m_View, x, y);
    if (kit::HitTest(m_Reset, at.x, at.y))
    {
        StartClip(m_RightClip, m_LeftClip);
        m_State = State::kResetting;
        return false;
    }
    std::int32_t pour = 0;
    if (kit::HitTest(m_LeftArea, at.x, at.y))
    {
        StartClip(m_LeftClip, m_RightClip);
        pour = kLeft;
    }
    else if (kit::HitTest(m_RightArea, at.x, at.y))
    {
        StartClip(m_RightClip, m_LeftClip);
        pour = kRight;
    }
    // The count limit also keeps m_Count a valid index into m_Made and m_Targets below.
    if (pour == 0 || m_Count >= kPours)
    {
        return false;
    }
    m_State = State::kPouring;
    m_Made[std::size_t(m_Count)] = pour;
    m_RateA = 1.0f;
    m_RateG = 0.0f;
    // Judged by position alone. For left, right the second pour misses its target: red falls at
    // three times the rate of blue and green stays, hence the tint. A later pour that fits its
    // place adds no tint, but the recorded order still fails.
    const bool right = pour == m_Targets[std::size_t(m_Count)];
    m_RateR = right ? 0.0f : 3.0f;
    m_RateB = right ? 0.0f : 1.0f;
    ++m_Count;
    return false;
}

void CMG_Vedro_Roz::Update()
{
    const std::int32_t ms = kit::FrameTimeMs();
    if (m_State == State::kResetting)
    {
        m_ClipTime += ms;
        if (m_Clip != nullptr)
        {
            m_Clip->GetClip().Update();
        }
        // ResetPaint sets m_ClipTime to 0, so k below is 0 on this last frame and the fresh white,
        // clear paint is left as it is.
        if (m_ClipTime >= (m_Clip != nullptr ? m_Clip->GetDuration() : 0))
        {
            ResetPaint();
        }
        const float k = float(m_ClipTime) / float(m_PourMs) * (float(ms) / 1000.0f * 300.0f);
        m_R = std::min(255.0f, m_R + k);
        m_G = std::min(255.0f, m_G + k);
        m_B = std::min(255.0f, m_B + k);
        m_A = std::max(0.0f, m_A - k);
        ApplyColour();
        return;
    }
    if (m_State != State::kPouring)
    {
        return;
    }
    // Set before the end test, so that the frame which ends the pour leaves the bit cleared.
    kit::SetStateWord(m_RightArea, 1);
    kit::SetStateWord(m_LeftArea, 1);
    m_ClipTime += ms;
    if (m_Clip != nullptr)
    {
        m_Clip->GetClip().Update();
    }
    if (m_ClipTime >= (m_Clip != nullptr ? m_Clip->GetDuration() : 0))
    {
        ClearLowestBit(m_RightArea);
        ClearLowestBit(m_LeftArea);
        m_State = State::kIdle;
    }
    // The change speeds up as the clip runs. At 750 ms with a 20 ms frame k is 0.5 * 1.5 = 0.75:
    // alpha gains 0.75 and, after a wrong pour, red loses 2.25. A reset uses 300 in place of 75,
    // four times as fast.
    const float k = float(m_ClipTime) / float(m_PourMs) * (float(ms) / 1000.0f * 75.0f);
    const auto fall = [k](float& value, float rate)
    {
        // No channel falls below 80, however many wrong pours follow.
        if (value > 80.0f)
        {
            value = std::max(80.0f, value - rate * k);
        }
    };
    fall(m_G, m_RateG);
    fall(m_B, m_RateB);
    fall(m_R, m_RateR);
    if (m_A < 255.0f)
    {
        m_A = std::min(255.0f, m_A + m_RateA * k);
    }
    ApplyColour();
    // Reached with kIdle only on the frame that ends a pour, as an idle Update returns earlier.
    // m_Made is not cleared by a reset, but a count of five means all its entries are new.
    if (m_State == State::kIdle && m_Count == kPours && m_Made == m_Targets)
    {
        // Neither presses nor Update act in this state, so the result stands.
        m_State = State::kJudged;
        if (!m_Solved)
        {
            Finish();
        }
    }
}
} // namespace hx::game
