/*
 * Runs a panel of finds together with three small actions and ends when the panel has nothing
 * remaining or pending. OnLButtonDown sends a press by m_State to Drop or ClickIdle, and Update
 * moves each clip state on when its clip ends. Actions 0, 1 and 2 are the lamp, the broom and the
 * card; the same number indexes m_Tasks, m_Steps and the hint slots, so Init has to add the hints
 * in that order. The first step of an action marks its task ready, and the last one starts the
 * removal of its line.
 */
#include "game/hog/MG_HOG_Arhiv.h"

#include "game/hog/kit/HogGroupBinding.h"
#include "game/hog/kit/HogObjects.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/Scene.h"

namespace hx::game
{
namespace
{
using hog::ChildArea;
using hog::ChildClip;
using hog::ChildImage;
using kit::PositionOf;
} // namespace

void CMG_HOG_Arhiv::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("tfon"));
    m_Panel.Init(scene);
    for (std::size_t k = 0; k < kTaskIds.size(); ++k)
        m_Tasks[k] = m_Panel.AddTask(kTaskIds[k]);

    const qe::CGroupObject* lamp = kit::RequireGroup(scene, NameKey("superhog_0"));
    m_LampLightClip = ChildClip(lamp, "clampa");
    m_Switch = ChildImage(lamp, "ttelekruchka");
    m_FlickerClip = ChildClip(lamp, "ctelekmerc");
    m_PowerClip = ChildClip(lamp, "ctelecpower");
    m_LampArea = ChildArea(lamp, "alamp");
    // The clips start hidden and rewound, so that each is first seen when its own step plays it.
    for (qe::CClipObject* clip : {m_LampLightClip, m_FlickerClip, m_PowerClip})
    {
        kit::Hide(clip);
        hog::StopAtStart(clip);
    }
    kit::Show(m_Switch);
    m_Hints.Add(PositionOf(m_Switch).x, PositionOf(m_Switch).y);
    // The switch is simply pressed and has no target, so its second glow is parked at (1500,
    // 1500).
    m_Hints.AddSecondary(kParked, kParked);

    const qe::CGroupObject* web = kit::RequireGroup(scene, NameKey("superhog_1"));
    m_SweepClip = ChildClip(web, "cmetla");
    m_Cobweb = ChildImage(web, "tpautina");
    m_Broom = ChildImage(web, "tmetla");
    m_Sign = ChildImage(web, "tznack");
    m_CobwebArea = ChildArea(web, "apautina");
    kit::Hide(m_SweepClip);
    hog::StopAtStart(m_SweepClip);
    kit::Show(m_Cobweb);
    kit::Show(m_Broom);
    // The sign appears only when the sweep clip has ended; Update shows it then.
    kit::Hide(m_Sign);
    m_Hints.Add(PositionOf(m_Broom).x, PositionOf(m_Broom).y);
    m_Hints.AddSecondary(PositionOf(m_CobwebArea).x, PositionOf(m_CobwebArea).y);

    const qe::CGroupObject* card = kit::RequireGroup(scene, NameKey("superhog_2"));
    m_CardClip = ChildClip(card, "ckart");
    m_Card = ChildImage(card, "tkart");
    m_SlotArea = ChildArea(card, "akart");
    m_Slot = ChildImage(card, "tkart_c");
    kit::Hide(m_CardClip);
    hog::StopAtStart(m_CardClip);
    kit::Show(m_Card);
    kit::Show(m_Slot);
    m_Hints.Add(PositionOf(m_Card).x, PositionOf(m_Card).y);
    m_Hints.AddSecondary(PositionOf(m_SlotArea).x, PositionOf(m_SlotArea).y);
}

void CMG_HOG_Arhiv::Activate(qe::CSceneView* view)
{
    m_View = view;
    QuietActivate(CMinigameHud::kModeMinigame, kTipId);
}

// Indexes outside the 3 by 2 table give false instead of reading past it.
bool CMG_HOG_Arhiv::IsStepDone(std::int32_t action, std::int32_t step) const
{
    return action >= 0 && action < 3 && step >= 0 && step < 2 &&
           m_Steps[std::size_t(action)][std::size_t(step)];
}

bool CMG_HOG_Arhiv::OnLButtonDown(std::int32_t ix, std::int32_t iy)
{
    const float x = float(ix);
    const float y = float(iy);
    // Tested before the state, so a hint can be asked for while a clip plays or an object is held,
    // and the held object stays held.
    if (hog::IsWideHintPress(x, y) && !m_Hints.IsEmpty())
        return m_Hints.ShowRandom();
    switch (m_State)
    {
    case State::kHoldCard:
        return Drop(x, y, m_SlotArea);
    case State::kHoldBroom:
        return Drop(x, y, m_CobwebArea);
    case State::kIdle:
        return ClickIdle(x, y);
    case State::kPowerClip:
    case State::kLampClip:
    case State::kBroomClip:
    case State::kCardClip:
        break;
    }
    return false;
}

// Ends a drag and returns true on a hit and on a miss alike. The area passed in must belong to the
// object named by m_State, since that state decides which action goes on.
bool CMG_HOG_Arhiv::Drop(float x, float y, qe::CSceneObject* area)
{
    if (!kit::HitTest(area, x, y))
    {
        m_Held.PutBack();
        m_State = State::kIdle;
        return true;
    }
    m_Held.Release();
    // One timer serves all the clips, so it is set to zero before a new one starts.
    m_Timer = 0;
    // The state still tells what was held, so it must be read before it is replaced by a clip
    // state.
    if (m_State == State::kHoldCard)
    {
        kit::Hide(m_Card);
        hog::ShowAndPlay(m_CardClip);
        m_Steps[2][0] = true;
        m_State = State::kCardClip;
        hog::AimHint(m_Hints, 2, m_Slot, nullptr, kParked);
        m_Panel.MarkTaskReady(m_Tasks[2]);
        return true;
    }
    kit::Hide(m_Broom);
    kit::Hide(m_Cobweb);
    hog::ShowAndPlay(m_SweepClip);
    m_Steps[1][0] = true;
    m_State = State::kBroomClip;
    hog::AimHint(m_Hints, 1, m_Sign, nullptr, kParked);
    m_Panel.MarkTaskReady(m_Tasks[1]);
    return true;
}

// Returns true even when the removal did not start. ClickIdle therefore looks at the action's last
// step flag afterwards before it hides anything.
bool CMG_HOG_Arhiv::EndAction(std::int32_t action, qe::CSceneObject* at)
{
    const FloatPoint point = PositionOf(at);
    // A refused start would leave the line for good, so the action ends only once it starts.
    if (!m_Panel.StartTaskRemoval(m_Tasks[std::size_t(action)], point.x, point.y))
        return true;
    m_Steps[std::size_t(action)][1] = true;
    m_Hints.Remove(action);
    return true;
}

// Tries the card, the broom, the lamp and then the panel, and the first hit takes the press. A
// finished action no longer matches, so presses on its spot reach what comes after it.
bool CMG_HOG_Arhiv::ClickIdle(float x, float y)
{
    // The last step of an action is not tried while a line is still being removed; such a press
    // goes on to the later tests and may reach the panel.
    const bool idle = !m_Panel.IsRemoving();
    if (!m_Steps[2][0])
    {
        if (kit::HitTest(m_Card, x, y))
        {
            m_Held.Take(m_Card, x, y);
            m_State = State::kHoldCard;
            return true;
        }
    }
    else if (!m_Steps[2][1] && idle && kit::HitTest(m_SlotArea, x, y))
    {
        EndAction(2, m_Slot);
        // The objects disappear only if the removal started. After a refusal they stay, and the
        // player can press the slot again.
        if (m_Steps[2][1])
        {
            kit::Hide(m_CardClip);
            kit::Hide(m_Slot);
        }
        return true;
    }
    if (!m_Steps[1][0])
    {
        if (kit::HitTest(m_Broom, x, y))
        {
            m_Held.Take(m_Broom, x, y);
            m_State = State::kHoldBroom;
            return true;
        }
    }
    else if (!m_Steps[1][1] && idle && kit::HitTest(m_Sign, x, y))
    {
        EndAction(1, m_Sign);
        if (m_Steps[1][1])
            kit::Hide(m_Sign);
        return true;
    }
    if (!m_Steps[0][0])
    {
        if (kit::HitTest(m_Switch, x, y))
        {
            hog::ShowAndPlay(m_PowerClip);
            kit::Hide(m_Switch);
            m_Timer = 0;
            m_Steps[0][0] = true;
            m_State = State::kPowerClip;
            hog::AimHint(m_Hints, 0, m_LampArea, nullptr, kParked);
            return true;
        }
    }
    else if (!m_Steps[0][1] && idle && kit::HitTest(m_LampArea, x, y))
    {
        EndAction(0, m_LampArea);
        if (m_Steps[0][1])
            kit::Hide(m_LampLightClip);
        return true;
    }
    return m_Panel.OnClick(x, y);
}

void CMG_HOG_Arhiv::Update()
{
    m_Hints.Update();
    m_Panel.Update();
    if (m_Panel.GetRemainingCount() <= 0 && m_Panel.GetPendingCount() <= 0)
    {
        if (m_Solved)
            return;
        // Set before the mode is popped, because Deactivate pops it only while the scene is
        // unsolved.
        m_Solved = true;
        PopHudMode();
        Complete();
    }
    switch (m_State)
    {
    case State::kPowerClip:
        // Green from the first frame, however short the clip.
        m_Panel.MarkTaskReady(m_Tasks[0]);
        // The clip still runs while AdvanceClip returns true. Once it ends, the lamp light takes
        // over in a state of its own, so presses stay blocked through both clips.
        if (hog::AdvanceClip(m_PowerClip, m_Timer))
            break;
        kit::Hide(m_PowerClip);
        hog::ShowAndPlay(m_LampLightClip);
        kit::Show(m_FlickerClip);
        if (m_FlickerClip != nullptr)
            m_FlickerClip->Play();
        m_State = State::kLampClip;
        break;
    case State::kLampClip:
        if (!hog::AdvanceClip(m_LampLightClip, m_Timer))
            m_State = State::kIdle;
        break;
    case State::kBroomClip:
        if (hog::AdvanceClip(m_SweepClip, m_Timer))
            break;
        kit::Hide(m_SweepClip);
        kit::Show(m_Sign);
        m_State = State::kIdle;
        break;
    case State::kCardClip:
        if (!hog::AdvanceClip(m_CardClip, m_Timer))
            m_State = State::kIdle;
        break;
    case State::kIdle:
    case State::kHoldBroom:
    case State::kHoldCard:
        break;
    }
}

bool CMG_HOG_Arhiv::OnMouseMove(std::int32_t x, std::int32_t y)
{
    // A move is reported as used only while an object is held.
    if (m_State != State::kHoldBroom && m_State != State::kHoldCard)
        return false;
    m_Held.Follow(float(x), float(y));
    return true;
}

void CMG_HOG_Arhiv::Render(CRenderer& renderer)
{
    m_Panel.Render(renderer);
    // The held object is drawn over the panel, and the hints go on top of both.
    if ((m_State == State::kHoldBroom || m_State == State::kHoldCard) && m_Held.IsHolding())
        m_Held.Get()->Render(renderer);
    m_Hints.Render(renderer);
}
} // namespace hx::game
