/*
 * Runs the knight swap as a state machine over nine cells and four knights. A cell and its knight
 * name each other through link, and those indices are the board; the positions on screen only
 * follow them. OnMouseMove records the pointer, HandleClick reads that record to select, send or
 * reset, and Update moves the pieces and decides when a glide or the whole puzzle is over. Init
 * has to bind the cells before StartLayout runs, because the knights take their positions from the
 * cells.
 */
#include "game/minigames/MGChessHorse.h"

#include "engine/core/CursorManager.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/SceneObject.h"

#include <cmath>
#include <cstdlib>

namespace hx::game
{
namespace
{
// Cells count row by row, so 0 reaches 5 (one row down, two columns across) and 7 (two rows down,
// one across). The centre has no jump, and no entry leads to it. The pairs form one ring,
// 0-5-6-1-8-3-2-7, so a move can be undone but knights cannot pass each other.
constexpr std::int32_t kJumps[CMGChessHorse::kCellCount][2] = {
    {5, 7}, {6, 8}, {3, 7}, {2, 8}, {-1, -1}, {0, 6}, {5, 1}, {0, 2}, {1, 3},
};
// Indexed by knight: 0 and 1 start in the top row, 2 and 3 in the bottom row. IsWon relies on this
// split.
constexpr std::int32_t kStartCells[CMGChessHorse::kKnightCount] = {0, 2, 6, 8};
constexpr std::int32_t kCorners[4] = {0, 2, 6, 8};
} // namespace

void CMGChessHorse::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::RequireObject(scene, NameKey("SelHorse4"));
    m_Backgrounds[0].object = kit::RequireObject(scene, NameKey("BackGround1"));
    m_Backgrounds[1].object = kit::RequireObject(scene, NameKey("BackGround2"));
    m_Reset.object = kit::RequireObject(scene, NameKey("BtnReset"));
    m_Reset.rect = kit::ObjectRect(m_Reset.object);
    for (std::int32_t i = 0; i < kCellCount; ++i)
    {
        Piece& cell = m_Cells[std::size_t(i)];
        cell.object = kit::RequireObject(scene, kit::ObjectName("SelHorse", i));
        cell.position = cell.object != nullptr ? cell.object->GetPosition() : FloatPoint{};
        cell.target = cell.position;
        cell.rect = kit::ObjectRect(cell.object);
        cell.visible = false;
    }
    for (std::int32_t j = 0; j < kKnightCount; ++j)
    {
        Piece& knight = m_Knights[std::size_t(j)];
        knight.object = kit::RequireObject(scene, kit::ObjectName("Horse", j));
        knight.position = knight.object != nullptr ? knight.object->GetPosition() : FloatPoint{};
        knight.rect = kit::ObjectRect(knight.object);
    }
    StartLayout();
}

void CMGChessHorse::StartLayout()
{
    // On a reset the knights may stand anywhere, so the old links go first; otherwise the cells
    // they leave would still count as occupied.
    for (Piece& cell : m_Cells)
    {
        cell.link = -1;
    }
    for (std::int32_t j = 0; j < kKnightCount; ++j)
    {
        Piece& knight = m_Knights[std::size_t(j)];
        const std::int32_t cell = kStartCells[j];
        // The knight is set down at once, without a glide. Its moving flag is left as it is, so
        // this must not run while a knight is under way.
        knight.position = m_Cells[std::size_t(cell)].position;
        knight.link = cell;
        m_Cells[std::size_t(cell)].link = j;
    }
    for (std::int32_t i = 0; i < kCellCount; ++i)
    {
        m_Cells[std::size_t(i)].jumps = {kJumps[i][0], kJumps[i][1]};
    }
    m_State = State::kIdle;
    m_SelectedCell = -1;
    m_SelectedKnight = -1;
    LightsOut();
}

void CMGChessHorse::Activate(qe::CSceneView*)
{
    // Cleared while the puzzle opens; Deactivate looks the object up again.
    m_MainObject = nullptr;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId, true);
}

void CMGChessHorse::Deactivate()
{
    m_MainObject = kit::RequireObject(GetScene(), NameKey("SelHorse4"));
    PopHudModeIfUnsolved();
}

std::int32_t CMGChessHorse::GetKnightCell(std::int32_t knight) const
{
    return knight >= 0 && knight < kKnightCount ? m_Knights[std::size_t(knight)].link : -1;
}

std::int32_t CMGChessHorse::GetCellKnight(std::int32_t cell) const
{
    return cell >= 0 && cell < kCellCount ? m_Cells[std::size_t(cell)].link : -1;
}

bool CMGChessHorse::IsCellLit(std::int32_t cell) const
{
    return cell >= 0 && cell < kCellCount && m_Cells[std::size_t(cell)].visible;
}

// An index outside the board is ignored, so callers may pass -1 for no cell.
void CMGChessHorse::Light(std::int32_t cell, bool lit)
{
    if (cell >= 0 && cell < kCellCount)
    {
        m_Cells[std::size_t(cell)].visible = lit;
    }
}

void CMGChessHorse::LightsOut()
{
    for (Piece& cell : m_Cells)
    {
        cell.visible = false;
    }
}

bool CMGChessHorse::OnMouseMove(std::int32_t x, std::int32_t y)
{
    // The only source of the pointer for clicks and hover lighting; OnLButtonDown ignores its own
    // coordinates.
    m_CursorX = float(x);
    m_CursorY = float(y);
    if (kit::Contains(m_Reset.rect, m_CursorX, m_CursorY))
    {
        CCursorManager::Instance().SetCursor(CCursorManager::kHand);
        return true;
    }
    return false;
}

bool CMGChessHorse::OnLButtonDown(std::int32_t, std::int32_t)
{
    // A click beside the lit cells drops the selection and is handled once more from the start.
    if (!HandleClick())
    {
        // The failed pass left the state at kIdle, where HandleClick returns true, so one retry is
        // enough. It lets a single press switch from one knight to another.
        HandleClick();
    }
    return false;
}

// Returns false only when a selection was dropped without a move.
bool CMGChessHorse::HandleClick()
{
    // Reset is refused during a glide, because StartLayout would leave the knight moving towards
    // its old target, and refused from kWon on.
    if (m_State < State::kWon && m_State != State::kGliding &&
        kit::Contains(m_Reset.rect, m_CursorX, m_CursorY))
    {
        StartLayout();
        return true;
    }
    if (m_State == State::kIdle)
    {
        for (std::int32_t j = 0; j < kKnightCount; ++j)
        {
            Piece& knight = m_Knights[std::size_t(j)];
            // The rectangle is asked from the object each time, since the knight moves away from
            // where Init measured it.
            if (!kit::Contains(kit::ObjectRect(knight.object), m_CursorX, m_CursorY))
            {
                continue;
            }
            m_SelectedKnight = j;
            m_SelectedCell = knight.link;
            Light(m_SelectedCell, true);
            if (m_SelectedCell >= 0)
            {
                for (std::int32_t jump : m_Cells[std::size_t(m_SelectedCell)].jumps)
                {
                    // The centre's -1 entries and occupied cells are passed over, so a lit cell
                    // other than the knight's own is a legal destination.
                    if (jump >= 0 && m_Cells[std::size_t(jump)].link < 0)
                    {
                        Light(jump, true);
                    }
                }
            }
            m_State = State::kSelected;
            return true;
        }
        return true;
    }
    if (m_State != State::kSelected)
    {
        return true;
    }
    for (std::int32_t i = 0; i < kCellCount; ++i)
    {
        Piece& cell = m_Cells[std::size_t(i)];
        // The knight's own cell is lit too, but its link is set, so clicking the selected knight
        // sends it nowhere.
        if (cell.link >= 0 || !cell.visible || m_SelectedKnight < 0 ||
            !kit::Contains(kit::ObjectRect(cell.object), m_CursorX, m_CursorY))
        {
            continue;
        }
        Piece& knight = m_Knights[std::size_t(m_SelectedKnight)];
        knight.target = cell.position;
        knight.moving = true;
        if (knight.link >= 0)
        {
            // The old cell is freed through knight.link, so this must come before that link is
            // overwritten. Both links change when the glide starts, not when it ends.
            m_Cells[std::size_t(knight.link)].link = -1;
        }
        cell.link = m_SelectedKnight;
        knight.link = i;
        LightsOut();
        m_State = State::kGliding;
        return true;
    }
    m_SelectedKnight = -1;
    LightsOut();
    m_State = State::kIdle;
    return false;
}

void CMGChessHorse::MoveAndPlace(Piece& piece)
{
    if (piece.object == nullptr)
    {
        return;
    }
    piece.object->SetFade(piece.alpha);
    if (!piece.visible)
    {
        kit::Park(piece.object);
        return;
    }
    // Placed before the step, so a position reached in this frame shows in the next one.
    kit::Place(piece.object, piece.position.x, piece.position.y);
    if (!piece.moving)
    {
        return;
    }
    const float dx = piece.target.x - piece.position.x;
    const float dy = piece.target.y - piece.position.y;
    const float distance = std::hypot(dx, dy);
    // Also catches a distance of zero, which would otherwise divide by zero below.
    if (distance <= piece.speed)
    {
        piece.position = piece.target;
        piece.moving = false;
        return;
    }
    // With dx 30 and dy 40 the distance is 50, and a speed of 13 moves the piece by 7.8 and 10.4.
    piece.position.x += dx / distance * piece.speed;
    piece.position.y += dy / distance * piece.speed;
}

// Either knight of a pair may take either corner opposite. The moving test is needed because link
// already names the goal while the knight still glides.
bool CMGChessHorse::IsWon() const
{
    for (std::int32_t j = 0; j < kKnightCount; ++j)
    {
        const Piece& knight = m_Knights[std::size_t(j)];
        const bool top = j < 2;
        const bool onGoal =
            top ? (knight.link == 6 || knight.link == 8) : (knight.link == 0 || knight.link == 2);
        if (knight.moving || !onGoal)
        {
            return false;
        }
    }
    return true;
}

void CMGChessHorse::Update()
{
    if (s_Fade > s_FadeTarget)
    {
        s_Fade -= kFadeStep;
    }
    if (s_FadeTarget > s_Fade)
    {
        s_Fade += kFadeStep;
    }
    // Near the target both steps above can run in one frame: 0.50 with target 0.45 drops to 0.42
    // and returns to 0.50. The gap of 0.05 is under one step, so a new target is drawn.
    if (std::fabs(s_Fade - s_FadeTarget) < kFadeStep)
    {
        // The C library's rand() may reach far past 15 bits; the fade stays within 0..1.
        s_FadeTarget = float(std::rand() % 32768) / 32767.0f;
    }
    for (Piece& background : m_Backgrounds)
    {
        if (background.object != nullptr)
        {
            background.object->SetFade(s_Fade);
        }
    }
    // Tested before kWon, so the corners lit there are placed in that frame and the puzzle ends in
    // the next.
    if (m_State == State::kCompleting)
    {
        EndSolved();
        m_State = State::kDone;
    }
    if (m_State == State::kWon)
    {
        for (std::int32_t corner : kCorners)
        {
            Light(corner, true);
        }
        m_State = State::kCompleting;
    }
    if (m_State <= State::kCompleting)
    {
        for (Piece& knight : m_Knights)
        {
            MoveAndPlace(knight);
        }
        for (Piece& cell : m_Cells)
        {
            MoveAndPlace(cell);
        }
    }
    if (m_State == State::kIdle)
    {
        for (const Piece& knight : m_Knights)
        {
            Light(knight.link, kit::Contains(kit::ObjectRect(knight.object), m_CursorX, m_CursorY));
        }
    }
    if (m_State == State::kGliding)
    {
        bool anyMoving = false;
        for (const Piece& knight : m_Knights)
        {
            anyMoving = anyMoving || knight.moving;
        }
        if (!anyMoving)
        {
            m_State = State::kIdle;
        }
        // Overrides the kIdle set just above when the last knight has landed on its goal.
        if (IsWon())
        {
            m_State = State::kWon;
            m_SelectedCell = -1;
            m_SelectedKnight = -1;
        }
    }
}
} // namespace hx::game
