/*
 * Runs a nonogram checked against a stored picture, kSolution, with the grid measured from two
 * scene images. Init takes the origin and cell size from "tk" and "block" and keeps the image
 * handles of "block" and "tok" for drawing. A click flips a cell, MatchesSolution compares the
 * whole board, and UpdateMarks then works out which clue marks are lit; Render draws the filled
 * cells and lit marks from those results. Clicks and drawing both depend on kPlaying, so a
 * finished board takes no input and draws nothing here.
 */
#include "game/minigames/MG_Japan2.h"

#include "engine/core/Log.h"
#include "engine/graphics/Renderer.h"
#include "engine/misc/Color16.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/ImageObject.h"

#include <cmath>

namespace hx::game
{
namespace
{

// A clue mark: where it is drawn and the row or column whose state lights it.
struct Mark
{
    FloatRect rect;
    bool isColumn;
    std::int32_t line;
};

// Column 2 and row 1 each have two marks. Both follow the whole line, so they light and go out
// together.
constexpr std::array<Mark, CMG_Japan2::kMarkCount> kMarks = {{
    {{483, 124, 45, 45}, true, 0},
    {{573, 125, 43, 43}, true, 1},
    {{655, 114, 30, 30}, true, 2},
    {{681, 146, 30, 30}, true, 2},
    {{745, 122, 45, 45}, true, 3},
    {{834, 121, 45, 45}, true, 4},
    {{394, 205, 45, 45}, false, 0},
    {{394, 288, 30, 30}, false, 1},
    {{420, 327, 30, 30}, false, 1},
    {{395, 382, 45, 45}, false, 2},
    {{395, 470, 45, 45}, false, 3},
    {{395, 560, 45, 45}, false, 4},
}};
} // namespace

void CMG_Japan2::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("zam"));
    qe::CImageObject* tk = kit::RequireImage(scene, NameKey("tk"));
    qe::CImageObject* block = kit::RequireImage(scene, NameKey("block"));
    qe::CImageObject* tok = kit::RequireImage(scene, NameKey("tok"));
    m_Block = block != nullptr ? block->GetImageHandle() : nullptr;
    m_Tok = tok != nullptr ? tok->GetImageHandle() : nullptr;
    const FloatRect first = kit::ObjectRect(tk);
    const FloatRect last = kit::ObjectRect(block);
    m_OriginX = first.x;
    m_OriginY = first.y;
    // The grid runs from the left edge of "tk" to the right edge of "block", divided evenly into
    // kSize cells; the height is found in the same way from top to bottom.
    m_CellWidth = (last.x + last.width - first.x) / float(kSize);
    m_CellHeight = (last.y + last.height - first.y) / float(kSize);
    // Cells are drawn at the size of "tk", raised by kLift. OnLButtonDown adds the same kLift to
    // y, so the two must change together.
    m_CellRect = {first.x, first.y - kLift, first.width, first.height};
    // Tests the truncated size because OnLButtonDown divides by whole pixels: a width of 0.8 would
    // become 0 there.
    if (std::trunc(m_CellWidth) < 1.0f || std::trunc(m_CellHeight) < 1.0f)
    {
        CLog::Instance().Write("game", kLogError,
                               "MG_Japan2: 'tk' and 'block' leave no room for cells; clicks are ignored");
    }
    for (auto& row : m_Cells)
    {
        row.fill(0);
    }
    m_State = State::kPlaying;
    // Gives the marks their state for the empty board; a line with no '#' in the solution would be
    // lit at once.
    UpdateMarks();
}

void CMG_Japan2::Activate(qe::CSceneView*)
{
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId, true);
}

bool CMG_Japan2::IsFilled(std::int32_t column, std::int32_t row) const
{
    return column >= 0 && column < kSize && row >= 0 && row < kSize &&
           m_Cells[std::size_t(row)][std::size_t(column)] != 0;
}

bool CMG_Japan2::IsMarkLit(std::int32_t mark) const
{
    return mark >= 0 && mark < kMarkCount && m_Marks[std::size_t(mark)];
}

// Steps by the cell size but keeps the first cell's width and height, so the drawn image may be
// smaller or larger than the step.
FloatRect CMG_Japan2::GetCellRect(std::int32_t column, std::int32_t row) const
{
    return {m_CellRect.x + float(column) * m_CellWidth, m_CellRect.y + float(row) * m_CellHeight,
            m_CellRect.width, m_CellRect.height};
}

bool CMG_Japan2::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State != State::kPlaying)
    {
        return false;
    }
    // The origin and cell size are cut to whole pixels before dividing, so a width of 80.6 counts
    // as 80 and dx = 165 gives column 2. Drawing keeps the fractions.
    const std::int64_t dx = std::int64_t(x) - std::int64_t(m_OriginX);
    const std::int64_t dy = std::int64_t(y) - std::int64_t(m_OriginY) + std::int64_t(kLift);
    const std::int64_t width = std::int64_t(m_CellWidth);
    const std::int64_t height = std::int64_t(m_CellHeight);
    // Cells narrower than a pixel come only from broken content; they must not divide by zero.
    if (dx <= 0 || dy <= 0 || width <= 0 || height <= 0)
    {
        // Negative distances have to be refused before the division, which rounds toward zero: -5
        // / 80 is 0 and would flip a cell in the first column. The line at distance 0 is refused
        // as well.
        return false;
    }
    const std::int64_t column = dx / width;
    const std::int64_t row = dy / height;
    if (column >= kSize || row >= kSize)
    {
        return false;
    }
    m_Cells[std::size_t(row)][std::size_t(column)] ^= 1;
    if (MatchesSolution())
    {
        // Set before Finish, so the board already refuses clicks and draws nothing while the
        // ending runs.
        m_State = State::kFinished;
        Finish();
    }
    UpdateMarks();
    return true;
}

// Compares in both directions: an empty cell where the picture has '#' fails the board, and so
// does a filled one where it has none.
bool CMG_Japan2::MatchesSolution() const
{
    for (std::int32_t row = 0; row < kSize; ++row)
    {
        for (std::int32_t column = 0; column < kSize; ++column)
        {
            const bool wanted = kSolution[std::size_t(row)][column] == '#';
            if (IsFilled(column, row) != wanted)
            {
                return false;
            }
        }
    }
    return true;
}

void CMG_Japan2::UpdateMarks()
{
    for (std::size_t i = 0; i < kMarks.size(); ++i)
    {
        const Mark& mark = kMarks[i];
        bool lit = true;
        // Stops at the first cell that differs. A mark thus stands for a whole line equal to the
        // solution, not for a single run.
        for (std::int32_t k = 0; k < kSize && lit; ++k)
        {
            const std::int32_t column = mark.isColumn ? mark.line : k;
            const std::int32_t row = mark.isColumn ? k : mark.line;
            lit = IsFilled(column, row) == (kSolution[std::size_t(row)][column] == '#');
        }
        m_Marks[i] = lit;
    }
}

void CMG_Japan2::Render(CRenderer& renderer)
{
    // Cells and marks have fixed screen places, so nothing is drawn until the zoom has settled.
    if (m_State != State::kPlaying || !CMinigameHud::Get().IsZoomSettled())
    {
        return;
    }
    const Color16 white{255, 255, 255, 255};
    for (std::int32_t row = 0; row < kSize; ++row)
    {
        for (std::int32_t column = 0; column < kSize; ++column)
        {
            if (IsFilled(column, row))
            {
                // Draws through the handle taken in Init, stretched to the cell's rectangle, so
                // the scene's "block" object is not moved.
                renderer.DrawImageFrame(m_Block, GetCellRect(column, row), unsigned(-1), &white);
            }
        }
    }
    for (std::size_t i = 0; i < kMarks.size(); ++i)
    {
        if (m_Marks[i])
        {
            renderer.DrawImageFrame(m_Tok, kMarks[i].rect, unsigned(-1), &white);
        }
    }
}
} // namespace hx::game
