/*
 * Runs a hidden-object scene in which two of the panel's entries are tasks earned through chains
 * of drags and clips. The wall chain goes shears, bush clip, chalk, drawing clip, then a click on
 * the drawing; the statue chain goes wedge, hammer, break clip, then a click on what is left. One
 * state value says what is held or playing: a press picks something up when idle and drops it
 * otherwise, and the update ends the clips. The done flags keep each chain in order, while the two
 * chains can be worked in either order.
 */
#include "game/hog/MG_HOG_Ulica.h"

#include "engine/misc/CodeName.h"
#include "engine/sound/AudioManager.h"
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

// Accepts a null clip and does nothing, so callers pass their bound members unchecked.
void Restart(qe::CClipObject* clip)
{
    if (clip != nullptr)
        hog::RestartClip(clip->GetClip());
}
} // namespace

void CMG_HOG_Ulica::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("tfon"));
    m_Panel.Init(scene);

    const qe::CGroupObject* wall = kit::RequireGroup(scene, NameKey("superhog_0"));
    m_Tkrest = ChildImage(wall, "tkrest");
    m_Ccust = ChildClip(wall, "ccust");
    m_Tmelten = ChildImage(wall, "tmelten");
    m_Tmelmove = ChildImage(wall, "tmelmove");
    m_Tnojn = ChildImage(wall, "tnojn");
    m_Tnojnmove = ChildImage(wall, "tnojnmove");
    m_Akust = ChildArea(wall, "akust");
    m_Ameldraw = ChildArea(wall, "ameldraw");
    m_Cmeldraw = ChildClip(wall, "cmeldraw");
    m_Cmelend = ChildClip(wall, "cmelend");
    // Starting pose: whatever appears only during play is hidden here, namely the drag pictures,
    // the drawing clips and the finished drawing.
    for (qe::CSceneObject* object :
         {m_Tkrest, m_Tmelmove, m_Tnojnmove, static_cast<qe::CSceneObject*>(m_Cmeldraw),
          static_cast<qe::CSceneObject*>(m_Cmelend)})
        kit::Hide(object);
    for (qe::CSceneObject* object : {static_cast<qe::CSceneObject*>(m_Ccust), m_Tmelten, m_Tnojn})
        kit::Show(object);
    // The wall chain's target is added first and the statue's second, matching the 0 and 1 that
    // later SetTarget and Remove calls pass.
    m_Hints.Add(PositionOf(m_Tnojn).x, PositionOf(m_Tnojn).y);
    m_Hints.AddSecondary(PositionOf(m_Akust).x, PositionOf(m_Akust).y);

    const qe::CGroupObject* statue = kit::RequireGroup(scene, NameKey("superhog_1"));
    m_Tstames = ChildImage(statue, "tstames");
    m_Tstamesmove = ChildImage(statue, "tstamesmove");
    m_Aleo = ChildArea(statue, "aleo");
    m_Tmol = ChildImage(statue, "tmol");
    m_Cgolov = ChildClip(statue, "cgolov");
    m_Tleo = ChildImage(statue, "tleo");
    kit::Hide(m_Tstamesmove);
    for (qe::CSceneObject* object : {m_Tstames, m_Tmol, static_cast<qe::CSceneObject*>(m_Cgolov), m_Tleo})
        kit::Show(object);

    // The index ties a task to its chain: m_Tasks[0] is started from the drawing, m_Tasks[1] from
    // the broken statue.
    for (std::size_t k = 0; k < kTaskIds.size(); ++k)
        m_Tasks[k] = m_Panel.AddTask(kTaskIds[k]);
    m_Hints.Add(PositionOf(m_Tstames).x, PositionOf(m_Tstames).y);
    m_Hints.AddSecondary(PositionOf(m_Aleo).x, PositionOf(m_Aleo).y);
}

void CMG_HOG_Ulica::Activate(qe::CSceneView* view)
{
    m_View = view;
    QuietActivate(CMinigameHud::kModeMinigameWithInventory, kTipId);
}

// Action 0 is the wall chain and 1 the statue chain; other numbers read as not done.
bool CMG_HOG_Ulica::IsActionDone(std::int32_t action) const
{
    return action == 0 ? m_Done0 : action == 1 && m_Done1;
}

void CMG_HOG_Ulica::SetTarget(std::int32_t target, const qe::CSceneObject* at,
                              const qe::CSceneObject* secondary)
{
    hog::AimHint(m_Hints, target, at, secondary, kParked);
}

// Reached from a click and from the update, both of which test m_Solved first, so completion runs
// once.
void CMG_HOG_Ulica::Solve()
{
    Complete();
    PopHudMode();
    m_Solved = true;
    m_MainObject = nullptr;
}

bool CMG_HOG_Ulica::OnLButtonDown(std::int32_t ix, std::int32_t iy)
{
    const float x = float(ix);
    const float y = float(iy);
    // Tested before the state, so a hint can be asked for with an object in hand or during a clip.
    // With no targets left the press falls through to the scene.
    if (hog::IsHintPress(x, y) && !m_Hints.IsEmpty())
        return m_Hints.ShowRandom();
    if (m_State == kIdle)
        return ClickIdle(x, y);
    return Drop(x, y);
}

// Uses two pictures, one lying in the scene and one that follows the pointer, so a missed drop
// only has to swap their visibility. The hammer has a single picture and goes through Take and
// PutBack instead.
void CMG_HOG_Ulica::Lift(qe::CSceneObject* picture, qe::CSceneObject* dragged, float x, float y,
                         std::int32_t state)
{
    kit::Hide(picture);
    kit::Place(dragged, x, y);
    m_Held.Hold(dragged);
    m_State = state;
}

bool CMG_HOG_Ulica::ClickIdle(float x, float y)
{
    // The panel gets the press first, so an ordinary item lying over a chain object wins.
    if (m_Panel.OnClick(x, y))
    {
        if (m_Panel.IsComplete() && !m_Solved)
            Solve();
        return true;
    }
    // While the panel is removing an entry, nothing can be picked up and no task removal can
    // start.
    const bool idle = !m_Panel.IsRemoving();
    // The hammer can be taken before the wedge is set; the drop is what checks the order.
    if (!m_Broken)
    {
        if (idle && kit::HitTest(m_Tmol, x, y))
        {
            m_Held.Take(m_Tmol, x, y);
            m_State = kHoldHammer;
            // While the hammer is in hand the hint shows where it goes.
            SetTarget(1, m_Aleo, m_Aleo);
            return true;
        }
    }
    else if (!m_Done1 && idle && kit::HitTest(m_Tleo, x, y))
    {
        const FloatPoint at = PositionOf(m_Aleo);
        // A refused start would leave the line for good, so the action ends only once it starts.
        if (m_Panel.StartTaskRemoval(m_Tasks[1], at.x, at.y))
        {
            m_Done1 = true;
            kit::Hide(m_Tleo);
            m_Hints.Remove(1);
        }
        return true;
    }
    if (!m_Placed && idle && kit::HitTest(m_Tstames, x, y))
    {
        Lift(m_Tstames, m_Tstamesmove, x, y, kHoldWedge);
        return true;
    }
    // The wall chain offers one step at a time: shears until the bush is cut, chalk until the
    // drawing is made, then the drawing itself.
    if (!m_Cut)
    {
        if (idle && kit::HitTest(m_Tnojn, x, y))
        {
            Lift(m_Tnojn, m_Tnojnmove, x, y, kHoldShears);
            return true;
        }
    }
    else if (!m_Drawn)
    {
        if (idle && kit::HitTest(m_Tmelten, x, y))
        {
            Lift(m_Tmelten, m_Tmelmove, x, y, kHoldChalk);
            SetTarget(0, m_Ameldraw, nullptr);
            return true;
        }
    }
    else if (!m_Done0 && idle && kit::HitTest(m_Ameldraw, x, y))
    {
        const FloatPoint at = PositionOf(m_Ameldraw);
        // As with the statue, a refused start leaves m_Done0 false, so the next press tries again.
        if (m_Panel.StartTaskRemoval(m_Tasks[0], at.x, at.y))
        {
            m_Done0 = true;
            kit::Hide(m_Tkrest);
            m_Hints.Remove(0);
        }
        return true;
    }
    return false;
}

bool CMG_HOG_Ulica::Drop(float x, float y)
{
    // A drop during a panel removal counts as a miss, and the object returns to its place.
    const bool idle = !m_Panel.IsRemoving();
    switch (m_State)
    {
    case kHoldShears:
        kit::Hide(m_Tnojnmove);
        m_Held.Release();
        if (!idle || !kit::HitTest(m_Akust, x, y))
        {
            kit::Show(m_Tnojn);
            m_State = kIdle;
            return true;
        }
        AudioManager::Instance().PlaySound(NameKey(names::Sound("cut_kust").c_str()));
        // m_Cut is set as the clip starts, but the chalk stays out of reach until the clip ends:
        // in a clip state presses land in the default case below, not in ClickIdle.
        m_State = kBushClip;
        m_Timer = 0;
        m_Cut = true;
        Restart(m_Ccust);
        SetTarget(0, m_Tmelten, m_Ameldraw);
        return true;
    case kHoldChalk:
        kit::Hide(m_Tmelmove);
        m_Held.Release();
        if (!idle || !kit::HitTest(m_Ameldraw, x, y))
        {
            kit::Show(m_Tmelten);
            m_State = kIdle;
            return true;
        }
        m_State = kDrawClip;
        m_Timer = 0;
        m_Drawn = true;
        kit::Show(m_Cmeldraw);
        Restart(m_Cmeldraw);
        m_Panel.MarkTaskReady(m_Tasks[0]);
        return true;
    case kHoldWedge:
        m_State = kIdle;
        m_Held.Release();
        if (!idle || !kit::HitTest(m_Aleo, x, y))
        {
            kit::Show(m_Tstames);
            kit::Hide(m_Tstamesmove);
            return true;
        }
        // The drag picture now serves as the wedge set in the statue, snapped to the area's
        // position; it stays until the hammer blow hides it.
        kit::Place(m_Tstamesmove, PositionOf(m_Aleo).x, PositionOf(m_Aleo).y);
        kit::Show(m_Tstamesmove);
        m_Placed = true;
        SetTarget(1, m_Tmol, m_Aleo);
        return true;
    case kHoldHammer:
        m_State = kIdle;
        // A hammer dropped on the statue before the wedge is set goes back too, and the hint then
        // points at the wedge.
        if (!m_Placed || !idle || !kit::HitTest(m_Aleo, x, y))
        {
            m_Held.PutBack();
            // The hint goes back to the hammer, or to the wedge still to be set.
            SetTarget(1, m_Placed ? m_Tmol : m_Tstames, m_Aleo);
            return true;
        }
        m_Held.Release();
        kit::Hide(m_Tmol);
        kit::Hide(m_Tstamesmove);
        m_Broken = true;
        m_State = kBreakClip;
        m_Timer = 0;
        AudioManager::Instance().PlaySound(NameKey(names::Sound("break_lion").c_str()));
        Restart(m_Cgolov);
        // The entry is only marked ready here; its removal waits for a later press on m_Tleo.
        m_Panel.MarkTaskReady(m_Tasks[1]);
        SetTarget(1, m_Tleo, nullptr);
        return true;
    default:
        return false;
    }
}

void CMG_HOG_Ulica::Update()
{
    m_Hints.Update();
    m_Panel.Update();
    if (m_Panel.GetRemainingCount() <= 0 && m_Panel.GetPendingCount() <= 0)
    {
        if (m_Solved)
            return;
        Solve();
    }
    // The clip states share m_Timer, which works because one state is active at a time and each
    // drop zeroes it before its clip. A true result from AdvanceClip keeps the state for another
    // frame.
    switch (m_State)
    {
    case kBushClip:
        if (hog::AdvanceClip(m_Ccust, m_Timer))
            break;
        kit::Hide(m_Ccust);
        m_State = kIdle;
        break;
    case kDrawClip:
        if (hog::AdvanceClip(m_Cmeldraw, m_Timer))
            break;
        kit::Hide(m_Cmeldraw);
        // The end clip and the finished picture replace the drawing clip in the same frame,
        // leaving no gap.
        kit::Show(m_Cmelend);
        kit::Show(m_Tkrest);
        m_State = kIdle;
        break;
    case kBreakClip:
        if (hog::AdvanceClip(m_Cgolov, m_Timer))
            break;
        kit::Hide(m_Cgolov);
        m_State = kIdle;
        break;
    default:
        break;
    }
}

bool CMG_HOG_Ulica::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (m_State == kHoldShears || m_State == kHoldChalk || m_State == kHoldWedge || m_State == kHoldHammer)
        m_Held.Follow(float(x), float(y));
    return false;
}

void CMG_HOG_Ulica::Render(CRenderer& renderer)
{
    m_Panel.Render(renderer);
    // The held object is drawn after the panel so it passes over it, and the hints go on top of
    // both.
    if (m_Held.IsHolding())
        m_Held.Get()->Render(renderer);
    m_Hints.Render(renderer);
}
} // namespace hx::game
