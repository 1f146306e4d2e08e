/*
 * Runs a rotation puzzle: pieces sit in four rings of four, and a click turns one ring or the ring
 * made of the innermost pieces. Init lays out the groups, binds the scene's areas and sorts the
 * pieces into slots by where they stand. OnLButtonDown starts a turn, Update swings the pieces
 * frame by frame, and at the full quarter turn the pieces and their values move one slot on and
 * the board is tested. Slots and their angles stay put while pieces and values travel through
 * them; Render reads the same slots to choose what to highlight.
 */
#include "game/minigames/MG_Image.h"

#include "engine/core/CursorManager.h"
#include "engine/core/Log.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/ImageObject.h"

#include <algorithm>
#include <cmath>

namespace hx::game
{
namespace
{
// Indexed by group: the slot nearest the board's centre. Groups and slots share one numbering, 0
// upper left, 1 upper right, 2 lower right, 3 lower left, so the inner slot is the opposite
// corner: group 0 at the upper left has its inner slot at 2, the lower right.
constexpr std::array<std::int32_t, CMG_Image::kGroups> kInnerSlot = {2, 3, 0, 1};
// The group a piece belongs to, by the first digit of its name.
constexpr std::array<std::int32_t, 4> kValueOfRow = {0, 1, 3, 2};

// Angles grow clockwise because y runs down the screen. 3.925 rad is about 225 degrees, so index 0
// points up and left; index 2 gives 7.065 rad, a full circle plus 45 degrees, and points down and
// right.
float SlotAngle(std::int32_t s)
{
    return CMG_Image::kFirstAngle + CMG_Image::kQuarterTurn * float(s);
}

void PlaceAt(qe::CSceneObject* piece, float cx, float cy, float distance, float angle)
{
    kit::Place(piece, cx + distance * std::cos(angle), cy + distance * std::sin(angle));
}
} // namespace

void CMG_Image::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("Texture_Fon"));
    m_Highlight = kit::RequireImage(scene, NameKey("Texture_Podsvetka"));
    m_Centre = kit::RequireArea(scene, NameKey("Area_Str_1"));
    // All group centres must be known before the first TakePiece, which compares piece positions
    // with them. Group 0 lands near (457, 177), since 273 px at 225 degrees is about 193 px left
    // and 193 px up from the centre.
    for (std::int32_t g = 0; g < kGroups; ++g)
    {
        Group& group = m_Groups[std::size_t(g)];
        group.inner = kInnerSlot[std::size_t(g)];
        group.angle = SlotAngle(g);
        group.x = kCentreX + kGroupDistance * std::cos(group.angle);
        group.y = kCentreY + kGroupDistance * std::sin(group.angle);
        for (std::int32_t s = 0; s < kSlots; ++s)
        {
            group.slots[std::size_t(s)].angle = SlotAngle(s);
        }
        // Number 1 is the central area, so the area of group g carries the number g + 2.
        m_GroupAreas[std::size_t(g)] = kit::RequireArea(scene, kit::ObjectName("Area_Str_", g + 2));
    }
    for (std::int32_t i = 0; i < 4; ++i)
    {
        for (std::int32_t j = 0; j < 4; ++j)
        {
            TakePiece(kit::RequireImage(scene, kit::ObjectName("T_I_", i, j)), kValueOfRow[std::size_t(i)]);
        }
    }
    // Scene positions only chose the slots; this moves the pieces onto the exact circle positions
    // the turns start from.
    PlacePieces();
}

// The piece goes into the slot of the quadrants its scene position lies in. A slot the scene has
// filled already passes the piece on to the first free one, so that all sixteen stay in play and
// the board can still be solved.
void CMG_Image::TakePiece(qe::CImageObject* piece, std::int32_t value)
{
    if (piece == nullptr)
    {
        return;
    }
    const FloatPoint at = piece->GetPosition();
    // Two quadrant tests in the slot numbering: first against the board's centre, then against the
    // group's. A piece at (551, 271) is up and left of (650, 370), so group 0, and down and right
    // of (457, 177), so slot 2. A coordinate equal to the centre counts as left or upper.
    const std::int32_t g = at.x > kCentreX ? (at.y > kCentreY ? 2 : 1) : (at.y > kCentreY ? 3 : 0);
    const Group& group = m_Groups[std::size_t(g)];
    const std::int32_t s = at.x > group.x ? (at.y > group.y ? 2 : 1) : (at.y > group.y ? 3 : 0);
    Slot* slot = &m_Groups[std::size_t(g)].slots[std::size_t(s)];
    if (slot->piece != nullptr)
    {
        CLog::Instance().Write("game", kLogError, "MG_Image: two pieces stand in group %i slot %i", int(g),
                               int(s));
        slot = nullptr;
        for (Group& other : m_Groups)
        {
            for (Slot& free : other.slots)
            {
                // The loops run on after a hit; the null test on slot is what keeps the first free
                // one.
                if (slot == nullptr && free.piece == nullptr)
                {
                    slot = &free;
                }
            }
        }
    }
    if (slot != nullptr)
    {
        slot->piece = piece;
        slot->value = value;
    }
}

void CMG_Image::PlacePieces()
{
    for (const Group& group : m_Groups)
    {
        for (const Slot& slot : group.slots)
        {
            PlaceAt(slot.piece, group.x, group.y, kSlotDistance, slot.angle);
        }
    }
}

void CMG_Image::Activate(qe::CSceneView*)
{
    m_MainObject = nullptr;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

void CMG_Image::Deactivate()
{
    // A solved board has given its mode back and ended its hints already.
    if (m_Solved)
    {
        return;
    }
    m_MainObject = kit::FindObject(GetScene(), NameKey("Texture_Fon"));
    PopHudMode();
}

bool CMG_Image::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State != State::kIdle)
    {
        return false;
    }
    // The central area is tested first, so it wins wherever it overlaps a group's area.
    if (kit::HitTest(m_Centre, float(x), float(y)))
    {
        CMinigameHud::Get().PlaySound(kTurnSound);
        m_State = State::kInnerTurning;
        m_Progress = 0.0f;
        return true;
    }
    for (std::size_t g = 0; g < m_GroupAreas.size(); ++g)
    {
        if (kit::HitTest(m_GroupAreas[g], float(x), float(y)))
        {
            CMinigameHud::Get().PlaySound(kTurnSound);
            m_Progress = 0.0f;
            m_Turning = &m_Groups[g];
            m_State = State::kGroupTurning;
            return true;
        }
    }
    return false;
}

bool CMG_Image::OnMouseMove(std::int32_t x, std::int32_t y)
{
    const bool over =
        kit::HitTest(m_Centre, float(x), float(y)) ||
        std::any_of(m_GroupAreas.begin(), m_GroupAreas.end(),
                    [&](qe::CAreaObject* area) { return kit::HitTest(area, float(x), float(y)); });
    if (over)
    {
        CCursorManager::Instance().SetCursor(CCursorManager::kHand);
    }
    return over;
}

void CMG_Image::Update()
{
    if (m_State != State::kGroupTurning && m_State != State::kInnerTurning)
    {
        return;
    }
    // The clamp makes the last frame end exactly one slot further on, however long the frame was.
    // At 0.00157 rad per ms a 16 ms frame adds about 0.025 rad, and 1.57 rad takes 1000 ms.
    m_Progress = std::min(m_Progress + kTurnPerMs * float(kit::FrameTimeMs()), kQuarterTurn);
    if (m_State == State::kGroupTurning && m_Turning != nullptr)
    {
        for (const Slot& slot : m_Turning->slots)
        {
            PlaceAt(slot.piece, m_Turning->x, m_Turning->y, kSlotDistance, slot.angle + m_Progress);
        }
    }
    else if (m_State == State::kInnerTurning)
    {
        for (const Group& group : m_Groups)
        {
            // The inner ring's radius is 273 - 133 = 140 px, which passes through the inner slots:
            // group 0's is near (551, 271) measured from either centre. The pieces therefore don't
            // jump between the two kinds of turn.
            PlaceAt(group.slots[std::size_t(group.inner)].piece, kCentreX, kCentreY, kInnerDistance,
                    group.angle + m_Progress);
        }
    }
    if (m_Progress < kQuarterTurn)
    {
        return;
    }
    if (m_State == State::kGroupTurning)
    {
        EndGroupTurn();
    }
    else
    {
        EndInnerTurn();
    }
    // Idle must be set before TestWin, which may replace it with kDone. The other way round, a
    // finished board would accept clicks again.
    m_State = State::kIdle;
    TestWin();
}

// Hands each piece and its value to the next slot, so A B C D becomes D A B C. The angles are left
// alone because they belong to the slots, and no piece needs placing, since the last frame of
// Update has put it at its new slot's angle.
void CMG_Image::EndGroupTurn()
{
    if (m_Turning != nullptr)
    {
        std::array<Slot, kSlots>& slots = m_Turning->slots;
        const Slot last = slots[kSlots - 1];
        // Runs downward so that each slot is read before it is overwritten; the last one was saved
        // for slot 0.
        for (std::size_t s = kSlots - 1; s > 0; --s)
        {
            slots[s].piece = slots[s - 1].piece;
            slots[s].value = slots[s - 1].value;
        }
        slots[0].piece = last.piece;
        slots[0].value = last.value;
    }
    m_Turning = nullptr;
}

void CMG_Image::EndInnerTurn()
{
    // The same shift as in EndGroupTurn, but across groups: the piece in group 0 slot 2 goes to
    // group 1 slot 3, and group 3's inner piece comes round to group 0.
    auto inner = [this](std::size_t g) -> Slot& { return m_Groups[g].slots[std::size_t(m_Groups[g].inner)]; };
    const Slot last = inner(kGroups - 1);
    for (std::size_t g = kGroups - 1; g > 0; --g)
    {
        inner(g).piece = inner(g - 1).piece;
        inner(g).value = inner(g - 1).value;
    }
    inner(0).piece = last.piece;
    inner(0).value = last.value;
}

std::int32_t CMG_Image::CountPlaced() const
{
    std::int32_t placed = 0;
    for (std::size_t g = 0; g < m_Groups.size(); ++g)
    {
        for (const Slot& slot : m_Groups[g].slots)
        {
            placed += slot.piece != nullptr && slot.value == std::int32_t(g) ? 1 : 0;
        }
    }
    return placed;
}

void CMG_Image::TestWin()
{
    // Empty slots are not counted, so a board short of a piece stays below sixteen and is not
    // reported as solved.
    if (CountPlaced() != kGroups * kSlots)
    {
        return;
    }
    m_State = State::kDone;
    EndSolved();
}

void CMG_Image::Render(CRenderer& renderer)
{
    if (m_Highlight == nullptr)
    {
        return;
    }
    for (std::size_t g = 0; g < m_Groups.size(); ++g)
    {
        for (const Slot& slot : m_Groups[g].slots)
        {
            if (slot.piece != nullptr && slot.value == std::int32_t(g))
            {
                // One highlight image is moved and drawn once per matching piece. It takes the
                // piece's current position, so it follows a piece in mid-turn, while the match
                // itself changes when the turn ends and the values shift.
                const FloatPoint at = slot.piece->GetPosition();
                m_Highlight->SetPosition(at.x, at.y);
                m_Highlight->Render(renderer);
            }
        }
    }
}
} // namespace hx::game
