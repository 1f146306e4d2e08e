/*
 * Plays a three-stage jumping puzzle in which a coin leaps over one or two neighbours in a
 * straight line and turns over those it passes. A click selects a coin and lists its landing
 * cells, and a second click on one of them moves the coin and turns the others. A stage is won
 * when every coin shows kVavevo. Board cells point into the m_Coins pool, and LayOut rebuilds both
 * the cells and the counts that Turn relies on. Winning a stage only sets a state; the next Render
 * lays out the new board.
 */
#include "game/minigames/MiDoska1.h"

#include "engine/core/CursorManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/CodeName.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/Scene.h"

#include <cmath>

namespace hx::game
{
namespace
{
struct CellAt
{
    std::int32_t column;
    std::int32_t row;
};

// The coins of each stage, at (column, row).
constexpr std::array<std::array<CellAt, 5>, CMiDoska1::kStageCount> kLayouts = {{
    {{{4, 2}, {2, 3}, {3, 3}, {-1, -1}, {-1, -1}}},
    {{{4, 1}, {4, 2}, {4, 3}, {3, 4}, {-1, -1}}},
    {{{1, 1}, {1, 4}, {2, 4}, {4, 4}, {5, 5}}},
}};
constexpr std::array<CellAt, 8> kDirections = {
    {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}}};

// The clickable square is 666 px wide, six pitches of 111, and begins 8 px before the origin used
// to work out the cell under a click.
constexpr float kBoardLeft = 304.0f;
constexpr float kBoardRight = 970.0f;
constexpr float kBoardTop = 17.0f;
constexpr float kBoardBottom = 683.0f;
constexpr float kCellPitch = 111.0f;

// The (-1, -1) entries pad the shorter stages and match nothing, because LayOut asks only for
// columns and rows from 0 up.
bool InLayout(std::int32_t stage, std::int32_t column, std::int32_t row)
{
    for (const CellAt& cell : kLayouts[std::size_t(stage)])
    {
        if (cell.column == column && cell.row == row)
        {
            return true;
        }
    }
    return false;
}

void Play(names::Sound sound)
{
    CMinigameHud::Get().PlaySound(sound);
}
} // namespace

void CMiDoska1::Init()
{
    m_Solved = false;
    const qe::CScene* scene = GetScene();
    m_HintObject = kit::FindObject(scene, NameKey("NewFon"));
    m_Reset = kit::RequireArea(scene, NameKey("ArrReset"));
    CTextureManager& textures = CTextureManager::Instance();
    m_Kruk = textures.GetImage(names::Image("block_2_mg_doska_moneta_kruk").c_str());
    m_Vavevo = textures.GetImage(names::Image("block_2_mg_doska_moneta_vavevo").c_str());
    m_Highlight = textures.GetImage(names::Image("block_2_mg_doska_podsvetka").c_str());
    m_Mark = textures.GetImage(names::Image("block_2_mg_doska_ten").c_str());
    LayOut();
}

qe::CSceneObject* CMiDoska1::GetHintObject(const char*)
{
    return m_Solved ? nullptr : m_HintObject;
}

void CMiDoska1::Activate(qe::CSceneView* view)
{
    ViewOnlyActivate(view);
    // The skip is shown here, at every activation, so one hidden elsewhere comes back with it.
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

// Gives -1 for an empty cell as well as for one off the board. The bounds test comes first because
// Cell's result is used directly as an index.
std::int32_t CMiDoska1::GetFace(std::int32_t column, std::int32_t row) const
{
    const Coin* coin = OnBoard(column, row) ? m_Board[Cell(column, row)] : nullptr;
    return coin != nullptr ? coin->face : -1;
}

bool CMiDoska1::IsSelected(std::int32_t column, std::int32_t row) const
{
    const Coin* coin = OnBoard(column, row) ? m_Board[Cell(column, row)] : nullptr;
    return coin != nullptr && coin->selected;
}

// Zeroing m_MoveCount also removes the landing marks, as Render draws that many entries. Column
// and row 0 name a real cell, so m_Selected being null is what tells that nothing is selected.
void CMiDoska1::ClearSelection()
{
    if (m_Selected != nullptr)
    {
        m_Selected->selected = false;
    }
    m_Selected = nullptr;
    m_SelectedColumn = 0;
    m_SelectedRow = 0;
    m_MoveCount = 0;
}

// Builds the board for the current m_Stage with every coin on kKruk. The selection is cleared
// first because the loop resets only the face of a reused coin, not its selected flag.
void CMiDoska1::LayOut()
{
    ClearSelection();
    m_CoinCount = 0;
    m_VavevoCount = 0;
    for (std::int32_t row = 0; row < kSize; ++row)
    {
        for (std::int32_t column = 0; column < kSize; ++column)
        {
            Coin*& cell = m_Board[Cell(column, row)];
            cell = nullptr;
            if (InLayout(m_Stage, column, row) && m_CoinCount < kCoinCount)
            {
                cell = &m_Coins[std::size_t(m_CoinCount++)];
                cell->face = kKruk;
            }
        }
    }
}

// Lists at most one landing cell for each direction: just past one coin, or past two when the
// second cell is also taken. In the first stage the coin at (4, 2) can go to (2, 4) over (3, 3).
// In the second, (4, 1) can go to (4, 4) over (4, 2) and (4, 3). Three coins in a row, or the
// board's edge behind the coins, block the jump.
void CMiDoska1::FindMoves()
{
    m_MoveCount = 0;
    const std::int32_t c = m_SelectedColumn;
    const std::int32_t r = m_SelectedRow;
    for (const CellAt& d : kDirections)
    {
        const auto holds = [&](std::int32_t k)
        {
            return OnBoard(c + k * d.column, r + k * d.row) &&
                   m_Board[Cell(c + k * d.column, r + k * d.row)] != nullptr;
        };
        const auto free = [&](std::int32_t k)
        {
            return OnBoard(c + k * d.column, r + k * d.row) &&
                   m_Board[Cell(c + k * d.column, r + k * d.row)] == nullptr;
        };
        std::int32_t reach = 0;
        if (!holds(1))
        {
            continue;
        }
        if (free(2))
        {
            reach = 2;
        }
        else if (holds(2) && free(3))
        {
            reach = 3;
        }
        if (reach > 0 && m_MoveCount < std::int32_t(m_Moves.size()))
        {
            m_Moves[std::size_t(m_MoveCount++)] = {c + reach * d.column, r + reach * d.row, d.column, d.row};
        }
    }
}

// The cell must hold a coin, since the pointer is used without a test. The moves are searched
// last, because FindMoves starts from the column and row stored here.
void CMiDoska1::Select(std::int32_t column, std::int32_t row)
{
    if (m_Selected != nullptr)
    {
        m_Selected->selected = false;
    }
    m_Selected = m_Board[Cell(column, row)];
    m_Selected->selected = true;
    m_SelectedColumn = column;
    m_SelectedRow = row;
    FindMoves();
}

// Flips one coin and keeps m_VavevoCount in step, so a win is a comparison of two counts. Returns
// true only when the last stage has been solved and EndSolved has run; the caller then leaves at
// once.
bool CMiDoska1::Turn(Coin* coin)
{
    if (coin == nullptr)
    {
        return false;
    }
    coin->face = coin->face == kKruk ? kVavevo : kKruk;
    m_VavevoCount += coin->face == kVavevo ? 1 : -1;
    if (m_VavevoCount != m_CoinCount)
    {
        return false;
    }
    if (m_Stage + 1 < kStageCount)
    {
        ++m_Stage;
        // The new layout waits for Render, because the click handler is still working on the cells
        // of the old board.
        m_State = kNextStage;
        CMinigameHud::Get().SayText(kStageWonText);
        return false;
    }
    m_State = kSolved;
    EndSolved(MainObjectAfterEnd::kKept);
    return true;
}

bool CMiDoska1::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State != kPlaying)
    {
        return false;
    }
    const float fx = float(x);
    const float fy = float(y);
    if (fx >= kBoardLeft && fx <= kBoardRight && fy >= kBoardTop && fy <= kBoardBottom)
    {
        // Truncated toward zero: the board's first 8 px still count as column (or row) 0.
        const std::int32_t column = std::int32_t((fx - 312.0f) / kCellPitch);
        const std::int32_t row = std::int32_t((fy - 25.0f) / kCellPitch);
        Play("click");
        Play("MiDoska_BadHod");
        if (!OnBoard(column, row))
        {
            return false;
        }
        if (m_Board[Cell(column, row)] != nullptr)
        {
            Select(column, row);
            return false;
        }
        if (m_Selected == nullptr)
        {
            return false;
        }
        for (std::int32_t i = 0; i < m_MoveCount; ++i)
        {
            const Move& move = m_Moves[std::size_t(i)];
            if (move.column != column || move.row != row)
            {
                continue;
            }
            // The origin is copied because the jumped cells are counted from it: one step away for
            // the first coin, two for a possible second.
            const std::int32_t c = m_SelectedColumn;
            const std::int32_t r = m_SelectedRow;
            m_Board[Cell(column, row)] = m_Board[Cell(c, r)];
            m_Board[Cell(c, r)] = nullptr;
            if (Turn(m_Board[Cell(c + move.dc, r + move.dr)]))
            {
                return false;
            }
            const std::int32_t c2 = c + 2 * move.dc;
            const std::int32_t r2 = r + 2 * move.dr;
            // In a jump over one coin, two steps away is the landing cell, which now holds the
            // moved coin. The comparison keeps that coin from being turned itself.
            if ((c2 != column || r2 != row) && Turn(m_Board[Cell(c2, r2)]))
            {
                return false;
            }
            break;
        }
        // Reached after a move and also after a click on an empty cell that is no landing place,
        // so a missed click drops the selection.
        ClearSelection();
        return false;
    }
    if (m_Reset != nullptr && m_Reset->HitTest(x, y))
    {
        // Restarts the current stage only; m_Stage is left as it is.
        LayOut();
        Play("MiDoska_BadHod");
    }
    return false;
}

bool CMiDoska1::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (m_Reset != nullptr && m_Reset->HitTest(x, y))
    {
        CCursorManager::Instance().SetCursor(kHandCursor);
        return true;
    }
    return false;
}

// Draws one coin and advances its bounce by the frame time, so the motion runs from drawing. The
// speed is shared between coins: one that reverses at its limit also reverses another that is
// still settling.
void CMiDoska1::DrawCoin(CRenderer& renderer, Coin& coin, float x, float y)
{
    if (coin.selected || coin.bounce != 0.0f)
    {
        coin.bounce += float(kit::FrameTimeMs()) * s_BounceSpeed;
        if (coin.bounce > kBounceLimit)
        {
            // Put back exactly on the limit, the coin does not pass the strict comparison again
            // until it has moved beyond it, so the direction is not flipped twice in a row.
            coin.bounce = kBounceLimit;
            s_BounceSpeed = -s_BounceSpeed;
        }
        else if (coin.bounce < -kBounceLimit)
        {
            coin.bounce = -kBounceLimit;
            s_BounceSpeed = -s_BounceSpeed;
        }
        // A coin no longer selected goes on bouncing until it is within 1 px of rest, then snaps
        // to 0 and stops being animated.
        if (!coin.selected && std::abs(coin.bounce) <= 1.0f)
        {
            coin.bounce = 0.0f;
        }
    }
    const Color16 white;
    if (coin.selected && m_Highlight != nullptr)
    {
        renderer.DrawImageFrameAt(m_Highlight, x - 5.0f, y - 5.0f + coin.bounce, unsigned(-1), &white);
    }
    const CImage* face = coin.face == kVavevo ? m_Vavevo : m_Kruk;
    if (face != nullptr)
    {
        renderer.DrawImageFrameAt(face, x, y + coin.bounce, unsigned(-1), &white);
    }
}

void CMiDoska1::Render(CRenderer& renderer)
{
    // This frame draws no coins or marks; they appear from the next Render on, with clicks
    // accepted again.
    if (m_State == kNextStage)
    {
        LayOut();
        m_State = kPlaying;
        return;
    }
    if (m_State != kPlaying)
    {
        return;
    }
    const Color16 white;
    // Landing marks go down before the coins, so a bouncing coin that overlaps one is drawn over
    // it.
    for (std::int32_t i = 0; i < m_MoveCount && m_Mark != nullptr; ++i)
    {
        const Move& move = m_Moves[std::size_t(i)];
        renderer.DrawImageFrameAt(m_Mark, 304.0f + kCellPitch * float(move.column),
                                  21.0f + kCellPitch * float(move.row), unsigned(-1), &white);
    }
    for (std::int32_t column = 0; column < kSize; ++column)
    {
        for (std::int32_t row = 0; row < kSize; ++row)
        {
            if (Coin* coin = m_Board[Cell(column, row)])
            {
                DrawCoin(renderer, *coin, 308.0f + kCellPitch * float(column),
                         21.0f + kCellPitch * float(row));
            }
        }
    }
}
} // namespace hx::game
