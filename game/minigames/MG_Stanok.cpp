/*
 * Runs a two-stage puzzle: pieces are cut for a row of figures, then the finished figures are
 * arranged on stands. A press is dispatched by m_State. Two cutters are mounted, the start area
 * runs the cut, and the two pieces are carried to figures or the bin before choosing begins again.
 * Once every figure has both parts, picking up and dropping figures alternate until figure j
 * stands on stand j. m_LeftCutter and m_RightCutter link the steps: first they name the mounted
 * cutters, after the cut they tell which logs still hold a piece. Init must come first, since it
 * binds the scene objects used everywhere else.
 */
#include "game/minigames/MG_Stanok.h"

#include "engine/graphics/Renderer.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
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
constexpr float kRingRadius = 45.0f;
// Lifts are subtracted from y: a mounting place at y 300 gets its ring at y 235.
constexpr float kMountRingLift = 65.0f;
// Left pieces are upper parts and right pieces lower ones, so the rings over the targets sit
// higher while a left piece is carried.
constexpr float kLeftPieceRingLift = 100.0f;
constexpr float kRightPieceRingLift = 50.0f;
// Centre of the ring shown once both sides hold a cutter. It is a fixed point, while the press
// itself is tested against m_Start.
constexpr FloatPoint kStartMark{177.0f, 87.0f};
constexpr float kOpaque = 1.0f;

FloatPoint Minus(FloatPoint a, FloatPoint b)
{
    return {a.x - b.x, a.y - b.y};
}

FloatPoint Plus(FloatPoint a, FloatPoint b)
{
    return {a.x + b.x, a.y + b.y};
}

qe::CAreaObject* Area(const qe::CScene* scene, const NameKey& name)
{
    return kit::RequireArea(scene, name);
}

qe::CImageObject* Image(const qe::CScene* scene, const NameKey& name)
{
    return kit::RequireImage(scene, name);
}
} // namespace

void CMG_Stanok::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("tf"));
    m_State = State::kChoosing;
    m_LeftCutter = kNone;
    m_RightCutter = kNone;
    m_CarriedPiece = kNone;
    BindFigures();
    BindCutters();
    m_Start = Area(scene, NameKey("astartbuild"));
    m_LeftPlace = Area(scene, NameKey("aleft"));
    m_RightPlace = Area(scene, NameKey("aright"));
    m_Bin = Area(scene, NameKey("amusorka"));
    m_LeftLog = Image(scene, NameKey("tbrevno_left"));
    m_RightLog = Image(scene, NameKey("tbrevno_right"));
    m_Stool = Image(scene, NameKey("tstul"));
    m_Clip = kit::RequireClip(scene, NameKey("cl"));
    for (CSparkleRing& ring : m_Rings)
    {
        ring.Load("sova_merge_a", "sovi_particle_a");
        ring.SetRadius(kRingRadius);
    }
    m_LeftRingPoint = Minus(kit::PositionOf(m_LeftPlace), {0.0f, kMountRingLift});
    m_RightRingPoint = Minus(kit::PositionOf(m_RightPlace), {0.0f, kMountRingLift});
    // Reads the areas that BindFigures stored, so that call has to come before this loop.
    for (std::size_t i = 0; i < m_Targets.size(); ++i)
    {
        m_TargetPoints[i] = kit::PositionOf(m_Targets[i]);
        m_StandPoints[i] = kit::PositionOf(m_Stands[i]);
    }
    m_BinPoint = kit::PositionOf(m_Bin);
}

void CMG_Stanok::BindFigures()
{
    const qe::CScene* scene = GetScene();
    const qe::CGroupObject* group = kit::RequireGroup(scene, NameKey("g_figur"));
    for (std::int32_t i = 0; i < kFigureCount; ++i)
    {
        Figure& f = m_Figures[Index(i)];
        f.base = kit::GroupImage(group, kit::ObjectName("t", i, 0));
        f.part1 = kit::GroupImage(group, kit::ObjectName("t", i, 1));
        f.part2 = kit::GroupImage(group, kit::ObjectName("t", i, 2));
        f.basePosition = kit::PositionOf(f.base);
        f.anchor = kit::PositionOf(f.part1);
        f.part2Position = kit::PositionOf(f.part2);
        // Both offsets are measured along the chain base, part1, part2, with part1 as the anchor.
        // With base (100, 200), part1 (110, 160) and part2 (115, 120), part1Offset is (10, -40)
        // and part2Offset is (5, -40). From then on, moving a figure means changing its anchor
        // only.
        f.part2Offset = Minus(f.part2Position, f.anchor);
        f.part1Offset = Minus(f.anchor, f.basePosition);
        f.homeAnchor = f.anchor;
        f.hasPart1 = false;
        f.hasPart2 = false;
        f.atHome = true;
        m_Targets[Index(i)] = Area(scene, kit::ObjectName("a", i));
        m_Stands[Index(i)] = Area(scene, kit::ObjectName("ae", i));
        m_Places[Index(i)] = kNone;
    }
}

void CMG_Stanok::BindCutters()
{
    const qe::CScene* scene = GetScene();
    const qe::CGroupObject* group = kit::RequireGroup(scene, NameKey("g_rezack"));
    for (std::int32_t k = 0; k < kCutterCount; ++k)
    {
        Cutter& c = m_Cutters[Index(k)];
        c.mounted = false;
        c.rack = kit::GroupImage(group, kit::ObjectName("trr", k));
        c.machine = kit::GroupImage(group, kit::ObjectName("tr", k));
        c.rackHome = kit::PositionOf(c.rack);
        c.machineHome = kit::PositionOf(c.machine);
        c.leftFigure = k;
        // The same cutter serves different figures on each side. If there were six figures, cutter
        // 1 would give figure 1 its part2 on the left and figure 4 its part1 on the right. The
        // index stays in range only while there are no more cutters than figures.
        c.rightFigure = kFigureCount - 1 - k;
        kit::Show(c.rack);
        kit::Hide(c.machine);
    }
}

void CMG_Stanok::Activate(qe::CSceneView*)
{
    // The pointer is held only while the puzzle is inactive: Init and Deactivate look the object
    // up, and activation clears it.
    m_MainObject = nullptr;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

void CMG_Stanok::Deactivate()
{
    m_MainObject = kit::FindObject(GetScene(), NameKey("tf"));
    // A solved puzzle gave its mode back when it was solved.
    PopHudModeIfUnsolved();
}

bool CMG_Stanok::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    // The state is read once, so a handler that changes it does not let the same press reach a
    // second handler.
    switch (m_State)
    {
    case State::kChoosing:
        PressChoosing(x, y);
        break;
    case State::kCutterInHand:
        PressCutterInHand(x, y);
        break;
    case State::kPiecesReady:
        PressPiecesReady(x, y);
        break;
    case State::kArranging:
        PressArranging(x, y);
        break;
    case State::kFigureInHand:
        PressFigureInHand(x, y);
        break;
    case State::kCutting:
        break;
    }
    return false;
}

void CMG_Stanok::PressChoosing(std::int32_t x, std::int32_t y)
{
    for (std::int32_t k = 0; k < kCutterCount; ++k)
    {
        Cutter& c = m_Cutters[Index(k)];
        // A mounted cutter has its rack image hidden and its machine image shown, so the press is
        // tested against whichever of the two is visible.
        if (!kit::HitTest(c.mounted ? c.machine : c.rack, float(x), float(y)))
        {
            continue;
        }
        // Must run before the rack image is placed at the cursor below, because it moves that
        // image to its home position. It does not touch the side values, which are cleared next. A
        // stale side would count the cutter as mounted while it is in hand.
        ToRack(k);
        m_SelectedCutter = k;
        if (m_LeftCutter == k)
        {
            m_LeftCutter = kNone;
        }
        if (m_RightCutter == k)
        {
            m_RightCutter = kNone;
        }
        StopRings();
        m_Rings[0].StartSecond(m_LeftRingPoint.x, m_LeftRingPoint.y);
        m_Rings[1].StartSecond(m_RightRingPoint.x, m_RightRingPoint.y);
        m_State = State::kCutterInHand;
        kit::Place(c.rack, float(x), float(y));
        Click();
        return;
    }
    const bool bothMounted = m_LeftCutter != kNone && m_RightCutter != kNone;
    if (!bothMounted || !kit::HitTest(m_Start, float(x), float(y)))
    {
        return;
    }
    Click();
    // The targets are fixed here and stay valid through cutting and carrying. LeftPiece and
    // RightPiece depend on them, even after the cutters have gone back to the rack.
    m_LeftTarget = m_Cutters[Index(m_LeftCutter)].leftFigure;
    m_RightTarget = m_Cutters[Index(m_RightCutter)].rightFigure;
    m_State = State::kCutting;
    m_CutElapsed = 0;
    if (m_Clip != nullptr)
    {
        m_Clip->GetClip().SetTime(0);
    }
    StopRings();
}

void CMG_Stanok::PressCutterInHand(std::int32_t x, std::int32_t y)
{
    // Any press ends the carrying: the cutter is either mounted on a side or returned to the rack.
    m_State = State::kChoosing;
    if (kit::HitTest(m_LeftPlace, float(x), float(y)))
    {
        Mount(m_LeftPlace, m_LeftCutter);
        return;
    }
    if (kit::HitTest(m_RightPlace, float(x), float(y)))
    {
        Mount(m_RightPlace, m_RightCutter);
        return;
    }
    ToRack(m_SelectedCutter);
    m_Rings[0].Stop();
    m_Rings[1].Stop();
}

// Puts the selected cutter on one side; the reference lets the same code fill m_LeftCutter or
// m_RightCutter. A cutter already there goes back to the rack first: if side holds 2 and cutter 4
// is in hand, 2 returns home and side becomes 4.
bool CMG_Stanok::Mount(qe::CAreaObject* place, std::int32_t& side)
{
    if (!Valid(m_SelectedCutter))
    {
        return false;
    }
    if (side != kNone)
    {
        ToRack(side);
    }
    Cutter& c = m_Cutters[Index(m_SelectedCutter)];
    kit::Hide(c.rack);
    // Only x comes from the place; y stays at the machine image's own height, so a cutter sits
    // equally high on both sides.
    kit::Place(c.machine, kit::PositionOf(place).x, c.machineHome.y);
    kit::Show(c.machine);
    c.mounted = true;
    side = m_SelectedCutter;
    m_Rings[0].Stop();
    m_Rings[1].Stop();
    Click();
    // The start mark lights up under the same condition that PressChoosing demands before it
    // starts a cut.
    if (m_LeftCutter != kNone && m_RightCutter != kNone)
    {
        m_Rings[0].StartFirst(kStartMark.x, kStartMark.y);
    }
    return true;
}

void CMG_Stanok::PressPiecesReady(std::int32_t x, std::int32_t y)
{
    // Picking is tried first, so one press cannot both pick up and drop. While a piece is carried,
    // pressing the other log's piece changes over to that one, and the first is again drawn on its
    // log.
    if (TryPickPiece(x, y) || m_CarriedPiece == kNone)
    {
        return;
    }
    // Only the target belonging to the carried side accepts the piece. A press elsewhere, apart
    // from the bin, leaves it in hand.
    if (m_CarriedSide == kLeft && kit::HitTest(m_Targets[Index(m_LeftTarget)], float(x), float(y)))
    {
        Figure& target = m_Figures[Index(m_LeftTarget)];
        // A top part without its lower part has nothing to sit on and is used up.
        if (target.hasPart1)
        {
            target.hasPart2 = true;
        }
        // Marks the left log as empty whether or not the figure could take the piece.
        m_LeftCutter = kNone;
    }
    else if (m_CarriedSide == kRight && kit::HitTest(m_Targets[Index(m_RightTarget)], float(x), float(y)))
    {
        m_Figures[Index(m_RightTarget)].hasPart1 = true;
        m_RightCutter = kNone;
    }
    else if (kit::HitTest(m_Bin, float(x), float(y)))
    {
        (m_CarriedSide == kLeft ? m_LeftCutter : m_RightCutter) = kNone;
        m_CarriedPiece = kNone;
        AfterPieceGone(true);
        return;
    }
    else
    {
        return;
    }
    m_CarriedPiece = kNone;
    AfterPieceGone(false);
}

// Tests each remaining piece at its log, even the one being carried. Rendering leaves a carried
// piece at the cursor, so without the Place calls it would catch the very press meant to drop it.
bool CMG_Stanok::TryPickPiece(std::int32_t x, std::int32_t y)
{
    if (m_LeftCutter != kNone)
    {
        qe::CImageObject* piece = LeftPiece();
        const FloatPoint at = kit::PositionOf(m_LeftLog);
        kit::Place(piece, at.x, at.y);
        if (kit::HitTest(piece, float(x), float(y)))
        {
            PickPiece(kLeft, x, y);
            return true;
        }
    }
    if (m_RightCutter != kNone)
    {
        qe::CImageObject* piece = RightPiece();
        const FloatPoint at = kit::PositionOf(m_RightLog);
        kit::Place(piece, at.x, at.y);
        if (kit::HitTest(piece, float(x), float(y)))
        {
            PickPiece(kRight, x, y);
            return true;
        }
    }
    return false;
}

// Every target gets a ring, though only one accepts the piece. The last ring marks the bin, so
// there must be more rings than targets, or the bin would take over a target's ring.
void CMG_Stanok::PickPiece(Side side, std::int32_t x, std::int32_t y)
{
    m_CarriedSide = side;
    m_CarriedPiece = side == kLeft ? m_LeftCutter : m_RightCutter;
    m_CarryX = x;
    m_CarryY = y;
    StopRings();
    const float lift = side == kLeft ? kLeftPieceRingLift : kRightPieceRingLift;
    for (std::size_t j = 0; j < m_TargetPoints.size(); ++j)
    {
        m_Rings[j].StartSecond(m_TargetPoints[j].x, m_TargetPoints[j].y - lift);
    }
    m_Rings[kRingCount - 1].StartSecond(m_BinPoint.x, m_BinPoint.y);
    Click();
}

void CMG_Stanok::AfterPieceGone(bool rewindClip)
{
    // While one log still holds a piece the state stays kPiecesReady; a new choice begins only
    // when both are empty.
    if (m_LeftCutter == kNone && m_RightCutter == kNone)
    {
        m_State = State::kChoosing;
        if (rewindClip && m_Clip != nullptr)
        {
            m_Clip->GetClip().SetTime(0);
        }
        bool whole = true;
        for (const Figure& f : m_Figures)
        {
            // Checking part2 is enough, because it is set only on a figure that already has part1.
            whole = whole && f.hasPart2;
        }
        if (whole)
        {
            CMinigameHud::Get().SetPanelTitle(kArrangeTitleId);
            m_State = State::kArranging;
        }
    }
    Click();
    StopRings();
}

void CMG_Stanok::PressArranging(std::int32_t x, std::int32_t y)
{
    for (std::int32_t i = 0; i < kFigureCount; ++i)
    {
        // Hit where the figure is drawn, whether or not a frame has been drawn since it moved.
        PlaceFigure(i);
        Figure& f = m_Figures[Index(i)];
        const float px = float(x);
        const float py = float(y);
        if (!kit::HitTest(f.base, px, py) && !kit::HitTest(f.part1, px, py) && !kit::HitTest(f.part2, px, py))
        {
            continue;
        }
        m_CarriedFigure = i;
        m_State = State::kFigureInHand;
        f.atHome = false;
        f.anchor = {px, py};
        // Frees the stand the figure came from. Otherwise WinTest would still count it there, and
        // dropping it on that stand again would treat it as its own occupant. A figure holds at
        // most one stand, so the search ends at the first match.
        for (std::int32_t& place : m_Places)
        {
            if (place == i)
            {
                place = kNone;
                break;
            }
        }
        StopRings();
        for (std::size_t j = 0; j < m_StandPoints.size(); ++j)
        {
            m_Rings[j].StartSecond(m_StandPoints[j].x, m_StandPoints[j].y);
        }
        Click();
        return;
    }
}

void CMG_Stanok::PressFigureInHand(std::int32_t x, std::int32_t y)
{
    m_State = State::kArranging;
    if (!Valid(m_CarriedFigure))
    {
        return;
    }
    for (std::int32_t j = 0; j < kFigureCount; ++j)
    {
        if (!kit::HitTest(m_Stands[Index(j)], float(x), float(y)))
        {
            continue;
        }
        std::int32_t& place = m_Places[Index(j)];
        // An earlier occupant goes home and its entry is overwritten: if stand 2 holds figure 4
        // and figure 1 is dropped there, figure 4 returns home and m_Places[2] becomes 1.
        if (place != kNone)
        {
            SendHome(place);
        }
        place = m_CarriedFigure;
        Figure& f = m_Figures[Index(m_CarriedFigure)];
        f.anchor = kit::PositionOf(m_Stands[Index(j)]);
        f.atHome = false;
        WinTest();
        Click();
        StopRings();
        return;
    }
    // No stand was hit. The figure's old stand was already freed when it was picked up, so only
    // its position needs resetting.
    SendHome(m_CarriedFigure);
    Click();
    StopRings();
}

// Leaves m_Places alone; the caller must have cleared the figure's entry or be about to overwrite
// it.
void CMG_Stanok::SendHome(std::int32_t figure)
{
    Figure& f = m_Figures[Index(figure)];
    f.atHome = true;
    f.anchor = f.homeAnchor;
}

// Solved only when every stand holds the figure of its own number. With figures 2 and 3 exchanged,
// the loop leaves at j = 2.
void CMG_Stanok::WinTest()
{
    for (std::int32_t j = 0; j < kFigureCount; ++j)
    {
        if (m_Places[Index(j)] != j)
        {
            return;
        }
    }
    // Figures can be picked up and put back after the solve; the mode goes back only once.
    if (m_Solved)
    {
        return;
    }
    EndSolved();
}

bool CMG_Stanok::OnMouseMove(std::int32_t x, std::int32_t y)
{
    const float fx = float(x);
    const float fy = float(y);
    switch (m_State)
    {
    case State::kCutterInHand:
        if (Valid(m_SelectedCutter))
        {
            kit::Place(m_Cutters[Index(m_SelectedCutter)].rack, fx, fy);
        }
        m_Rings[0].SetFirstCentre(fx, fy);
        m_Rings[1].SetFirstCentre(fx, fy);
        break;
    case State::kPiecesReady:
        // Only the coordinates are kept here; DrawPieces moves the image when it draws. A carried
        // cutter is moved directly, and a carried figure through its anchor.
        m_CarryX = x;
        m_CarryY = y;
        for (CSparkleRing& ring : m_Rings)
        {
            ring.SetFirstCentre(fx, fy);
        }
        break;
    case State::kFigureInHand:
        if (Valid(m_CarriedFigure))
        {
            m_Figures[Index(m_CarriedFigure)].anchor = {fx, fy};
            m_Figures[Index(m_CarriedFigure)].atHome = false;
        }
        break;
    case State::kChoosing:
    case State::kCutting:
    case State::kArranging:
        break;
    }
    return false;
}

void CMG_Stanok::Update()
{
    for (CSparkleRing& ring : m_Rings)
    {
        ring.Update();
    }
    if (m_State != State::kCutting)
    {
        return;
    }
    m_CutElapsed += kit::FrameTimeMs();
    if (m_Clip == nullptr)
    {
        m_State = State::kPiecesReady;
        return;
    }
    m_Clip->GetClip().Update();
    if (m_CutElapsed >= m_Clip->GetDuration())
    {
        // The side values stay: from now on they mean that the log holds that cutter's piece.
        ToRack(m_LeftCutter);
        ToRack(m_RightCutter);
        m_State = State::kPiecesReady;
    }
}

// Resets the images and the mounted flag but not m_LeftCutter or m_RightCutter. Update relies on
// this after a cut, while other callers change the side themselves. kNone is ignored, so a side
// can be passed without a check.
void CMG_Stanok::ToRack(std::int32_t cutter)
{
    if (!Valid(cutter))
    {
        return;
    }
    Cutter& c = m_Cutters[Index(cutter)];
    kit::Place(c.rack, c.rackHome.x, c.rackHome.y);
    kit::Show(c.rack);
    kit::Hide(c.machine);
    c.mounted = false;
}

void CMG_Stanok::StopRings()
{
    for (CSparkleRing& ring : m_Rings)
    {
        ring.Stop();
    }
}

void CMG_Stanok::Click() const
{
    CMinigameHud::Get().PlaySound("click");
}

// The piece on the log is the target figure's own part2 image, not a copy. Drawing it in both
// places in one frame works because DrawAt sets the position before each draw.
qe::CImageObject* CMG_Stanok::LeftPiece() const
{
    return m_Figures[Index(m_LeftTarget)].part2;
}

qe::CImageObject* CMG_Stanok::RightPiece() const
{
    return m_Figures[Index(m_RightTarget)].part1;
}

// Gives the share of the cut that is done, used as the fade of the appearing pieces: 500 ms of a
// 2000 ms clip gives 0.25. The cap keeps it at 1 if the elapsed time passes the duration.
float CMG_Stanok::CutProgress() const
{
    const std::int32_t duration = m_Clip != nullptr ? m_Clip->GetDuration() : 0;
    // A clip of no length has finished its cut at once.
    if (duration <= 0)
    {
        return 1.0f;
    }
    return std::min(1.0f, float(m_CutElapsed) / float(duration));
}

// Moves the three images without drawing them, using the same sums as DrawFigure; the two must
// agree, or presses would miss what is seen. With offsets (10, -40) and (5, -40), an anchor at
// (300, 300) puts base at (290, 340) and part2 at (305, 260).
void CMG_Stanok::PlaceFigure(std::int32_t figure)
{
    const Figure& f = m_Figures[Index(figure)];
    const FloatPoint base = Minus(f.anchor, f.part1Offset);
    kit::Place(f.base, base.x, base.y);
    kit::Place(f.part1, f.anchor.x, f.anchor.y);
    const FloatPoint part2 = Plus(f.anchor, f.part2Offset);
    kit::Place(f.part2, part2.x, part2.y);
}

// Position and fade remain on the object after the draw, so later hit tests and PositionOf calls
// see the last values set here.
void CMG_Stanok::DrawAt(CRenderer& renderer, qe::CSceneObject* object, FloatPoint at, float fade)
{
    if (object == nullptr)
    {
        return;
    }
    object->SetPosition(at.x, at.y);
    object->SetFade(fade);
    object->Render(renderer);
}

void CMG_Stanok::DrawFigure(CRenderer& renderer, std::int32_t figure)
{
    const Figure& f = m_Figures[Index(figure)];
    DrawAt(renderer, f.base, Minus(f.anchor, f.part1Offset), qe::CSceneObject::kNoFade);
    if (!f.hasPart1)
    {
        return;
    }
    DrawAt(renderer, f.part1, f.anchor, kOpaque);
    if (f.hasPart2)
    {
        DrawAt(renderer, f.part2, Plus(f.anchor, f.part2Offset), kOpaque);
    }
}

void CMG_Stanok::DrawFigures(CRenderer& renderer, bool skipCarried)
{
    if (m_State != State::kArranging && m_State != State::kFigureInHand)
    {
        for (std::int32_t i = 0; i < kFigureCount; ++i)
        {
            DrawFigure(renderer, i);
        }
        return;
    }
    // At home first, then those on places, the one in hand last of all.
    for (const bool home : {true, false})
    {
        for (std::int32_t i = 0; i < kFigureCount; ++i)
        {
            // The flag is needed because m_CarriedFigure keeps its number after a drop; testing
            // the number alone would hide that figure while nothing is in hand.
            const bool carried = skipCarried && i == m_CarriedFigure;
            if (m_Figures[Index(i)].atHome == home && !carried)
            {
                DrawFigure(renderer, i);
            }
        }
    }
}

void CMG_Stanok::DrawPieces(CRenderer& renderer)
{
    const FloatPoint carry{float(m_CarryX), float(m_CarryY)};
    if (m_LeftCutter != kNone)
    {
        // m_CarriedSide keeps its last value after a drop, so m_CarriedPiece must confirm that
        // something is in hand.
        const bool carried = m_CarriedPiece != kNone && m_CarriedSide == kLeft;
        DrawAt(renderer, LeftPiece(), carried ? carry : kit::PositionOf(m_LeftLog), kOpaque);
    }
    if (m_RightCutter != kNone)
    {
        const bool carried = m_CarriedPiece != kNone && m_CarriedSide == kRight;
        DrawAt(renderer, RightPiece(), carried ? carry : kit::PositionOf(m_RightLog), kOpaque);
    }
}

// Later draws cover earlier ones: figures lie at the bottom, the stool is drawn over them,
// whatever is in hand comes after the stool, and the rings go on top.
void CMG_Stanok::Render(CRenderer& renderer)
{
    DrawFigures(renderer, m_State == State::kFigureInHand);
    switch (m_State)
    {
    case State::kCutterInHand:
        DrawAt(renderer, m_Stool, kit::PositionOf(m_Stool), qe::CSceneObject::kNoFade);
        if (Valid(m_SelectedCutter))
        {
            qe::CImageObject* rack = m_Cutters[Index(m_SelectedCutter)].rack;
            DrawAt(renderer, rack, kit::PositionOf(rack), qe::CSceneObject::kNoFade);
        }
        break;
    case State::kCutting:
    {
        const float fade = CutProgress();
        if (m_Clip != nullptr)
        {
            m_Clip->Render(renderer);
        }
        DrawAt(renderer, LeftPiece(), kit::PositionOf(m_LeftLog), fade);
        DrawAt(renderer, RightPiece(), kit::PositionOf(m_RightLog), fade);
        DrawAt(renderer, m_Stool, kit::PositionOf(m_Stool), qe::CSceneObject::kNoFade);
        break;
    }
    case State::kPiecesReady:
        DrawAt(renderer, m_Stool, kit::PositionOf(m_Stool), qe::CSceneObject::kNoFade);
        DrawPieces(renderer);
        break;
    case State::kFigureInHand:
        DrawAt(renderer, m_Stool, kit::PositionOf(m_Stool), qe::CSceneObject::kNoFade);
        if (Valid(m_CarriedFigure))
        {
            DrawFigure(renderer, m_CarriedFigure);
        }
        break;
    case State::kChoosing:
    case State::kArranging:
        DrawAt(renderer, m_Stool, kit::PositionOf(m_Stool), qe::CSceneObject::kNoFade);
        break;
    }
    for (CSparkleRing& ring : m_Rings)
    {
        ring.Render(renderer);
    }
}
} // namespace hx::game
