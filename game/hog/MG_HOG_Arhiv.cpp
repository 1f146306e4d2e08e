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
    m_Clampa = ChildClip(lamp, "clampa");
    m_Ttelekruchka = ChildImage(lamp, "ttelekruchka");
    m_Ctelekmerc = ChildClip(lamp, "ctelekmerc");
    m_Ctelecpower = ChildClip(lamp, "ctelecpower");
    m_Alamp = ChildArea(lamp, "alamp");
    for (qe::CClipObject* clip : {m_Clampa, m_Ctelekmerc, m_Ctelecpower})
    {
        kit::Hide(clip);
        hog::StopAtStart(clip);
    }
    kit::Show(m_Ttelekruchka);
    m_Hints.Add(PositionOf(m_Ttelekruchka).x, PositionOf(m_Ttelekruchka).y);
    m_Hints.AddSecondary(kParked, kParked);

    const qe::CGroupObject* web = kit::RequireGroup(scene, NameKey("superhog_1"));
    m_Cmetla = ChildClip(web, "cmetla");
    m_Tpautina = ChildImage(web, "tpautina");
    m_Tmetla = ChildImage(web, "tmetla");
    m_Tznack = ChildImage(web, "tznack");
    m_Apautina = ChildArea(web, "apautina");
    kit::Hide(m_Cmetla);
    hog::StopAtStart(m_Cmetla);
    kit::Show(m_Tpautina);
    kit::Show(m_Tmetla);
    kit::Hide(m_Tznack);
    m_Hints.Add(PositionOf(m_Tmetla).x, PositionOf(m_Tmetla).y);
    m_Hints.AddSecondary(PositionOf(m_Apautina).x, PositionOf(m_Apautina).y);

    const qe::CGroupObject* card = kit::RequireGroup(scene, NameKey("superhog_2"));
    m_Ckart = ChildClip(card, "ckart");
    m_Tkart = ChildImage(card, "tkart");
    m_Akart = ChildArea(card, "akart");
    m_TkartC = ChildImage(card, "tkart_c");
    kit::Hide(m_Ckart);
    hog::StopAtStart(m_Ckart);
    kit::Show(m_Tkart);
    kit::Show(m_TkartC);
    m_Hints.Add(PositionOf(m_Tkart).x, PositionOf(m_Tkart).y);
    m_Hints.AddSecondary(PositionOf(m_Akart).x, PositionOf(m_Akart).y);
}

void CMG_HOG_Arhiv::Activate(qe::CSceneView* view)
{
    m_View = view;
    QuietActivate(CMinigameHud::kModeMinigame, kTipId);
}

bool CMG_HOG_Arhiv::IsStepDone(std::int32_t action, std::int32_t step) const
{
    return action >= 0 && action < 3 && step >= 0 && step < 2 &&
           m_Steps[std::size_t(action)][std::size_t(step)];
}

bool CMG_HOG_Arhiv::OnLButtonDown(std::int32_t ix, std::int32_t iy)
{
    const float x = float(ix);
    const float y = float(iy);
    if (hog::IsWideHintPress(x, y) && !m_Hints.IsEmpty())
        return m_Hints.ShowRandom();
    switch (m_State)
    {
    case kHoldCard:
        return Drop(x, y, m_Akart);
    case kHoldBroom:
        return Drop(x, y, m_Apautina);
    case kIdle:
        return ClickIdle(x, y);
    default:
        return false;
    }
}

bool CMG_HOG_Arhiv::Drop(float x, float y, qe::CSceneObject* area)
{
    if (!kit::HitTest(area, x, y))
    {
        m_Held.PutBack();
        m_State = kIdle;
        return true;
    }
    m_Held.Release();
    m_Timer = 0;
    if (m_State == kHoldCard)
    {
        kit::Hide(m_Tkart);
        hog::ShowAndPlay(m_Ckart);
        m_Steps[2][0] = true;
        m_State = kCardClip;
        hog::AimHint(m_Hints, 2, m_TkartC, nullptr, kParked);
        m_Panel.MarkTaskReady(m_Tasks[2]);
        return true;
    }
    kit::Hide(m_Tmetla);
    kit::Hide(m_Tpautina);
    hog::ShowAndPlay(m_Cmetla);
    m_Steps[1][0] = true;
    m_State = kBroomClip;
    hog::AimHint(m_Hints, 1, m_Tznack, nullptr, kParked);
    m_Panel.MarkTaskReady(m_Tasks[1]);
    return true;
}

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

bool CMG_HOG_Arhiv::ClickIdle(float x, float y)
{
    const bool idle = !m_Panel.IsRemoving();
    if (!m_Steps[2][0])
    {
        if (kit::HitTest(m_Tkart, x, y))
        {
            m_Held.Take(m_Tkart, x, y);
            m_State = kHoldCard;
            return true;
        }
    }
    else if (!m_Steps[2][1] && idle && kit::HitTest(m_Akart, x, y))
    {
        EndAction(2, m_TkartC);
        if (m_Steps[2][1])
        {
            kit::Hide(m_Ckart);
            kit::Hide(m_TkartC);
        }
        return true;
    }
    if (!m_Steps[1][0])
    {
        if (kit::HitTest(m_Tmetla, x, y))
        {
            m_Held.Take(m_Tmetla, x, y);
            m_State = kHoldBroom;
            return true;
        }
    }
    else if (!m_Steps[1][1] && idle && kit::HitTest(m_Tznack, x, y))
    {
        EndAction(1, m_Tznack);
        if (m_Steps[1][1])
            kit::Hide(m_Tznack);
        return true;
    }
    if (!m_Steps[0][0])
    {
        if (kit::HitTest(m_Ttelekruchka, x, y))
        {
            hog::ShowAndPlay(m_Ctelecpower);
            kit::Hide(m_Ttelekruchka);
            m_Timer = 0;
            m_Steps[0][0] = true;
            m_State = kPowerClip;
            hog::AimHint(m_Hints, 0, m_Alamp, nullptr, kParked);
            return true;
        }
    }
    else if (!m_Steps[0][1] && idle && kit::HitTest(m_Alamp, x, y))
    {
        EndAction(0, m_Alamp);
        if (m_Steps[0][1])
            kit::Hide(m_Clampa);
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
        m_Solved = true;
        PopHudMode();
        Complete();
    }
    switch (m_State)
    {
    case kPowerClip:
        // Green from the first frame, however short the clip.
        m_Panel.MarkTaskReady(m_Tasks[0]);
        if (hog::AdvanceClip(m_Ctelecpower, m_Timer))
            break;
        kit::Hide(m_Ctelecpower);
        hog::ShowAndPlay(m_Clampa);
        kit::Show(m_Ctelekmerc);
        if (m_Ctelekmerc != nullptr)
            m_Ctelekmerc->Play();
        m_State = kLampClip;
        break;
    case kLampClip:
        if (!hog::AdvanceClip(m_Clampa, m_Timer))
            m_State = kIdle;
        break;
    case kBroomClip:
        if (hog::AdvanceClip(m_Cmetla, m_Timer))
            break;
        kit::Hide(m_Cmetla);
        kit::Show(m_Tznack);
        m_State = kIdle;
        break;
    case kCardClip:
        if (!hog::AdvanceClip(m_Ckart, m_Timer))
            m_State = kIdle;
        break;
    default:
        break;
    }
}

bool CMG_HOG_Arhiv::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (m_State != kHoldBroom && m_State != kHoldCard)
        return false;
    m_Held.Follow(float(x), float(y));
    return true;
}

void CMG_HOG_Arhiv::Render(CRenderer& renderer)
{
    m_Panel.Render(renderer);
    if ((m_State == kHoldBroom || m_State == kHoldCard) && m_Held.IsHolding())
        m_Held.Get()->Render(renderer);
    m_Hints.Render(renderer);
}
} // namespace hx::game
