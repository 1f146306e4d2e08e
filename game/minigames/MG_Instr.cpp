/*
 * Runs a matching puzzle on two sliding doors, each holding a column of picture halves. Init
 * records the doors' resting places, puts the left halves in order and sorts the right ones into
 * rows by height. While the doors are open, ClickOpen selects and swaps halves within one door;
 * the move area starts a slide that Update carries through kClosing to kClosed, or through
 * kOpening back to kOpen. EndClosing compares the values row by row, shows the marks and ends the
 * puzzle when all agree. Row positions are stored for open doors, and a slide is an offset from
 * them.
 */
#include "game/minigames/MG_Instr.h"

#include "engine/core/Log.h"
#include "engine/graphics/Image.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hx::game
{
namespace
{
qe::CImageObject* Child(const qe::CGroupObject* group, std::int32_t k)
{
    return group != nullptr ? group->GetImage(kit::ObjectName("i", k)) : nullptr;
}

// Gives 0 for a missing image or handle, so the layout arithmetic in BindLeft still yields a
// usable number.
float PixelWidth(const qe::CImageObject* image)
{
    const CImage* handle = image != nullptr ? image->GetImageHandle() : nullptr;
    return handle != nullptr ? float(handle->GetWidth()) : 0.0f;
}

float RowY(std::int32_t row)
{
    return CMG_Instr::kFirstRowY + CMG_Instr::kRowStep * float(row);
}
} // namespace

void CMG_Instr::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("Texture_Fon"));
    m_MoveArea = kit::RequireArea(scene, NameKey("Area_Move"));
    m_Key = kit::RequireImage(scene, NameKey("Texture_Key"));
    m_Left.image = kit::RequireImage(scene, NameKey("Texture_DverkaLeft"));
    m_Right.image = kit::RequireImage(scene, NameKey("Texture_DverkaRight"));
    // The resting positions must be stored before BindLeft, which derives the x of its rows from
    // the left door's. Later slides are measured from them too.
    for (Door* door : {&m_Left, &m_Right})
    {
        const FloatPoint at = door->image != nullptr ? door->image->GetPosition() : FloatPoint{};
        door->x = at.x;
        door->y = at.y;
    }
    BindLeft();
    BindRight();
}

void CMG_Instr::BindLeft()
{
    const qe::CScene* scene = GetScene();
    const qe::CGroupObject* halves = kit::RequireGroup(scene, NameKey("Group_Left_Polov"));
    const qe::CGroupObject* oks = kit::RequireGroup(scene, NameKey("OK_Left"));
    const qe::CGroupObject* selects = kit::RequireGroup(scene, NameKey("Select_Left"));
    for (std::int32_t k = 0; k < kRows; ++k)
    {
        Row& row = m_Left.rows[std::size_t(k)];
        row.half = Child(halves, k);
        row.ok = Child(oks, k);
        row.select = Child(selects, k);
        kit::Hide(row.ok);
        kit::Hide(row.select);
        // Lines up the right edges of the left halves 11 px inside the door's right edge, taking
        // positions as image centres. With a door 200 px wide and a half 60 px wide, x is the
        // door's x + 100 - 30 - 11 = +59, and the half's edge is at +89. Halves of different
        // widths thus get different x values.
        row.x = m_Left.x + PixelWidth(m_Left.image) / 2.0f - PixelWidth(row.half) / 2.0f - kLeftInset;
        row.y = RowY(k);
        row.xCopy = row.x;
        // Left halves start in order, value k in row k; a right half carries its child number too,
        // so equal values mean one picture.
        row.value = k;
        kit::Place(row.half, row.x, row.y);
    }
}

// A right half's row comes from its height in the scene. The nearest row is taken, so a half a
// pixel off its row stays in it, and a row already filled passes the half on to the first free
// one: every row ends with exactly one half.
void CMG_Instr::BindRight()
{
    const qe::CScene* scene = GetScene();
    const qe::CGroupObject* halves = kit::RequireGroup(scene, NameKey("Group_Right_Polov"));
    const qe::CGroupObject* oks = kit::RequireGroup(scene, NameKey("OK_Right"));
    const qe::CGroupObject* selects = kit::RequireGroup(scene, NameKey("Select_Right"));
    std::array<bool, kRows> taken = {};
    for (std::int32_t k = 0; k < kRows; ++k)
    {
        qe::CImageObject* half = Child(halves, k);
        const FloatPoint at = half != nullptr ? half->GetPosition() : FloatPoint{};
        // A half at height 312 gives 92 / 45 = 2.04 and goes to row 2. One at 700 gives 11 after
        // rounding, is clamped to row 9 and logged, and keeps that row if it is free.
        const float wanted = std::round((at.y - kFirstRowY) / kRowStep);
        std::int32_t r = std::int32_t(std::clamp(wanted, 0.0f, float(kRows - 1)));
        if (taken[std::size_t(r)] || wanted != float(r))
        {
            CLog::Instance().Write("game", kLogError,
                                   "MG_Instr: right half %i at height %.1f has no row of its own", int(k),
                                   double(at.y));
            if (taken[std::size_t(r)])
            {
                // A free row is sure to exist: each pass takes one row, so at most nine are taken
                // when the tenth half arrives, and the index found stays in range.
                r = std::int32_t(std::find(taken.begin(), taken.end(), false) - taken.begin());
            }
        }
        taken[std::size_t(r)] = true;
        Row& row = m_Right.rows[std::size_t(r)];
        row.half = half;
        row.ok = Child(oks, k);
        row.select = Child(selects, k);
        kit::Hide(row.ok);
        kit::Hide(row.select);
        row.x = at.x;
        // The row's exact height replaces the scene's, while x is kept as the scene has it.
        row.y = RowY(r);
        row.xCopy = row.x;
        row.value = k;
        kit::Place(row.half, row.x, row.y);
    }
}

void CMG_Instr::Activate(qe::CSceneView*)
{
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

std::int32_t CMG_Instr::GetSelectedDoor() const
{
    return m_SelectedDoor == nullptr ? -1 : (m_SelectedDoor == &m_Left ? 0 : 1);
}

bool CMG_Instr::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_Solved)
    {
        return false;
    }
    // Clicks count only with the doors at rest. During kClosing and kOpening neither branch
    // applies, so a slide can't be restarted or reversed halfway.
    if (m_State == State::kOpen)
    {
        return ClickOpen(float(x), float(y));
    }
    if (m_State == State::kClosed && kit::HitTest(m_MoveArea, float(x), float(y)))
    {
        // The marks were placed for the closed doors and PlaceDoors does not move them, so they
        // are hidden before the halves slide away.
        for (Door* door : {&m_Left, &m_Right})
        {
            for (Row& row : door->rows)
            {
                kit::Hide(row.ok);
            }
        }
        StartMove(State::kOpening);
        return true;
    }
    return false;
}

// The move area comes first, so it takes a click even where a half lies under it. Without a
// selection a click on a half selects it. With one, a click on another half of the same door swaps
// the two; a click elsewhere, including on the selected half or the other door, drops the
// selection and returns false.
bool CMG_Instr::ClickOpen(float x, float y)
{
    if (kit::HitTest(m_MoveArea, x, y))
    {
        ClearSelection();
        StartMove(State::kClosing);
        return true;
    }
    if (m_SelectedDoor == nullptr)
    {
        for (Door* door : {&m_Left, &m_Right})
        {
            for (std::int32_t k = 0; k < kRows; ++k)
            {
                Row& row = door->rows[std::size_t(k)];
                if (kit::HitTest(row.half, x, y))
                {
                    kit::Place(row.select, row.x, row.y);
                    kit::Show(row.select);
                    m_SelectedDoor = door;
                    m_SelectedRow = k;
                    return true;
                }
            }
        }
        return false;
    }
    Door& door = *m_SelectedDoor;
    for (std::int32_t k = 0; k < kRows; ++k)
    {
        if (k != m_SelectedRow && kit::HitTest(door.rows[std::size_t(k)].half, x, y))
        {
            // The row is copied because ClearSelection resets it to -1. Clearing has to come
            // before the swap, which moves the select image to the other row and would leave the
            // wrong one to be hidden.
            const std::int32_t selected = m_SelectedRow;
            ClearSelection();
            Swap(door, selected, k);
            return true;
        }
    }
    ClearSelection();
    return false;
}

void CMG_Instr::ClearSelection()
{
    if (m_SelectedDoor != nullptr && m_SelectedRow >= 0)
    {
        kit::Hide(m_SelectedDoor->rows[std::size_t(m_SelectedRow)].select);
    }
    m_SelectedDoor = nullptr;
    m_SelectedRow = -1;
}

void CMG_Instr::Swap(Door& door, std::int32_t a, std::int32_t b)
{
    Row& first = door.rows[std::size_t(a)];
    Row& second = door.rows[std::size_t(b)];
    // A half keeps its own x and takes the other row's y. Swapping rows 1 and 4 exchanges the
    // heights 265 and 400. These two calls use the old pairing, so they precede the swaps below.
    kit::Place(first.half, first.x, second.y);
    kit::Place(second.half, second.x, first.y);
    // Everything that travels with a half is exchanged, x included; y is left out because it
    // belongs to the row.
    std::swap(first.half, second.half);
    std::swap(first.select, second.select);
    std::swap(first.ok, second.ok);
    std::swap(first.value, second.value);
    std::swap(first.x, second.x);
    std::swap(first.xCopy, second.xCopy);
}

void CMG_Instr::StartMove(State state)
{
    kit::Show(m_Key);
    CMinigameHud::Get().PlaySound(kMoveSound);
    m_MoveTime = 0;
    m_State = state;
}

// Takes d as the distance from the open position: 0 is open, 67 closed. Each call starts from the
// stored positions, so rounding doesn't add up over frames or repeated slides.
void CMG_Instr::PlaceDoors(float d)
{
    kit::Place(m_Left.image, m_Left.x + d, m_Left.y);
    kit::Place(m_Right.image, m_Right.x - d, m_Right.y);
    for (std::size_t k = 0; k < std::size_t(kRows); ++k)
    {
        const Row& left = m_Left.rows[k];
        const Row& right = m_Right.rows[k];
        kit::Place(left.half, left.x + d, left.y);
        kit::Place(right.half, right.x - d, right.y);
    }
}

void CMG_Instr::Update()
{
    if (m_State != State::kClosing && m_State != State::kOpening)
    {
        return;
    }
    m_MoveTime += kit::FrameTimeMs();
    const float run = kSpeedPerMs * float(m_MoveTime);
    // Opening runs the same distance backwards. 250 ms at 0.268 px per ms is 67 px; a late frame
    // at 300 ms would give 80.4, so the result is held within 0 and 67 and the doors stop at their
    // ends.
    PlaceDoors(m_State == State::kClosing ? std::min(run, kTravel) : std::max(kTravel - run, 0.0f));
    if (m_MoveTime < kMoveMs)
    {
        return;
    }
    if (m_State == State::kClosing)
    {
        // Runs after PlaceDoors has put the halves in their closed places, because the marks are
        // set at the halves' current positions.
        EndClosing();
        kit::Hide(m_Key);
        m_State = State::kClosed;
    }
    else
    {
        kit::Hide(m_Key);
        m_State = State::kOpen;
    }
}

void CMG_Instr::EndClosing()
{
    std::int32_t matching = 0;
    for (std::size_t k = 0; k < std::size_t(kRows); ++k)
    {
        const Row& left = m_Left.rows[k];
        const Row& right = m_Right.rows[k];
        if (left.value != right.value)
        {
            continue;
        }
        ++matching;
        for (const Row* row : {&left, &right})
        {
            if (row->half != nullptr)
            {
                const FloatPoint at = row->half->GetPosition();
                kit::Place(row->ok, at.x, at.y);
            }
            // Shown even when the half is missing; the mark then stays where it already was.
            kit::Show(row->ok);
        }
    }
    if (matching == kRows)
    {
        EndSolved();
    }
}
} // namespace hx::game
