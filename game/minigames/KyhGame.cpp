/*
 * Runs a sliding puzzle in which a pressed fish shows the cells it can reach and a second press
 * sends it to one of them. m_State carries the cycle: a press takes kIdle to kSelected, a press on
 * a target takes that to kGliding, and Update returns to kIdle when the glide ends and then tests
 * for the win. Init has to run first, since it binds the scene objects and fills m_Board and
 * m_Pieces. These two describe the same layout, one by cell and one by fish, so a move must change
 * both.
 */
#include "game/minigames/KyhGame.h"

#include "engine/core/Log.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/SceneObject.h"
#include "qe/SceneView.h"

#include <cmath>
#include <string>

namespace hx::game
{
namespace
{
// The start layout by rows from the top: the fish's colour number and piece number, 'X' a block,
// '.' an empty cell.
constexpr const char* kStart[CKyhGame::kSize][CKyhGame::kSize] = {
    {"11", "X", "12", "X", "13"}, {"22", ".", "14", ".", "21"}, {"31", "X", "35", "X", "34"},
    {"23", ".", "25", ".", "24"}, {"32", "X", "15", "X", "33"},
};

// The column each colour is sorted into.
constexpr std::int32_t kGoalColumn[3] = {0, 2, 4};

void PlayClick()
{
    CMinigameHud::Get().PlaySound("click");
}
} // namespace

// Gives scene coordinates: column 2, row 1 lies at 116 + 92 = 208 across and 274 + 46 = 320 down.
FloatPoint CKyhGame::CellCentre(std::int32_t column, std::int32_t row)
{
    return {kOriginX + kCellStep * float(column), kOriginY + kCellStep * float(row)};
}

void CKyhGame::Init()
{
    const qe::CScene* scene = GetScene();
    m_Finished = false;
    m_MainObject = kit::RequireObject(scene, NameKey("fon"));
    m_Board.fill(kEmpty);
    for (std::int32_t g = 1; g <= 3; ++g)
    {
        for (std::int32_t n = 1; n <= 5; ++n)
        {
            // Fish 2, 3 becomes piece 1 * 5 + 2 = 7. The layout text below is decoded to the same
            // index, so the two formulas must stay in step.
            Piece& piece = m_Pieces[std::size_t((g - 1) * 5 + n - 1)];
            piece.object = kit::RequireObject(scene, kit::ObjectName("fish", g, n));
            piece.colour = g - 1;
            RefreshRect(piece);
        }
    }
    for (std::int32_t row = 0; row < kSize; ++row)
    {
        for (std::int32_t column = 0; column < kSize; ++column)
        {
            const char* cell = kStart[row][column];
            if (cell[0] == 'X')
            {
                m_Board[CellIndex(column, row)] = kBlock;
            }
            else if (cell[0] != '.')
            {
                // "35" gives 2 * 5 + 4 = 14, the last piece. Only the cell is recorded; the object
                // stays where the scene has it, so kStart has to agree with the scene.
                const std::int32_t index = (cell[0] - '1') * 5 + (cell[1] - '1');
                Piece& piece = m_Pieces[std::size_t(index)];
                piece.column = column;
                piece.row = row;
                m_Board[CellIndex(column, row)] = std::int8_t(index);
            }
        }
    }
    m_Highlight = kit::RequireObject(scene, NameKey("podsvetka"));
    m_SelectionMark = kit::RequireObject(scene, NameKey("podsvetka_select"));
    kit::Hide(m_Highlight);
    kit::Hide(m_SelectionMark);
}

void CKyhGame::Activate(qe::CSceneView* view)
{
    // With a null view, presses and highlights use their coordinates unchanged.
    m_View = view;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

std::int32_t CKyhGame::GetCell(std::int32_t column, std::int32_t row) const
{
    if (column < 0 || column >= kSize || row < 0 || row >= kSize)
    {
        // Cells outside the board count as blocks, which ends the walks of FindTargets at the edge
        // without a bounds test there.
        return kBlock;
    }
    const std::int8_t cell = m_Board[CellIndex(column, row)];
    return cell < 0 ? cell : m_Pieces[std::size_t(cell)].colour;
}

std::string CKyhGame::FormatBoard() const
{
    std::string text = "\n";
    for (std::int32_t row = 0; row < kSize; ++row)
    {
        for (std::int32_t column = 0; column < kSize; ++column)
        {
            const std::int32_t cell = GetCell(column, row);
            // Empty cells and blocks both print as 9, so the trace tells only the colours apart.
            text += std::to_string(cell < 0 ? 9 : cell) + " ";
        }
        text += "\n";
    }
    return text;
}

void CKyhGame::RefreshRect(Piece& piece)
{
    piece.rect = kit::ObjectRect(piece.object);
}

// Each walk stops at the first cell that is not empty, so a fish cannot jump. With nothing in its
// way a fish reaches 4 cells along its row and 4 along its column, which is the 8 that kMaxTargets
// allows.
void CKyhGame::FindTargets(const Piece& piece)
{
    m_TargetCount = 0;
    constexpr std::int32_t kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : kSteps)
    {
        std::int32_t column = piece.column;
        std::int32_t row = piece.row;
        for (std::int32_t k = 0; k < kSize - 1; ++k)
        {
            column += step[0];
            row += step[1];
            if (GetCell(column, row) != kEmpty || m_TargetCount == kMaxTargets)
            {
                break;
            }
            Target& target = m_Targets[std::size_t(m_TargetCount++)];
            target.centre = CellCentre(column, row);
            target.column = column;
            target.row = row;
            // The square is 53 wide but cells are 46 apart, so the squares of neighbouring targets
            // overlap by 7; a press there goes to the target found first.
            target.rect = {target.centre.x - kTargetSize / 2.0f, target.centre.y - kTargetSize / 2.0f,
                           kTargetSize, kTargetSize};
        }
    }
}

bool CKyhGame::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_Solved)
    {
        return false;
    }
    // A trace of the board at each press; the game writes nothing to the standard output.
    CLog::Instance().Write("minigame", kLogDetail, "%s", FormatBoard().c_str());
    FloatPoint point{float(x), float(y)};
    if (m_View != nullptr)
    {
        point = m_View->ScreenToScene(point);
    }
    if (m_State == kIdle)
    {
        for (std::int32_t i = 0; i < kPieceCount; ++i)
        {
            const Piece& piece = m_Pieces[std::size_t(i)];
            if (!kit::Contains(piece.rect, point.x, point.y))
            {
                continue;
            }
            FindTargets(piece);
            // A fish with no free neighbour takes the press but is not selected.
            if (m_TargetCount > 0)
            {
                m_State = kSelected;
                m_Selected = i;
                PlayClick();
                const FloatPoint centre = CellCentre(piece.column, piece.row);
                kit::Place(m_SelectionMark, centre.x, centre.y);
                kit::Show(m_SelectionMark);
            }
            return true;
        }
        return false;
    }
    if (m_State == kSelected)
    {
        // Any second press ends the selection, even one that misses the targets; picking another
        // fish then needs a further press.
        kit::Hide(m_SelectionMark);
        m_State = kIdle;
        for (std::int32_t t = 0; t < m_TargetCount; ++t)
        {
            const Target& target = m_Targets[std::size_t(t)];
            if (!kit::Contains(target.rect, point.x, point.y))
            {
                continue;
            }
            PlayClick();
            Piece& piece = m_Pieces[std::size_t(m_Selected)];
            m_GlideTime = 0;
            // Without an object the glide starts at its own end, so its duration is 0 and the next
            // Update finishes it.
            m_GlideStart = piece.object != nullptr ? piece.object->GetPosition() : target.centre;
            m_GlideEnd = target.centre;
            // The board changes at the press, before the fish arrives. Presses during the glide
            // start no search, so none sees the move half done.
            m_Board[CellIndex(piece.column, piece.row)] = kEmpty;
            piece.column = target.column;
            piece.row = target.row;
            m_Board[CellIndex(piece.column, piece.row)] = std::int8_t(m_Selected);
            const float distance = std::hypot(m_GlideEnd.x - m_GlideStart.x, m_GlideEnd.y - m_GlideStart.y);
            // The time grows with the distance: three cells are 138 units, and 138 / 46 * 100 =
            // 300 ms.
            m_GlideDuration = distance / kCellStep * kMsPerCell;
            m_State = kGliding;
            return true;
        }
        return false;
    }
    return false;
}

void CKyhGame::Update()
{
    if (m_Solved || m_State != kGliding)
    {
        return;
    }
    Piece& piece = m_Pieces[std::size_t(m_Selected)];
    m_GlideTime += kit::FrameTimeMs();
    // A zero duration fails this test, so the division below has no zero divisor.
    if (float(m_GlideTime) < m_GlideDuration)
    {
        const FloatPoint at = kit::Lerp(m_GlideStart, m_GlideEnd, float(m_GlideTime) / m_GlideDuration);
        kit::Place(piece.object, at.x, at.y);
        RefreshRect(piece);
        return;
    }
    // The last step sets the exact end however far the frame time overshoots, and the refreshed
    // rectangle is the one the next press tests.
    kit::Place(piece.object, m_GlideEnd.x, m_GlideEnd.y);
    RefreshRect(piece);
    m_State = kIdle;
    if (IsSorted())
    {
        EndSolved(MainObjectAfterEnd::kKept);
        m_Finished = true;
    }
}

// There are fifteen fish and fifteen goal cells, so once these three columns are right no fish can
// stand elsewhere and columns 1 and 3 need no test.
bool CKyhGame::IsSorted() const
{
    for (std::int32_t colour = 0; colour < 3; ++colour)
    {
        for (std::int32_t row = 0; row < kSize; ++row)
        {
            if (GetCell(kGoalColumn[colour], row) != colour)
            {
                return false;
            }
        }
    }
    return true;
}

// One object marks all the targets: it is moved and drawn once for each. Targets are kept in scene
// coordinates, so they go through the view before drawing.
void CKyhGame::Render(CRenderer& renderer)
{
    if (m_Solved || m_State != kSelected || m_Highlight == nullptr)
    {
        return;
    }
    for (std::int32_t t = 0; t < m_TargetCount; ++t)
    {
        FloatPoint at = m_Targets[std::size_t(t)].centre;
        if (m_View != nullptr)
        {
            at = m_View->SceneToScreen(at);
        }
        m_Highlight->SetPosition(at.x, at.y);
        m_Highlight->Render(renderer);
    }
}
} // namespace hx::game
