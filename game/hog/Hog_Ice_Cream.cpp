/*
 * Runs three independent chains of take, drop and animation steps next to an item panel, all
 * through the one m_State, so a single object is held or a single clip plays at a time. A press
 * goes to ClickIdle when nothing is going on and to Drop otherwise; a good drop starts a clip,
 * Update steps it, and ClipEnded shows the result and frees the state. The progress flags decide
 * what ClickIdle offers next in each chain. A chain's last click and a click taken by the panel
 * lead to kPanelBusy, where Update also looks for the end of the game. Init must run first, since
 * it finds the scene objects and fixes the chain numbers used as indices everywhere else.
 */
#include "game/hog/Hog_Ice_Cream.h"

#include "engine/core/CursorManager.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/PixelRect.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/Color16.h"
#include "engine/sound/AudioManager.h"
#include "game/hog/kit/HogGroupBinding.h"
#include "game/hog/kit/HogObjects.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

namespace hx::game
{
namespace
{
using hog::ChildArea;
using hog::ChildClip;
using hog::ChildImage;
using hog::ShowAndPlay;
using kit::PositionOf;

bool Hit(qe::CSceneObject* object, float x, float y)
{
    return kit::HitTest(object, x, y);
}

const Color16 kWhite{255, 255, 255, 255};
} // namespace

void CHog_Ice_Cream::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("tfon"));
    m_Lock.Init(scene);
    m_Panel.Init(scene);
    m_Held.Release();

    const qe::CGroupObject* cloth = kit::RequireGroup(scene, NameKey("superhog_0"));
    m_Platok = ChildImage(cloth, "platok");
    m_Ashlapa = ChildArea(cloth, "ashlapa");
    m_Cplatok = ChildClip(cloth, "cplatok");
    m_Tpalocka = ChildImage(cloth, "tpalocka");
    m_Apalocka = ChildArea(cloth, "apalocka");
    m_Cpalocka = ChildClip(cloth, "cpalocka");
    m_Tplatokend = ChildImage(cloth, "tplatokend");
    m_Tcrol = ChildImage(cloth, "tcrol");
    kit::Hide(m_Cplatok);
    hog::StopAtStart(m_Cplatok);
    kit::Hide(m_Cpalocka);
    hog::StopAtStart(m_Cpalocka);
    kit::Hide(m_Tplatokend);
    kit::Hide(m_Tcrol);
    // The order of the Add calls gives each chain its hint index: 0 here, 1 for the ball, 2 for
    // the box. MoveTarget and EndTask pass the same numbers, so the three blocks can't be
    // reordered alone.
    m_Hints.Add(PositionOf(m_Platok).x, PositionOf(m_Platok).y);
    m_Hints.SetSecondary(0, PositionOf(m_Tcrol).x, PositionOf(m_Tcrol).y);

    const qe::CGroupObject* ball = kit::RequireGroup(scene, NameKey("superhog_1"));
    m_Tspica = ChildImage(ball, "tspica");
    m_Aspica = ChildArea(ball, "aspica");
    m_Aball = ChildArea(ball, "aball");
    m_Cball = ChildClip(ball, "cball");
    m_Cballspica = ChildClip(ball, "cballspica");
    m_Tcod = ChildImage(ball, "tcod");
    m_Asumka = ChildArea(ball, "asumka");
    m_Csumka = ChildClip(ball, "csumka");
    m_Csumkaa = ChildClip(ball, "csumkaa");
    m_Truchka = ChildImage(ball, "truchka");
    kit::Hide(m_Cballspica);
    hog::StopAtStart(m_Cballspica);
    kit::Hide(m_Tcod);
    hog::StopAtStart(m_Csumka);
    kit::Hide(m_Csumkaa);
    hog::StopAtStart(m_Csumkaa);
    kit::Hide(m_Truchka);
    m_Hints.Add(PositionOf(m_Tspica).x, PositionOf(m_Tspica).y);
    m_Hints.SetSecondary(1, PositionOf(m_Aball).x, PositionOf(m_Aball).y);

    const qe::CGroupObject* box = kit::RequireGroup(scene, NameKey("superhog_2"));
    m_Akistochka = ChildArea(box, "akistochka");
    m_Tkistochka = ChildImage(box, "tkistochka");
    m_Acolor = ChildArea(box, "acolor");
    m_Ccolor = ChildClip(box, "ccolor");
    m_Ckistrgb = ChildClip(box, "ckistrgb");
    m_Apod = ChildArea(box, "apod");
    m_Tyashik = ChildImage(box, "tyashik");
    m_Cpodkras = ChildClip(box, "cpodkras");
    m_Tlenta = ChildImage(box, "tlenta");
    m_Tmovelenta = ChildImage(box, "tmovelenta");
    m_Tyashcol = ChildImage(box, "tyashcol");
    m_Tpodlenta = ChildClip(box, "tpodlenta");
    m_Tpodok = ChildImage(box, "tpodok");
    // These clips belong to later steps, so they wait hidden at their first frame until Drop or
    // ClipEnded shows them.
    for (qe::CClipObject* clip : {m_Ccolor, m_Ckistrgb, m_Cpodkras, m_Tpodlenta})
    {
        kit::Hide(clip);
        hog::StopAtStart(clip);
    }
    kit::Hide(m_Tmovelenta);
    kit::Hide(m_Tyashcol);
    kit::Hide(m_Tpodok);
    m_Hints.Add(PositionOf(m_Tkistochka).x, PositionOf(m_Tkistochka).y);
    m_Hints.SetSecondary(2, PositionOf(m_Acolor).x, PositionOf(m_Acolor).y);

    // Play hides these objects, so they are shown again here for a fresh start. The cast gives the
    // list one element type, as m_Cball is a clip pointer among object pointers.
    for (qe::CSceneObject* object : {m_Tlenta, m_Tkistochka, static_cast<qe::CSceneObject*>(m_Cball),
                                     m_Tspica, m_Tpalocka, m_Platok, m_Tyashik})
        kit::Show(object);
    // m_Tasks keeps the panel's own number for each line, which can differ from the chain number;
    // panel calls take m_Tasks[n], while m_TaskDone and the hints take n itself.
    m_Tasks[0] = m_Panel.AddTask(kTaskIds[0], m_Tcrol);
    m_Tasks[1] = m_Panel.AddTask(kTaskIds[1], m_Truchka);
    m_Tasks[2] = m_Panel.AddTask(kTaskIds[2], m_Tpodok);

    CTextureManager& textures = CTextureManager::Instance();
    m_FrameImage = textures.GetImage(names::Image("windows_miniframe_miniframe").c_str());
    // The order matters, because m_CloseImage indexes this array: OnMouseMove chooses 0 or 1 and
    // CloseLock sets 2.
    m_CloseImages = {textures.GetImage(names::Image("windows_miniframe_button_closed_normal").c_str()),
                     textures.GetImage(names::Image("windows_miniframe_button_closed_on").c_str()),
                     textures.GetImage(names::Image("windows_miniframe_button_closed_press").c_str())};
    m_FrameShown = false;
    const qe::CScene::Size size = scene != nullptr ? scene->GetSize() : qe::CScene::Size{};
    // 308 is half of kFrameSize, so the frame is centred across, while 358 lifts it 50 above the
    // vertical centre. A 1024 by 768 scene gives x 204 and y 26.
    m_FrameRect = {size.width / 2 - 308, size.height / 2 - 358, kFrameSize, kFrameSize};
    const float buttonW = m_CloseImages[0] != nullptr ? float(m_CloseImages[0]->GetWidth()) : 0.0f;
    const float buttonH = m_CloseImages[0] != nullptr ? float(m_CloseImages[0]->GetHeight()) : 0.0f;
    // The button's right edge lies 50 beyond the frame's and its top 47 above it. With the frame
    // at 204, 26 and a button 60 wide, it starts at 204 + 616 - 60 + 50 = 810, and at -21 down.
    // Part of it is therefore outside m_FrameRect, which the click and move tests must allow for.
    m_CloseRect = {float(m_FrameRect.x + kFrameSize) - buttonW + 50.0f, float(m_FrameRect.y - 47), buttonW,
                   buttonH};
    m_CloseImage = 0;
}

void CHog_Ice_Cream::Activate(qe::CSceneView* view)
{
    m_View = view;
    QuietActivate(CMinigameHud::kModeMinigameWithInventory, kTipId);
}

bool CHog_Ice_Cream::IsTaskDone(std::int32_t task) const
{
    return task >= 0 && task < 3 && m_TaskDone[std::size_t(task)];
}

void CHog_Ice_Cream::Take(qe::CSceneObject* object, float x, float y, std::int32_t state)
{
    m_Held.Take(object, x, y);
    m_State = state;
}

bool CHog_Ice_Cream::DropBack()
{
    m_Held.PutBack();
    m_State = kIdle;
    return true;
}

// By now m_Held holds m_Ckistrgb, so PutBack would not bring back the brush picture that Take
// moved. It is placed by hand instead, which needs the held origin to be still the one recorded
// when the brush was taken. Clearing m_BrushDipped makes ClickIdle offer the brush again.
bool CHog_Ice_Cream::DropBrushMiss()
{
    m_BrushDipped = false;
    kit::Show(m_Tkistochka);
    kit::Place(m_Tkistochka, m_Held.GetOriginX(), m_Held.GetOriginY());
    kit::Hide(m_Ccolor);
    kit::Hide(m_Ckistrgb);
    m_Held.Release();
    m_State = kIdle;
    return false;
}

// Lets a hint press interrupt a step without leaving an object on the pointer. Clip states other
// than kColourClip have already released their object in Drop, so they stop at the first test and
// keep playing.
bool CHog_Ice_Cream::DropMissed()
{
    if (!m_Held.IsHolding())
        return false;
    // The colour clip counts as holding, because the dip hands m_Ckistrgb to m_Held before the
    // clip has ended.
    if (m_State == kColourClip || m_State == kHoldDippedBrush)
        return DropBrushMiss();
    if (m_State == kHoldRibbon)
    {
        kit::Show(m_Tlenta);
        m_Held.Release();
        m_State = kIdle;
        return true;
    }
    return DropBack();
}

void CHog_Ice_Cream::MoveTarget(std::int32_t target, const qe::CSceneObject* at,
                                const qe::CSceneObject* secondary)
{
    hog::AimHint(m_Hints, target, at, secondary, kParked);
}

bool CHog_Ice_Cream::OnLButtonDown(std::int32_t ix, std::int32_t iy)
{
    const float x = float(ix);
    const float y = float(iy);
    // Tested before the state, so the hint works while an object is held; the object goes back
    // first, otherwise this press would leave it in hand.
    if (hog::IsHintPress(x, y) && !m_Hints.IsEmpty())
    {
        DropMissed();
        return m_Hints.ShowRandom();
    }
    // While a clip plays or the panel is busy, Drop finds no matching case and returns false, so
    // such presses change nothing.
    if (m_State == kIdle)
        return ClickIdle(x, y);
    return Drop(x, y);
}

bool CHog_Ice_Cream::EndTask(std::int32_t task, qe::CSceneObject* shownObject)
{
    // A refused start would leave the line for good, so nothing is marked done until it starts.
    if (!m_Panel.StartTaskRemoval(m_Tasks[std::size_t(task)]))
        return true;
    m_TaskDone[std::size_t(task)] = true;
    kit::Hide(shownObject);
    m_Hints.Remove(task);
    m_State = kPanelBusy;
    return true;
}

void CHog_Ice_Cream::CloseLock()
{
    m_Lock.Close();
    m_CloseImage = 2;
    m_FrameShown = false;
}

bool CHog_Ice_Cream::ClickIdle(float x, float y)
{
    // An open lock takes every press, so nothing behind it can be picked up. It closes when the
    // lock has no use for the press, on the close button, or outside the frame; any other press
    // leaves it open.
    if (m_Lock.IsOpen())
    {
        const bool taken = m_Lock.Click(x, y);
        if (!taken || kit::Contains(m_CloseRect, x, y) ||
            !m_FrameRect.Contains(std::int32_t(x), std::int32_t(y)))
            CloseLock();
        return true;
    }
    if (Hit(m_Asumka, x, y))
    {
        if (!m_Lock.IsSolved())
        {
            m_Lock.Open();
            m_FrameShown = true;
            return true;
        }
        // A solved lock doesn't open again. The press only clears the frame, which dropping the
        // note can show once more, and then goes on to the tests below.
        m_FrameShown = false;
    }
    // The stick can be picked up before the cloth is placed; it is Drop that enforces the order,
    // by sending it back.
    if (!m_StickUsed && Hit(m_Apalocka, x, y))
    {
        Take(m_Tpalocka, x, y, kHoldStick);
        return true;
    }
    // A failed test in one chain falls through to the next, so the chains can be played in any
    // mix. With the state idle, a set m_BrushDipped means the box has been painted, because a
    // missed brush clears the flag; the ribbon therefore needs no check of m_Painted.
    if (!m_BrushDipped)
    {
        if (Hit(m_Akistochka, x, y))
        {
            // The brush is held a third of its height above the pointer, cut to a whole number: a
            // height of 100 gives 33. OnMouseMove uses the same shift, so the brush doesn't jump
            // at the first move.
            const float h = m_Tkistochka != nullptr ? m_Tkistochka->GetSize().y : 0.0f;
            Take(m_Tkistochka, x, y - float(std::int32_t(h) / 3), kHoldBrush);
            return true;
        }
    }
    else if (!m_RibbonPlaced)
    {
        if (Hit(m_Tlenta, x, y))
        {
            // The ribbon is carried by a second picture while m_Tlenta stays hidden in its place.
            // That is why a miss only has to show m_Tlenta again and has no position to restore.
            kit::Hide(m_Tlenta);
            kit::Place(m_Tmovelenta, x, y);
            m_Held.Hold(m_Tmovelenta);
            m_State = kHoldRibbon;
            return true;
        }
    }
    else if (!m_TaskDone[2] && Hit(m_Apod, x, y))
        return EndTask(2, m_Tpodok);
    if (!m_SpikeUsed)
    {
        if (Hit(m_Aspica, x, y))
        {
            Take(m_Tspica, x, y, kHoldSpike);
            return true;
        }
    }
    else if (!m_NoteUsed)
    {
        if (Hit(m_Tcod, x, y))
        {
            Take(m_Tcod, x, y, kHoldNote);
            return true;
        }
    }
    else if (!m_TaskDone[1] && Hit(m_Truchka, x, y))
        return EndTask(1, m_Truchka);
    if (!m_ClothUsed)
    {
        if (Hit(m_Platok, x, y))
        {
            Take(m_Platok, x, y, kHoldCloth);
            return true;
        }
    }
    else if (m_StickUsed && !m_TaskDone[0] && Hit(m_Tcrol, x, y))
        return EndTask(0, m_Tcrol);
    // The panel comes last, so where a listed item and a chain object overlap, the chain object
    // gets the press.
    if (m_Panel.OnClick(x, y))
    {
        m_State = kPanelBusy;
        return true;
    }
    return false;
}

// Cases that break have used up the held object and share the Release at the end. Cases that
// return have dealt with m_Held themselves, so a new case must choose one of the two ways.
bool CHog_Ice_Cream::Drop(float x, float y)
{
    switch (m_State)
    {
    case kHoldCloth:
        if (!Hit(m_Ashlapa, x, y))
            return DropBack();
        m_ClothUsed = true;
        kit::Hide(m_Platok);
        ShowAndPlay(m_Cplatok);
        m_Timer = 0;
        m_State = kClothClip;
        MoveTarget(0, m_Tpalocka, m_Ashlapa);
        break;
    case kHoldStick:
        // Without the cloth in place, the stick goes back even from the right spot.
        if (!m_ClothUsed || !Hit(m_Ashlapa, x, y))
            return DropBack();
        m_StickUsed = true;
        kit::Hide(m_Tpalocka);
        kit::Hide(m_Cplatok);
        ShowAndPlay(m_Cpalocka);
        MoveTarget(0, m_Tcrol, nullptr);
        m_Timer = 0;
        // This line is made ready at the drop, while the other two wait for ClipEnded. The last
        // click still has to wait, because kStickClip keeps presses away from ClickIdle.
        m_Panel.MarkTaskReady(m_Tasks[0]);
        m_State = kStickClip;
        break;
    case kHoldSpike:
        if (!Hit(m_Aball, x, y))
            return DropBack();
        m_SpikeUsed = true;
        kit::Hide(m_Tspica);
        kit::Hide(m_Cball);
        ShowAndPlay(m_Cballspica);
        m_Timer = 0;
        m_State = kBallClip;
        MoveTarget(1, m_Tcod, m_Asumka);
        AudioManager::Instance().PlaySound(NameKey(names::Sound("ball_down").c_str()));
        break;
    case kHoldNote:
        if (!Hit(m_Asumka, x, y))
            return DropBack();
        m_NoteUsed = true;
        kit::Hide(m_Tcod);
        if (!m_Lock.IsSolved())
            m_Lock.Open();
        m_FrameShown = true;
        m_Lock.ShowNote();
        // There is no clip to wait for, and the state has to be idle: ClickIdle passes presses to
        // the open lock, and Update accepts the combination, only then.
        m_State = kIdle;
        MoveTarget(1, m_Truchka, nullptr);
        break;
    case kHoldBrush:
        if (!Hit(m_Acolor, x, y))
            return DropBack();
        m_BrushDipped = true;
        kit::Hide(m_Tkistochka);
        kit::Show(m_Ccolor);
        if (m_Ccolor != nullptr)
        {
            // The dip can be repeated after a miss, so the clip is rewound, and updated at once to
            // apply time 0 before it is played.
            m_Ccolor->GetClip().SetTime(0);
            m_Ccolor->GetClip().Update();
            m_Ccolor->Play();
        }
        m_Timer = 0;
        m_State = kColourClip;
        MoveTarget(2, m_Apod, nullptr);
        // The hand goes from the brush picture to the dipped brush, so this case returns instead
        // of reaching the Release below.
        m_Held.Hold(m_Ckistrgb);
        return true;
    case kHoldDippedBrush:
        if (!Hit(m_Apod, x, y))
            return DropBrushMiss();
        m_Painted = true;
        kit::Hide(m_Ckistrgb);
        kit::Hide(m_Tyashik);
        ShowAndPlay(m_Cpodkras);
        m_Timer = 0;
        m_State = kPaintClip;
        MoveTarget(2, m_Tlenta, m_Apod);
        break;
    case kHoldRibbon:
        if (!Hit(m_Apod, x, y))
        {
            kit::Show(m_Tlenta);
            m_Held.Release();
            m_State = kIdle;
            return true;
        }
        m_RibbonPlaced = true;
        kit::Hide(m_Tyashcol);
        ShowAndPlay(m_Tpodlenta);
        m_Timer = 0;
        m_State = kRibbonClip;
        MoveTarget(2, m_Apod, nullptr);
        break;
    default:
        return false;
    }
    m_Held.Release();
    return true;
}

bool CHog_Ice_Cream::OnLButtonUp(std::int32_t, std::int32_t)
{
    m_Lock.Release();
    return true;
}

// One timer serves every clip because only one plays at a time; each start sets it to 0. When
// AdvanceClip reports the end, ClipEnded uses m_State to tell which clip it was.
void CHog_Ice_Cream::StepClip(qe::CClipObject* clip, std::int32_t& timer)
{
    if (!hog::AdvanceClip(clip, timer))
        ClipEnded();
}

void CHog_Ice_Cream::ClipEnded()
{
    switch (m_State)
    {
    case kClothClip:
        m_State = kIdle;
        break;
    case kStickClip:
        kit::Hide(m_Cpalocka);
        kit::Show(m_Tplatokend);
        kit::Show(m_Tcrol);
        m_State = kIdle;
        break;
    case kBallClip:
        kit::Hide(m_Cballspica);
        kit::Show(m_Tcod);
        m_State = kIdle;
        break;
    case kBagClip:
        kit::Hide(m_Csumka);
        kit::Show(m_Csumkaa);
        kit::Show(m_Truchka);
        m_Panel.MarkTaskReady(m_Tasks[1]);
        m_State = kIdle;
        break;
    // The only clip that doesn't end in kIdle: the player goes on holding the brush, now dipped,
    // and the next press drops it.
    case kColourClip:
        kit::Hide(m_Ccolor);
        kit::Show(m_Ckistrgb);
        if (m_Ckistrgb != nullptr)
            m_Ckistrgb->Play();
        m_State = kHoldDippedBrush;
        break;
    case kPaintClip:
        kit::Hide(m_Cpodkras);
        kit::Show(m_Tyashcol);
        m_State = kIdle;
        break;
    case kRibbonClip:
        kit::Hide(m_Tpodlenta);
        kit::Show(m_Tpodok);
        m_Panel.MarkTaskReady(m_Tasks[2]);
        m_State = kIdle;
        break;
    default:
        break;
    }
}

void CHog_Ice_Cream::Update()
{
    m_Hints.Update();
    m_Panel.Update();
    const bool settling = !m_Lock.IsSolved() && m_Lock.IsSettling();
    if (settling)
        m_Lock.Update();
    // The combination counts only with the wheels at rest, either because they weren't settling or
    // because this frame's step has just stopped them. A wheel passing through the right digit
    // can't open the lock.
    if (!settling || !m_Lock.IsSettling())
    {
        if (m_State == kIdle && !m_Lock.IsSolved() && m_Lock.HasCombination())
        {
            m_Lock.Close();
            // Marking it solved keeps this branch from running again on later frames, when the
            // wheels still show the combination.
            m_Lock.MarkSolved();
            m_FrameShown = false;
            if (m_Csumka != nullptr)
                m_Csumka->Play();
            m_Timer = 0;
            m_State = kBagClip;
            return;
        }
    }
    switch (m_State)
    {
    case kClothClip:
        StepClip(m_Cplatok, m_Timer);
        break;
    case kStickClip:
        StepClip(m_Cpalocka, m_Timer);
        break;
    case kBallClip:
        StepClip(m_Cballspica, m_Timer);
        break;
    case kBagClip:
        StepClip(m_Csumka, m_Timer);
        break;
    case kColourClip:
        StepClip(m_Ccolor, m_Timer);
        break;
    case kPaintClip:
        StepClip(m_Cpodkras, m_Timer);
        break;
    case kRibbonClip:
        StepClip(m_Tpodlenta, m_Timer);
        break;
    case kPanelBusy:
        if (!m_Panel.Update())
            m_State = kIdle;
        // Every panel click and task removal passes through kPanelBusy, so the end is looked for
        // only here. m_Solved lets it happen once, and the HUD mode is popped now because
        // Deactivate pops it only while unsolved.
        if (m_Panel.IsComplete() && !m_Solved)
        {
            m_Solved = true;
            PopHudMode();
            Complete();
        }
        break;
    default:
        break;
    }
}

bool CHog_Ice_Cream::OnMouseMove(std::int32_t ix, std::int32_t iy)
{
    const float x = float(ix);
    const float y = float(iy);
    switch (m_State)
    {
    case kIdle:
        if (m_Lock.IsOpen() && !m_Lock.IsSolved() && m_Lock.OverWheel(x, y))
        {
            CCursorManager::Instance().SetCursor(kHandCursor);
            return true;
        }
        // Tested before the outside-the-frame case, since part of the button lies beyond the
        // frame; otherwise it would not light up there.
        if (m_Lock.IsOpen() && kit::Contains(m_CloseRect, x, y))
        {
            CCursorManager::Instance().SetCursor(kHandCursor);
            m_CloseImage = 1;
            return true;
        }
        m_CloseImage = 0;
        // A press out here closes the lock, so the hand cursor marks it as clickable.
        if (m_Lock.IsOpen() && !m_FrameRect.Contains(ix, iy))
        {
            CCursorManager::Instance().SetCursor(kHandCursor);
            return true;
        }
        return false;
    case kHoldCloth:
    case kHoldStick:
    case kHoldSpike:
    case kHoldNote:
    case kHoldRibbon:
        kit::Place(HeldImage(), x, y);
        return false;
    case kHoldBrush:
    case kColourClip:
    case kHoldDippedBrush:
    {
        const float h = m_Tkistochka != nullptr ? m_Tkistochka->GetSize().y : 0.0f;
        const float lifted = y - float(std::int32_t(h) / 3);
        if (m_State == kHoldBrush)
            kit::Place(m_Tkistochka, x, lifted);
        // Moved in all three states, even while hidden, so that the dipped brush is already at the
        // pointer when the colour clip ends and shows it.
        kit::Place(m_Ckistrgb, x, lifted);
        return false;
    }
    default:
        return false;
    }
}

// Null in the clip states, including kColourClip, so Render doesn't draw the dipped brush before
// the dip has ended.
qe::CSceneObject* CHog_Ice_Cream::HeldImage() const
{
    switch (m_State)
    {
    case kHoldCloth:
        return m_Platok;
    case kHoldStick:
        return m_Tpalocka;
    case kHoldSpike:
        return m_Tspica;
    case kHoldNote:
        return m_Tcod;
    case kHoldBrush:
        return m_Tkistochka;
    case kHoldDippedBrush:
        return m_Ckistrgb;
    case kHoldRibbon:
        return m_Tmovelenta;
    default:
        return nullptr;
    }
}

// The order sets what covers what: the held object goes over the panel and the lock, hints over
// both, and the frame with its close button last.
void CHog_Ice_Cream::Render(CRenderer& renderer)
{
    if (m_Lock.IsOpen() && !m_Lock.IsSolved())
        m_Lock.Render(renderer);
    m_Panel.Render(renderer);
    if (qe::CSceneObject* held = HeldImage())
        held->Render(renderer);
    m_Hints.Render(renderer);
    if (!m_FrameShown)
        return;
    const FloatRect frame{float(m_FrameRect.x), float(m_FrameRect.y), float(m_FrameRect.width),
                          float(m_FrameRect.height)};
    if (m_FrameImage != nullptr)
        renderer.DrawImageFrameTiled(m_FrameImage, frame, unsigned(-1), &kWhite);
    const CImage* button = m_CloseImages[std::size_t(m_CloseImage)];
    if (button != nullptr)
        renderer.DrawImagePartAt(
            button, m_CloseRect.x, m_CloseRect.y,
            PixelRect{0, 0, std::int16_t(m_CloseRect.width), std::int16_t(m_CloseRect.height)}, &kWhite);
}
} // namespace hx::game
