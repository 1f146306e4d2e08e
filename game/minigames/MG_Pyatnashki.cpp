/*
 * Plays a sliding puzzle on nine cells, one of them empty. A click picks a tile and the hole
 * beside it, Update moves the tile's object between the two centres, and only at the end of the
 * slide is the tile handed over in m_Cells and the win tested. m_Selected doubles as the sliding
 * flag: it is set only together with a target, and while it is set further clicks are refused.
 */
#include "game/minigames/MG_Pyatnashki.h"

#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/ImageObject.h"

namespace hx::game
{
namespace
{
// The start layout, row by row; -1 is the hole, else the tile's home as 10 * row + column.
constexpr std::array<std::int32_t, 9> kStartLayout = {11, 1, 2, 10, 0, -1, 20, 12, 21};
} // namespace

void CMG_Pyatnashki::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("tf"));
    for (std::int32_t row = 0; row < 3; ++row)
    {
        for (std::int32_t column = 0; column < 3; ++column)
        {
            Cell& cell = *CellAt(column, row);
            cell.column = column;
            cell.row = row;
            // The first entry, 11, puts the tile whose home is row 1, column 1 into the top left
            // cell. No entry is 22, so the bottom right cell is the hole of the solved board.
            const std::int32_t home = kStartLayout[std::size_t(row * 3 + column)];
            if (home < 0)
            {
                // The skipped cell keeps its default null tile, and that null is what marks the
                // hole everywhere else.
                continue;
            }
            cell.homeRow = home / 10;
            cell.homeColumn = home % 10;
            cell.tile = kit::RequireImage(scene, kit::ObjectName("p", cell.homeRow, cell.homeColumn));
            kit::Place(cell.tile, CellX(column), CellY(row));
        }
    }
}

void CMG_Pyatnashki::Activate(qe::CSceneView*)
{
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

CMG_Pyatnashki::Cell* CMG_Pyatnashki::CellAt(std::int32_t column, std::int32_t row)
{
    if (column < 0 || column > 2 || row < 0 || row > 2)
    {
        return nullptr;
    }
    return &m_Cells[std::size_t(column + 3 * row)];
}

qe::CSceneObject* CMG_Pyatnashki::GetTile(std::int32_t column, std::int32_t row) const
{
    if (column < 0 || column > 2 || row < 0 || row > 2)
    {
        return nullptr;
    }
    return m_Cells[std::size_t(column + 3 * row)].tile;
}

// Looks left, right, up and down. CellAt returns null off the board, so edge cells need no test of
// their own.
CMG_Pyatnashki::Cell* CMG_Pyatnashki::FindHoleBeside(const Cell& cell)
{
    constexpr std::int32_t kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& step : kSteps)
    {
        Cell* next = CellAt(cell.column + step[0], cell.row + step[1]);
        if (next != nullptr && next->tile == nullptr)
        {
            return next;
        }
    }
    return nullptr;
}

bool CMG_Pyatnashki::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_Selected != nullptr)
    {
        return false;
    }
    for (std::int32_t column = 0; column < 3; ++column)
    {
        for (std::int32_t row = 0; row < 3; ++row)
        {
            Cell& cell = *CellAt(column, row);
            if (cell.tile == nullptr || !cell.tile->HitTest(x, y))
            {
                continue;
            }
            m_SlideTime = 0;
            // A tile with no hole beside it leaves both pointers null: nothing slides, yet the
            // click still counts as handled.
            m_Target = FindHoleBeside(cell);
            m_Selected = m_Target != nullptr ? &cell : nullptr;
            return true;
        }
    }
    return false;
}

void CMG_Pyatnashki::Update()
{
    if (m_Selected == nullptr)
    {
        return;
    }
    m_SlideTime += kit::FrameTimeMs();
    if (m_SlideTime >= kSlideMs)
    {
        EndSlide();
        return;
    }
    // Sliding from cell (2, 0) to (2, 1), y runs from 175.25 to 334.75 and is 255 at 250 ms.
    const float t = float(m_SlideTime) / float(kSlideMs);
    kit::Place(m_Selected->tile, kit::Lerp(CellX(m_Selected->column), CellX(m_Target->column), t),
               kit::Lerp(CellY(m_Selected->row), CellY(m_Target->row), t));
}

void CMG_Pyatnashki::EndSlide()
{
    // The tile and its home travel together, while column and row stay with the cell. The source
    // is cleared only after the copy, which makes it the new hole.
    m_Target->tile = m_Selected->tile;
    m_Target->homeColumn = m_Selected->homeColumn;
    m_Target->homeRow = m_Selected->homeRow;
    kit::Place(m_Target->tile, CellX(m_Target->column), CellY(m_Target->row));
    m_Selected->tile = nullptr;
    m_Selected->homeColumn = -1;
    m_Selected->homeRow = -1;
    m_Selected = nullptr;
    m_Target = nullptr;
    TestWin();
}

void CMG_Pyatnashki::TestWin()
{
    std::int32_t home = 0;
    for (const Cell& cell : m_Cells)
    {
        // The hole never counts, as its tile is null, so eight is reached only when all the tiles
        // are home.
        if (cell.tile != nullptr && cell.homeColumn == cell.column && cell.homeRow == cell.row)
        {
            ++home;
        }
    }
    // Solved once only: the mode is given back with the completion, never a second time.
    if (home != 8 || m_Solved)
    {
        return;
    }
    EndSolved();
}
} // namespace hx::game
