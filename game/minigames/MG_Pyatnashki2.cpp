/*
 * Turns the rows and columns of a 3 x 3 board by dragging a tile. Init reads the solved
 * arrangement from where the scene places the tiles, then moves them to the start cells their
 * names give. A press records the cell, a move past the threshold fixes the direction and starts
 * the clock, and Update shifts the line until EndMove rotates it in m_Cells and compares the board
 * with m_Goal. A move time of -1 means the board is at rest.
 */
#include "game/minigames/MG_Pyatnashki2.h"

#include "game/interface/MinigamePanel.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/ImageObject.h"

#include <algorithm>
#include <cmath>

namespace hx::game
{
namespace
{
std::int32_t Wrap(std::int32_t index)
{
    // The remainder of a negative number is negative in C++, so -1 gives -1, then 2 after adding
    // 3; the second remainder brings 3 to 5 back to 0 to 2.
    return ((index % 3) + 3) % 3;
}

// The board line (0..2) nearest to a coordinate, given the first line's coordinate (lines lie 160
// apart).
std::int32_t NearestLine(float at, float first)
{
    const std::int32_t line = std::int32_t(std::lround((at - first) / 160.0f));
    return std::clamp(line, 0, 2);
}
} // namespace

void CMG_Pyatnashki2::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("tf"));
    m_Goal = {};
    bool eachCellOnce = true;
    for (std::int32_t column = 0; column < 3; ++column)
    {
        for (std::int32_t row = 0; row < 3; ++row)
        {
            qe::CSceneObject* tile = kit::RequireImage(scene, kit::ObjectName("t", row, column));
            // The position must be read before Place below overwrites it, since it is the only
            // source of the goal. A tile found at (809, 337) belongs to column 2, row 1, which is
            // index 7.
            const FloatPoint placed = kit::PositionOf(tile);
            const std::size_t home =
                std::size_t(3 * NearestLine(placed.x, CellX(0)) + NearestLine(placed.y, CellY(0)));
            // A cell already taken means two tiles claim it. Nine tiles with no such clash fill
            // all nine cells.
            eachCellOnce = eachCellOnce && m_Goal[home] == nullptr;
            m_Goal[home] = tile;
            m_Cells[std::size_t(3 * column + row)] = tile;
            kit::Place(tile, CellX(column), CellY(row));
        }
    }
    m_HasGoal = eachCellOnce && m_Goal != m_Cells;
}

qe::CSceneObject* CMG_Pyatnashki2::GetGoalTile(std::int32_t column, std::int32_t row) const
{
    if (!m_HasGoal || column < 0 || column > 2 || row < 0 || row > 2)
    {
        return nullptr;
    }
    return m_Goal[std::size_t(3 * column + row)];
}

void CMG_Pyatnashki2::Activate(qe::CSceneView*)
{
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
    // A board whose scene gives it no solved arrangement has no other end than the skip, so it is
    // offered at every difficulty.
    CMinigameHud& hud = CMinigameHud::Get();
    if (hud.GetDifficulty() != 0)
    {
        hud.GetPanel().SetMinigame(this);
        hud.PrepareSkip(true, CMinigameHud::kSkipDurationMs);
        hud.SetSkipShown(true);
    }
}

qe::CSceneObject* CMG_Pyatnashki2::GetTile(std::int32_t column, std::int32_t row) const
{
    if (column < 0 || column > 2 || row < 0 || row > 2)
    {
        return nullptr;
    }
    return m_Cells[std::size_t(3 * column + row)];
}

bool CMG_Pyatnashki2::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    // The drag stays armed from the press until EndMove releases it, so a second press is refused
    // during the slide as well.
    if (m_Drag.IsArmed())
    {
        return false;
    }
    for (std::int32_t column = 0; column < 3; ++column)
    {
        for (std::int32_t row = 0; row < 3; ++row)
        {
            if (!kit::HitTest(m_Cells[std::size_t(3 * column + row)], float(x), float(y)))
            {
                continue;
            }
            m_PressedColumn = column;
            m_PressedRow = row;
            m_Drag.Press(x, y);
            return true;
        }
    }
    return false;
}

bool CMG_Pyatnashki2::OnMouseMove(std::int32_t x, std::int32_t y)
{
    // The release leaves the tile armed: the next move past the threshold still turns its line.
    if (!m_Drag.IsArmed() || m_MoveTime != -1)
    {
        return false;
    }
    kit::CDragTracker::Direction direction;
    if (m_Drag.Classify(x, y, direction))
    {
        // The direction must not change during the slide, because LineCell derives the line from
        // it in Update and again in EndMove; the test of m_MoveTime above sees to that.
        m_Direction = direction;
        m_MoveTime = 0;
    }
    return true;
}

std::size_t CMG_Pyatnashki2::LineCell(std::int32_t k) const
{
    // From column 2, row 1 with a move of (1, 0), k = 0, 1, 2 gives columns 2, 0, 1, which are
    // cells 7, 1, 4.
    const std::int32_t column = Wrap(m_PressedColumn + k * m_Direction.dx);
    const std::int32_t row = Wrap(m_PressedRow + k * m_Direction.dy);
    return std::size_t(3 * column + row);
}

void CMG_Pyatnashki2::Update()
{
    if (m_MoveTime == -1)
    {
        return;
    }
    m_MoveTime += kit::FrameTimeMs();
    if (m_MoveTime >= kSlideMs)
    {
        EndMove();
        return;
    }
    // At 0.4 units per ms the 400 ms slide covers 160 units, exactly one cell; after 100 ms the
    // shift is 40. The tile at the end runs past the board and appears at the other side only in
    // EndMove.
    const float shift = float(m_MoveTime) * kUnitsPerMs;
    for (std::int32_t k = 0; k < 3; ++k)
    {
        const std::size_t cell = LineCell(k);
        const std::int32_t column = std::int32_t(cell / 3);
        const std::int32_t row = std::int32_t(cell % 3);
        kit::Place(m_Cells[cell], CellX(column) + float(m_Direction.dx) * shift,
                   CellY(row) + float(m_Direction.dy) * shift);
    }
}

void CMG_Pyatnashki2::EndMove()
{
    // Each tile of the line goes one cell along the move; the one pushed off comes round.
    std::array<qe::CSceneObject*, 3> line{};
    for (std::int32_t k = 0; k < 3; ++k)
    {
        // The line is copied first, since writing the next cell in place would lose a tile not yet
        // moved.
        line[std::size_t(k)] = m_Cells[LineCell(k)];
    }
    for (std::int32_t k = 0; k < 3; ++k)
    {
        // For k = 2 the step is 3, which wraps to the pressed cell, so three writes close the
        // ring.
        const std::size_t cell = LineCell(k + 1);
        m_Cells[cell] = line[std::size_t(k)];
        kit::Place(m_Cells[cell], CellX(std::int32_t(cell / 3)), CellY(std::int32_t(cell % 3)));
    }
    m_MoveTime = -1;
    m_Drag.Release();
    if (m_HasGoal && m_Cells == m_Goal)
    {
        Finish();
    }
}
} // namespace hx::game
