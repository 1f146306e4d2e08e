/*
 * Slides pieces between stations on two chains of way points until every lamp is lit. PressButton
 * finds the pieces standing on the button's stations and gives each a move; StepPiece then carries
 * them from way point to way point on each Update and lights those that stop on a goal. m_State
 * guards this: presses count only in kIdle, which returns when no piece is travelling. Init reads
 * the way points before it places the pieces, because start positions and travel targets both come
 * from them. The lamp flags double as the win count, which leads through kFinale and kFinishing to
 * kSolved.
 */
#include "game/minigames/MGShkatulka.h"

#include "engine/core/CursorManager.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "game/minigames/kit/Segment.h"
#include "qe/AreaObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

#include <cmath>

namespace hx::game
{
namespace
{
// The two goals are equal alternatives: stopping on either one lights the piece.
struct StartStation
{
    std::int32_t station;
    std::int32_t goalA;
    std::int32_t goalB;
};

// Rows are in piece order. Pieces share their goals in twos: 0 and 2 take stations 10 and 11, 1
// and 5 take 0 and 5, 3 and 4 take 16 and 21.
constexpr std::array<StartStation, CMGShkatulka::kPieceCount> kStarts = {
    {{0, 10, 11}, {5, 0, 5}, {10, 11, 10}, {11, 21, 16}, {16, 16, 21}, {21, 5, 0}}};
// A degree as the mechanism counts it per frame.
constexpr float kTurnUnit = 0.017444445f;
// This is pi / 180, while kTurnUnit equals 3.14 / 180, so they are not interchangeable: 90 of them
// give 1.5708 and 1.57.
constexpr float kDegree = 0.017453292f;
} // namespace

void CMGShkatulka::Init()
{
    qe::CScene* scene = GetScene();
    for (std::size_t i = 0; i < m_WayImages.size(); ++i)
    {
        m_WayImages[i] = kit::RequireImage(scene, kit::ObjectName("way", i));
        // Travel uses the positions copied here, while StandsOn asks the images again. A missing
        // image leaves its way point at 0, 0.
        m_WayPoints[i] = m_WayImages[i] != nullptr ? m_WayImages[i]->GetPosition() : FloatPoint{};
    }
    for (std::size_t i = 0; i < m_Pieces.size(); ++i)
    {
        Piece& piece = m_Pieces[i];
        piece = Piece{};
        piece.object = kit::RequireImage(scene, kit::ObjectName("Object", i));
        piece.light = kit::RequireImage(scene, kit::ObjectName("light", i));
        SetLit(piece, false);
    }
    for (std::size_t i = 0; i < m_Buttons.size(); ++i)
    {
        m_Buttons[i].light = kit::RequireImage(scene, kit::ObjectName("lightbtn", i));
        m_Buttons[i].area = kit::RequireArea(scene, kit::ObjectName("area_btn", i));
    }
    m_Reset = kit::RequireImage(scene, NameKey("btnreset"));
    for (std::size_t i = 0; i < m_Gears.size(); ++i)
    {
        m_Gears[i] = kit::RequireImage(scene, kit::ObjectName("shesternya", i));
    }
    // Has to come after the loops above, since it reads m_WayPoints and switches the lamps.
    PlaceOnStart();
    m_State = State::kIdle;
    m_MainObject = kit::FindObject(scene, NameKey("bilet"));
    m_Solved = false;
}

void CMGShkatulka::Activate(qe::CSceneView*)
{
    m_MainObject = nullptr;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

void CMGShkatulka::Deactivate()
{
    m_MainObject = kit::FindObject(GetScene(), NameKey("background0"));
    // A solved box has given its mode back already.
    PopHudModeIfUnsolved();
}

// Way points are tried from 0 upwards, so the lowest index wins where two are in reach. A
// travelling piece reports the way points it passes, and -1 between them.
std::int32_t CMGShkatulka::GetPieceStation(std::int32_t piece) const
{
    if (piece < 0 || piece >= kPieceCount)
    {
        return -1;
    }
    for (std::int32_t w = 0; w < kWayPointCount; ++w)
    {
        if (StandsOn(m_Pieces[std::size_t(piece)], w))
        {
            return w;
        }
    }
    return -1;
}

FloatPoint CMGShkatulka::GetPiecePosition(std::int32_t piece) const
{
    return piece >= 0 && piece < kPieceCount ? m_Pieces[std::size_t(piece)].position : FloatPoint{};
}

bool CMGShkatulka::IsPieceLit(std::int32_t piece) const
{
    return piece >= 0 && piece < kPieceCount && m_Pieces[std::size_t(piece)].lit;
}

bool CMGShkatulka::IsPieceTravelling(std::int32_t piece) const
{
    return piece >= 0 && piece < kPieceCount && m_Pieces[std::size_t(piece)].travelling;
}

// The reach is a square, not a circle: a way point at 300, 200 covers 280 to 320 across and 180 to
// 220 down. A way point without an image is never stood on.
bool CMGShkatulka::StandsOn(const Piece& piece, std::int32_t wayPoint) const
{
    const qe::CImageObject* image = m_WayImages[std::size_t(wayPoint)];
    if (image == nullptr)
    {
        return false;
    }
    const FloatPoint w = image->GetPosition();
    return kit::Contains({w.x - kStandReach, w.y - kStandReach, 2 * kStandReach, 2 * kStandReach},
                         piece.position.x, piece.position.y);
}

// Flag and lamp image change together here; the win count in Update relies on the flag.
void CMGShkatulka::SetLit(Piece& piece, bool lit)
{
    piece.lit = lit;
    if (lit)
    {
        kit::Show(piece.light);
    }
    else
    {
        kit::Hide(piece.light);
    }
}

// Serves both Init and the reset button. Clearing travelling and setting the current station here
// is what lets the next move start from the right way point.
void CMGShkatulka::PlaceOnStart()
{
    for (std::size_t i = 0; i < m_Pieces.size(); ++i)
    {
        Piece& piece = m_Pieces[i];
        piece.position = m_WayPoints[std::size_t(kStarts[i].station)];
        piece.current = kStarts[i].station;
        piece.travelling = false;
        piece.speed = kSpeed;
        piece.goalA = kStarts[i].goalA;
        piece.goalB = kStarts[i].goalB;
    }
    for (Piece& piece : m_Pieces)
    {
        SetLit(piece, false);
    }
    // The lamps are set by hand here and not worked out from the goals. Other pieces light only
    // when a move ends on a goal.
    SetLit(m_Pieces[2], true);
}

void CMGShkatulka::HeadFor(Piece& piece, std::int32_t wayPoint)
{
    piece.next = wayPoint;
    piece.target = m_WayPoints[std::size_t(wayPoint)];
    const float dx = piece.target.x - piece.position.x;
    const float dy = piece.target.y - piece.position.y;
    const float length = std::hypot(dx, dy);
    // A piece already at its target gets a zero direction, which avoids dividing by a zero length.
    piece.direction = length > 0.0f ? FloatPoint{dx / length, dy / length} : FloatPoint{};
}

// target -1: along the loop, else one jump to that way point.
void CMGShkatulka::StartMove(Piece& piece, std::int32_t steps, std::int32_t target)
{
    // Only the first leg is chosen here; StepPiece picks the later ones, always the next way point
    // up. A jump is therefore given as a single step.
    const std::int32_t next = target >= 0 ? target : piece.current + 1;
    // The loops end at way point 21; content that strands a piece there must not index past it.
    if (next >= kWayPointCount)
    {
        return;
    }
    // The lamp goes out as the piece sets off, so a lit piece is never a travelling one.
    piece.travelling = true;
    SetLit(piece, false);
    piece.stepsLeft = steps;
    HeadFor(piece, next);
}

void CMGShkatulka::PressButton(std::int32_t button)
{
    struct Move
    {
        std::int32_t from;
        std::int32_t steps;
        std::int32_t to; // -1: along the loop
    };
    // With button 0, a piece on 0 runs through 1, 2, 3 and 4 to 5, and one on 10 goes straight to
    // 0 in one leg. The row with from -1 is filler and is skipped below.
    static constexpr std::array<std::array<Move, 3>, kButtonCount> kMoves = {{
        {{{0, 5, -1}, {5, 5, -1}, {10, 1, 0}}},
        {{{10, 1, 11}, {11, 1, 10}, {-1, 0, 0}}},
        {{{11, 5, -1}, {16, 5, -1}, {21, 1, 11}}},
    }};
    // This holds even if no piece is found to move; the next Update then returns to kIdle.
    m_State = State::kTravelling;
    m_Pressed = button;
    PlayClick();
    // Who stands where is read before anyone sets off, so a swap moves both pieces.
    std::array<std::int32_t, kPieceCount> stations = {};
    for (std::int32_t i = 0; i < kPieceCount; ++i)
    {
        stations[std::size_t(i)] = -1;
        for (const Move& move : kMoves[std::size_t(button)])
        {
            // A piece takes at most one move, the first that fits. StartMove sets a target but
            // leaves the position alone, so pieces tested later are still judged by where they
            // stood at the press.
            if (stations[std::size_t(i)] < 0 && move.from >= 0 &&
                StandsOn(m_Pieces[std::size_t(i)], move.from))
            {
                stations[std::size_t(i)] = move.from;
                StartMove(m_Pieces[std::size_t(i)], move.steps, move.to);
            }
        }
    }
}

// Presses are ignored outside kIdle, so the pieces are at rest when their stations are looked up.
// Resetting restores places and lamps but leaves the angles of the gears and way images as they
// are.
bool CMGShkatulka::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State != State::kIdle)
    {
        return false;
    }
    if (kit::HitTest(m_Reset, float(x), float(y)))
    {
        PlaceOnStart();
    }
    for (std::int32_t i = 0; i < kButtonCount; ++i)
    {
        const Button& button = m_Buttons[std::size_t(i)];
        if (button.light != nullptr && kit::HitTest(button.area, float(x), float(y)))
        {
            PressButton(i);
        }
    }
    return false;
}

// The stored position is used by Update to light the button under the pointer, so a light also
// changes without a new move once the pieces have stopped.
bool CMGShkatulka::OnMouseMove(std::int32_t x, std::int32_t y)
{
    m_LastX = x;
    m_LastY = y;
    bool over = kit::HitTest(m_Reset, float(x), float(y));
    for (const Button& button : m_Buttons)
    {
        over = over || kit::HitTest(button.area, float(x), float(y));
    }
    if (over)
    {
        CCursorManager::Instance().SetCursor(kHandCursor);
    }
    return over;
}

void CMGShkatulka::TurnMechanism()
{
    static constexpr std::array<float, kButtonCount> kTurns = {-5.0f, 2.0f, 5.0f};
    // m_Pressed keeps the last button, so the finale goes on turning in that direction. Its
    // initial 4 is out of range and gives no turn. The step is per call and not scaled by time:
    // button 1 adds about 0.035.
    const float step =
        m_Pressed >= 0 && m_Pressed < kButtonCount ? kTurns[std::size_t(m_Pressed)] * kTurnUnit : 0.0f;
    for (qe::CImageObject* image : m_WayImages)
    {
        if (image != nullptr)
        {
            image->SetAngle(image->GetAngle() + step);
        }
    }
    for (std::size_t i = 0; i < m_Gears.size(); ++i)
    {
        if (m_Gears[i] != nullptr)
        {
            // Gear 1 turns against the others, as if meshed with them.
            m_Gears[i]->SetAngle(m_Gears[i]->GetAngle() + (i == 1 ? -step : step));
        }
    }
}

void CMGShkatulka::StepPiece(Piece& piece, std::int32_t ms)
{
    if (piece.object == nullptr)
    {
        return;
    }
    if (piece.travelling)
    {
        const float stride = piece.speed * float(ms) / 1000.0f;
        // At 130 units a second a 16 ms frame covers 2.08 units. A piece that would pass its
        // target is put exactly on it and the rest of the stride is dropped, so errors do not
        // build up along the way.
        if (stride > kit::Distance(piece.position, piece.target))
        {
            piece.position = piece.target;
            --piece.stepsLeft;
            piece.current = piece.next;
            if (piece.stepsLeft <= 0)
            {
                piece.travelling = false;
                piece.stepsLeft = 0;
                // Goals are checked only at the end of a move. Piece 0 sent from station 0 stops
                // dark on 5 and lights after a second press has brought it to 10.
                if (piece.current == piece.goalA || piece.current == piece.goalB)
                {
                    SetLit(piece, true);
                }
            }
            else if (piece.current + 1 < kWayPointCount)
            {
                HeadFor(piece, piece.current + 1);
            }
            else
            {
                // Guards against a move with steps left over at the last way point. The moves in
                // PressButton end at 21 at the latest, so they do not reach this.
                piece.travelling = false;
                piece.stepsLeft = 0;
            }
        }
        else
        {
            piece.position.x += piece.direction.x * stride;
            piece.position.y += piece.direction.y * stride;
        }
    }
    piece.object->SetPosition(piece.position.x, piece.position.y);
    if (piece.light != nullptr)
    {
        piece.light->SetPosition(piece.position.x, piece.position.y);
        piece.light->SetAngle(piece.object->GetAngle());
    }
}

// Falls back to piece 0 when nobody stands there. By the goals in kStarts, a fully lit board has
// piece 1 or 5 on station 0 and piece 3 or 4 on station 21.
std::int32_t CMGShkatulka::HighestPieceOn(std::int32_t wayPoint) const
{
    for (std::int32_t i = kPieceCount - 1; i >= 0; --i)
    {
        if (StandsOn(m_Pieces[std::size_t(i)], wayPoint))
        {
            return i;
        }
    }
    return 0;
}

void CMGShkatulka::StepFinale(std::int32_t ms)
{
    TurnMechanism();
    Piece& a = m_Pieces[std::size_t(HighestPieceOn(0))];
    Piece& b = m_Pieces[std::size_t(HighestPieceOn(kWayPointCount - 1))];
    m_FinaleTime += float(ms);
    if (m_FinaleTime >= kFinaleMs)
    {
        // Capping the time makes the last angle exactly a quarter turn. Completion waits for the
        // next Update.
        m_FinaleTime = kFinaleMs;
        m_State = State::kFinishing;
    }
    // At 500 of 2000 ms this is 22.5 degrees, about 0.39 radians. The angle is set outright and
    // not added up, so frame length does not affect the final pose.
    const float angle = m_FinaleTime / kFinaleMs * 90.0f * kDegree;
    for (auto [piece, turn] : {std::pair{&a, -angle}, std::pair{&b, angle}})
    {
        if (piece->object != nullptr)
        {
            piece->object->SetAngle(turn);
            if (piece->light != nullptr)
            {
                // StepPiece does not run during the finale, so the lamp has to be turned here
                // along with its piece.
                piece->light->SetAngle(turn);
            }
        }
    }
}

void CMGShkatulka::Update()
{
    const std::int32_t ms = kit::FrameTimeMs();
    switch (m_State)
    {
    case State::kSolved:
        return;
    case State::kFinishing:
        // Being solved before EndSolved runs matters to Deactivate, which pops the HUD mode only
        // for an unsolved box.
        m_State = State::kSolved;
        for (Piece& piece : m_Pieces)
        {
            SetLit(piece, false);
        }
        EndSolved(MainObjectAfterEnd::kKept);
        return;
    case State::kFinale:
        StepFinale(ms);
        return;
    case State::kNotStarted:
    case State::kIdle:
    case State::kTravelling:
        break;
    }
    // Button lights are refreshed only at rest; during a move they stay as they were at the press.
    if (m_State == State::kIdle)
    {
        for (const Button& button : m_Buttons)
        {
            if (kit::HitTest(button.area, float(m_LastX), float(m_LastY)))
            {
                kit::Show(button.light);
            }
            else
            {
                kit::Hide(button.light);
            }
        }
    }
    bool anyTravelling = false;
    std::int32_t lit = 0;
    for (Piece& piece : m_Pieces)
    {
        StepPiece(piece, ms);
        anyTravelling = anyTravelling || piece.travelling;
        lit += piece.lit ? 1 : 0;
    }
    if (m_State == State::kTravelling)
    {
        if (anyTravelling)
        {
            TurnMechanism();
        }
        else
        {
            m_State = State::kIdle;
        }
    }
    // Checked last so that it overrides the return to kIdle above, leaving no frame in which a
    // finished box takes a press.
    if (lit == kPieceCount)
    {
        m_State = State::kFinale;
        m_FinaleTime = 0.0f;
    }
}
} // namespace hx::game
