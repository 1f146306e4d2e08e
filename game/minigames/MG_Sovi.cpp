/*
 * Split owls are put together by swapping halves, then whole owls are swapped until each stands in
 * its own place. OnLButtonDown offers a press to the owls through TakePress; the second choice of
 * a pair starts a flight, which StepFlight moves and settles. m_Mode tells which rectangle Piece
 * moves, so it must not change while a flight runs. Only rectangles travel: halves and wholes stay
 * with their Owl, and hidden scene images supply the pictures. Update starts the finale once all
 * owls are home, and StepFinale hands the drawing back to the scene.
 */
#include "game/minigames/MG_Sovi.h"

#include "engine/graphics/Renderer.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/ImageObject.h"

#include <cmath>

namespace hx::game
{
namespace
{
// How far a flying piece stands off the straight line at the middle of its flight.
constexpr float kCurve = 50.0f;

FloatPoint Centre(const FloatRect& rect)
{
    return {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
}

void CentreOn(FloatRect& rect, FloatPoint at)
{
    rect.x = at.x - rect.width / 2.0f;
    rect.y = at.y - rect.height / 2.0f;
}

// Draws the picture at the given rectangle instead of the scene object's own place, so pieces can
// move while their objects stay hidden.
void Draw(CRenderer& renderer, const qe::CImageObject* image, const FloatRect& rect)
{
    if (image != nullptr && image->GetImageHandle() != nullptr)
    {
        const Color16 white;
        renderer.DrawImageFrame(image->GetImageHandle(), rect, unsigned(-1), &white);
    }
}

// Where a piece flying from a to b stands at t: along the line, bowed to its left.
FloatPoint Flight(FloatPoint a, FloatPoint b, float t)
{
    // The way along the line follows a quarter sine, fast at first and slowing towards b; the bow
    // follows a half sine and is zero at both ends. From (0, 0) to (100, 0) at t 0.5 the piece
    // stands at about (70.7, -50). The opposite flight bows to the other side, which keeps two
    // swapped pieces apart.
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Equal points would mean a division by zero; the zero vector leaves the piece at a.
    const FloatPoint unit = distance > 0.0f ? FloatPoint{dx / distance, dy / distance} : FloatPoint{};
    const float along = std::sin(t * CMG_Sovi::kPi / 2.0f) * distance;
    const float bow = kCurve * std::sin(t * CMG_Sovi::kPi);
    return {a.x + along * unit.x + bow * unit.y, a.y + along * unit.y - bow * unit.x};
}
} // namespace

CMG_Sovi::CMG_Sovi() : m_Ring(kRingCapacity) {}

void CMG_Sovi::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("BackGround"));
    for (std::int32_t j = 0; j < kOwlCount; ++j)
    {
        Owl& owl = m_Owls[std::size_t(j)];
        // Resetting the whole struct makes a repeated Init forget joined owls and old selections.
        owl = Owl{};
        owl.left = kit::RequireImage(scene, kit::ObjectName("left", j));
        owl.right = kit::RequireImage(scene, kit::ObjectName("right", j));
        owl.leftGlow = kit::RequireImage(scene, kit::ObjectName("sell", j));
        owl.rightGlow = kit::RequireImage(scene, kit::ObjectName("selr", j));
        owl.whole = kit::RequireImage(scene, kit::ObjectName("correct", j));
        for (qe::CImageObject* image : {owl.left, owl.right, owl.leftGlow, owl.rightGlow, owl.whole})
        {
            kit::Hide(image);
        }
        // The scene's layout sets the puzzle: halves begin where their images lie, and the
        // rectangle of the whole image is the owl's home.
        owl.leftRect = kit::ObjectRect(owl.left);
        owl.rightRect = kit::ObjectRect(owl.right);
        owl.place = kit::ObjectRect(owl.whole);
        owl.wholeRect = owl.place;
        owl.selection = Centre(owl.leftRect);
    }
    m_State = State::kPlaying;
    m_FlightTimer = 0;
    m_FlightDuration = kFlightMs;
    m_First = -1;
    m_Second = -1;
    m_Mode = kNothingSelected;
    m_Solved = false;
    m_Ring.Load("sova_merge_a", "sovi_particle_a", kRingUsed);
    // Every owl starts split, also one whose halves are laid out on one place: only a swap that
    // brings two halves together makes an owl whole.
    m_Ring.SetRadius(kRingRadius);
}

void CMG_Sovi::Activate(qe::CSceneView* view)
{
    ViewOnlyActivate(view);
    m_MainObject = nullptr;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId, true);
}

void CMG_Sovi::Deactivate()
{
    // Activate cleared this pointer, so it is looked up again here.
    m_MainObject = kit::FindObject(GetScene(), NameKey("BackGround"));
    PopHudModeIfUnsolved();
}

bool CMG_Sovi::IsWhole(std::int32_t owl) const
{
    return Valid(owl) && m_Owls[std::size_t(owl)].isWhole;
}

FloatRect CMG_Sovi::GetLeftRect(std::int32_t owl) const
{
    return Valid(owl) ? m_Owls[std::size_t(owl)].leftRect : FloatRect{};
}

FloatRect CMG_Sovi::GetRightRect(std::int32_t owl) const
{
    return Valid(owl) ? m_Owls[std::size_t(owl)].rightRect : FloatRect{};
}

FloatRect CMG_Sovi::GetWholeRect(std::int32_t owl) const
{
    return Valid(owl) ? m_Owls[std::size_t(owl)].wholeRect : FloatRect{};
}

// Both owls of a swap yield the same kind of piece, because the mode is shared. Outside the two
// half modes it is the whole rectangle.
FloatRect& CMG_Sovi::Piece(Owl& owl)
{
    return m_Mode == kLeftSelected ? owl.leftRect : m_Mode == kRightSelected ? owl.rightRect : owl.wholeRect;
}

// Joins an owl once the centres of both halves lie in one place, which may be another owl's; the
// whole rectangle snaps to that place, and later swaps bring it home. burst chooses between the
// ring's two merge effects, and other values play none.
void CMG_Sovi::MakeWhole(std::int32_t j, std::int32_t burst)
{
    Owl& owl = m_Owls[std::size_t(j)];
    if (owl.isWhole)
    {
        return;
    }
    for (const Owl& place : m_Owls)
    {
        if (!kit::Contains(place.place, Centre(owl.leftRect)) ||
            !kit::Contains(place.place, Centre(owl.rightRect)))
        {
            continue;
        }
        owl.isWhole = true;
        owl.wholeRect = place.place;
        const FloatPoint at = Centre(owl.wholeRect);
        if (burst == 1)
        {
            m_Ring.BurstMerge1(at.x, at.y);
        }
        else if (burst == 2)
        {
            m_Ring.BurstMerge2(at.x, at.y);
        }
        return;
    }
}

void CMG_Sovi::AllWholeCheck()
{
    for (const Owl& owl : m_Owls)
    {
        if (!owl.isWhole)
        {
            return;
        }
    }
    // This mode lasts until the next Init, since Cancel spares it.
    m_Mode = kAllWhole;
    m_Ring.SetRadius(kWholeRingRadius);
}

void CMG_Sovi::Cancel()
{
    m_First = -1;
    m_Second = -1;
    m_Ring.Stop();
    if (m_Mode != kAllWhole)
    {
        m_Mode = kNothingSelected;
    }
}

// Returns true if this owl took the press. The first press picks a half, the left one where both
// overlap; the second must hit the same side of another split owl. Once all are whole, two
// different owls are picked instead.
bool CMG_Sovi::TakePress(std::int32_t j, float x, float y)
{
    Owl& owl = m_Owls[std::size_t(j)];
    const FloatPoint at = {x, y};
    switch (m_Mode)
    {
    case kNothingSelected:
        m_First = -1;
        m_Second = -1;
        if (owl.isWhole)
        {
            return false;
        }
        if (kit::Contains(owl.leftRect, at))
        {
            m_First = j;
            m_Mode = kLeftSelected;
            // Flights run between these stored centres, because the rectangles themselves move on
            // the way.
            owl.selection = Centre(owl.leftRect);
            return true;
        }
        if (kit::Contains(owl.rightRect, at))
        {
            m_First = j;
            m_Mode = kRightSelected;
            owl.selection = Centre(owl.rightRect);
            return true;
        }
        return false;
    case kLeftSelected:
    case kRightSelected:
    {
        const FloatRect& half = m_Mode == kLeftSelected ? owl.leftRect : owl.rightRect;
        // Refuses the chosen half itself, a whole owl and a half of the other side. If no other
        // owl takes the press either, OnLButtonDown cancels the choice.
        if (owl.isWhole || j == m_First || !Valid(m_First) || !kit::Contains(half, at))
        {
            return false;
        }
        m_Second = j;
        owl.selection = Centre(half);
        const FloatPoint from = m_Owls[std::size_t(m_First)].selection;
        m_Ring.StartFirst(from.x, from.y);
        m_Ring.StartSecond(owl.selection.x, owl.selection.y);
        m_FlightTimer = 0;
        m_State = State::kFlying;
        return true;
    }
    case kAllWhole:
        if (!owl.isWhole || !kit::Contains(owl.wholeRect, at))
        {
            return false;
        }
        if (!Valid(m_First))
        {
            owl.selection = Centre(owl.wholeRect);
            m_Ring.StartFirst(owl.selection.x, owl.selection.y);
            m_First = j;
            return true;
        }
        if (!Valid(m_Second) && j != m_First)
        {
            owl.selection = Centre(owl.wholeRect);
            m_Ring.StartSecond(owl.selection.x, owl.selection.y);
            m_Second = j;
            m_FlightTimer = 0;
            m_State = State::kFlying;
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool CMG_Sovi::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State != State::kPlaying)
    {
        return false;
    }
    AllWholeCheck();
    for (std::int32_t j = 0; j < kOwlCount; ++j)
    {
        if (TakePress(j, float(x), float(y)))
        {
            return true;
        }
    }
    Cancel();
    return false;
}

bool CMG_Sovi::IsInOwnPlaces() const
{
    for (const Owl& owl : m_Owls)
    {
        // Only the centre has to lie inside the owl's home, so the rectangles need not coincide.
        if (!kit::Contains(owl.place, Centre(owl.wholeRect)))
        {
            return false;
        }
    }
    return true;
}

void CMG_Sovi::StepFlight()
{
    m_FlightTimer += kit::FrameTimeMs();
    const bool ended = m_FlightTimer >= m_FlightDuration;
    if (ended)
    {
        // Held to the duration so that t ends at 1 and the pieces land on each other's stored
        // centres however long the last frame was.
        m_FlightTimer = m_FlightDuration;
        m_State = State::kPlaying;
    }
    if (!Valid(m_First) || !Valid(m_Second))
    {
        Cancel();
        return;
    }
    const float t = m_FlightDuration > 0 ? float(m_FlightTimer) / float(m_FlightDuration) : 1.0f;
    Owl& first = m_Owls[std::size_t(m_First)];
    Owl& second = m_Owls[std::size_t(m_Second)];
    const FloatPoint a = Flight(first.selection, second.selection, t);
    const FloatPoint b = Flight(second.selection, first.selection, t);
    CentreOn(Piece(first), a);
    CentreOn(Piece(second), b);
    m_Ring.SetFirstCentre(a.x, a.y);
    m_Ring.SetSecondCentre(b.x, b.y);
    if (!ended)
    {
        return;
    }
    m_Ring.Stop();
    if (m_Mode == kLeftSelected || m_Mode == kRightSelected)
    {
        // Judges the landed rectangles, so it must follow the last CentreOn. One swap can complete
        // either owl, or both, so each is tested.
        MakeWhole(m_First, 1);
        MakeWhole(m_Second, 2);
        AllWholeCheck();
    }
    Cancel();
}

void CMG_Sovi::StepFinale()
{
    m_FlightTimer += kit::FrameTimeMs();
    const float t = float(m_FlightTimer) / float(kFinaleMs);
    // Stopping the ring does not end the finale: the state changes only when the ring's second
    // part is no longer alive, and until then t may run past 1.
    if (m_FlightTimer >= kFinaleMs)
    {
        m_Ring.Stop();
    }
    if (!m_Ring.IsSecondAlive())
    {
        m_State = State::kFinished;
        for (Owl& owl : m_Owls)
        {
            // The owls are all home by now, so the scene's own images can take over as Render
            // stops drawing.
            kit::Show(owl.whole);
        }
        if (!m_Solved)
        {
            EndSolved();
        }
    }
    // Makes five turns from t 0 to 1 while the radius grows to 300. At t 0.5 the angle is 5 pi and
    // the radius 150, so the first centre is (640, 250) and the second (490, 400). Exchanging sine
    // and cosine makes the two turn in opposite directions.
    const float a = t * kPi * 10.0f;
    m_Ring.SetFirstCentre(640.0f + 300.0f * t * std::sin(a), 400.0f + 300.0f * t * std::cos(a));
    m_Ring.SetSecondCentre(640.0f + 300.0f * t * std::cos(a), 400.0f + 300.0f * t * std::sin(a));
}

void CMG_Sovi::Update()
{
    // Tested only while playing, so the last flight has landed. If the halves were joined in the
    // right places, the finale starts without a swap of whole owls.
    if (m_State == State::kPlaying && m_Mode == kAllWhole && IsInOwnPlaces())
    {
        m_FlightTimer = 0;
        m_FlightDuration = kFinaleMs;
        const FloatPoint first = Centre(m_Owls[0].wholeRect);
        const FloatPoint second = Centre(m_Owls[3].wholeRect);
        m_Ring.StartFirst(first.x, first.y);
        m_Ring.StartSecond(second.x, second.y);
        m_State = State::kFinale;
        return;
    }
    if (m_State == State::kFlying)
    {
        StepFlight();
    }
    else if (m_State == State::kFinale || m_State == State::kFinished)
    {
        if (m_State == State::kFinale)
        {
            StepFinale();
        }
    }
    m_Ring.UpdateSwirl();
}

void CMG_Sovi::Render(CRenderer& renderer)
{
    if (m_State == State::kFinished)
    {
        return;
    }
    for (const Owl& owl : m_Owls)
    {
        if (owl.isWhole)
        {
            Draw(renderer, owl.whole, owl.wholeRect);
        }
        else
        {
            Draw(renderer, owl.left, owl.leftRect);
            Draw(renderer, owl.right, owl.rightRect);
        }
    }
    for (std::int32_t j : {m_First, m_Second})
    {
        if (!Valid(j))
        {
            continue;
        }
        const Owl& owl = m_Owls[std::size_t(j)];
        if (m_Mode == kLeftSelected)
        {
            Draw(renderer, owl.leftGlow, owl.leftRect);
        }
        else if (m_Mode == kRightSelected)
        {
            Draw(renderer, owl.rightGlow, owl.rightRect);
        }
    }
    // The two swapped halves are drawn again after all owls, so they fly above the others, each
    // with its glow on top.
    if (Valid(m_First) && Valid(m_Second) && (m_Mode == kLeftSelected || m_Mode == kRightSelected))
    {
        for (std::int32_t j : {m_First, m_Second})
        {
            const Owl& owl = m_Owls[std::size_t(j)];
            if (m_Mode == kLeftSelected)
            {
                Draw(renderer, owl.left, owl.leftRect);
                Draw(renderer, owl.leftGlow, owl.leftRect);
            }
            else
            {
                Draw(renderer, owl.right, owl.rightRect);
                Draw(renderer, owl.rightGlow, owl.rightRect);
            }
        }
    }
    if (m_Mode != kAllWhole)
    {
        m_Ring.Render(renderer);
        return;
    }
    m_Ring.Render(renderer);
    // Chosen whole owls are drawn over the ring, whereas halves lie under it.
    for (std::int32_t j : {m_First, m_Second})
    {
        if (Valid(j))
        {
            Draw(renderer, m_Owls[std::size_t(j)].whole, m_Owls[std::size_t(j)].wholeRect);
        }
    }
}
} // namespace hx::game
