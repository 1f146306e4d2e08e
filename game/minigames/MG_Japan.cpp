/*
 * Runs a nonogram whose clues are fixed tables giving the length and start of each run. A click
 * flips one cell, then Check clears the clue marks and rescans all rows and columns, so marks and
 * run counts are rebuilt from the cells each time. CheckLine judges a line by the number and
 * lengths of its runs, while a clue's mark also needs the run to start in the right place. Render
 * stamps two scene images from this state and changes none of the puzzle's data.
 */
#include "game/minigames/MG_Japan.h"

#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/ImageObject.h"

namespace hx::game
{
namespace
{
// The start is a cell index along the line, counted from 0. It decides whether a clue is marked,
// not whether the line passes.
struct Clue
{
    std::int32_t length;
    std::int32_t start;
};

struct LineClues
{
    std::int32_t count;
    std::array<Clue, CMG_Japan::kMaxClues> clues;
};

// From the top row down. {4, 3} in row 0 is a run of four over columns 3 to 6. This table and
// kColumnClues describe one picture, so a change to either needs the matching change in the other.
constexpr std::array<LineClues, 10> kRowClues = {{
    {1, {{{4, 3}}}},
    {2, {{{1, 2}, {1, 7}}}},
    {2, {{{1, 2}, {1, 7}}}},
    {2, {{{1, 2}, {1, 7}}}},
    {2, {{{1, 2}, {1, 7}}}},
    {1, {{{8, 1}}}},
    {1, {{{10, 0}}}},
    {1, {{{8, 1}}}},
    {1, {{{8, 1}}}},
    {1, {{{6, 2}}}},
}};

constexpr std::array<LineClues, 10> kColumnClues = {{
    {1, {{{1, 6}}}},
    {1, {{{4, 5}}}},
    {1, {{{9, 1}}}},
    {2, {{{1, 0}, {5, 5}}}},
    {2, {{{1, 0}, {5, 5}}}},
    {2, {{{1, 0}, {5, 5}}}},
    {2, {{{1, 0}, {5, 5}}}},
    {1, {{{9, 1}}}},
    {1, {{{4, 5}}}},
    {1, {{{1, 6}}}},
}};
} // namespace

void CMG_Japan::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("Texture_Fon"));
    m_CellMark = kit::RequireImage(scene, NameKey("tk"));
    m_ClueMark = kit::RequireImage(scene, NameKey("tok"));
    m_Cells.fill(0);
    // Fills the marks and run counts for the empty board. It can't end the puzzle here, since each
    // line has at least one clue and no runs yet.
    Check();
}

void CMG_Japan::Activate(qe::CSceneView*)
{
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

bool CMG_Japan::IsRowClueMarked(std::int32_t row, std::int32_t k) const
{
    return row >= 0 && row < kSize && k >= 0 && k < kSize && m_RowClues[std::size_t(10 * row + k)] != 0;
}

bool CMG_Japan::IsColumnClueMarked(std::int32_t column, std::int32_t k) const
{
    return column >= 0 && column < kSize && k >= 0 && k < kSize &&
           m_ColumnClues[std::size_t(10 * column + k)] != 0;
}

// kGridX and kGridY are the centre of the first cell, hence the added half cell. A click at x =
// 560 gives (560 - 507 + 20) / 40 = 1.8, column 1.
bool CMG_Japan::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    // Truncated toward zero: up to a cell left of or above the grid still counts as its first.
    const std::int32_t column = std::int32_t((float(x) - kGridX + kCell / 2.0f) / kCell);
    const std::int32_t row = std::int32_t((float(y) - kGridY + kCell / 2.0f) / kCell);
    if (column < 0 || column >= kSize || row < 0 || row >= kSize)
    {
        return false;
    }
    m_Cells[Index(column, row)] ^= 1;
    Check();
    return true;
}

// Walks the line and pairs the runs with the clues in order. In row 1, with clues at 2 and 7, a
// lone cell at column 7 is the first run and is held against the clue at 2: the length fits but
// the start doesn't, so nothing is marked.
bool CMG_Japan::CheckLine(bool isRow, std::int32_t line)
{
    const LineClues& clues = isRow ? kRowClues[std::size_t(line)] : kColumnClues[std::size_t(line)];
    // Each line owns ten flags. Ten cells hold at most five separate runs, so an index by run
    // stays inside them.
    std::uint8_t* flags = (isRow ? m_RowClues.data() : m_ColumnClues.data()) + 10 * line;
    bool matches = true;
    std::int32_t runs = 0;
    std::int32_t at = 0;
    while (at < kSize)
    {
        const auto filled = [&](std::int32_t i) { return isRow ? IsFilled(i, line) : IsFilled(line, i); };
        if (!filled(at))
        {
            ++at;
            continue;
        }
        const std::int32_t start = at;
        while (at < kSize && filled(at))
        {
            ++at;
        }
        const std::int32_t length = at - start;
        // A run past the clues has no clue to match: it fails the line and marks nothing.
        if (runs >= clues.count)
        {
            matches = false;
        }
        else if (length != clues.clues[std::size_t(runs)].length)
        {
            matches = false;
        }
        else if (start == clues.clues[std::size_t(runs)].start)
        {
            flags[runs] = 1;
        }
        ++runs;
    }
    if (runs > clues.count)
    {
        // Surplus runs also take the mark off the last clue. Row 1 with cells 2, 7 and 9 filled
        // has three runs for two clues: the first mark stays and the second, set a moment ago, is
        // cleared.
        for (std::int32_t k = clues.count - 1; k < runs; ++k)
        {
            flags[k] = 0;
        }
    }
    (isRow ? m_RowRuns : m_ColumnRuns)[std::size_t(line)] = runs;
    return matches && runs == clues.count;
}

void CMG_Japan::Check()
{
    m_RowClues.fill(0);
    m_ColumnClues.fill(0);
    bool solved = true;
    for (std::int32_t line = 0; line < kSize; ++line)
    {
        // CheckLine stands left of && so that it runs even after a line has failed; swapped round,
        // later lines would keep cleared marks and old run counts.
        solved = CheckLine(true, line) && solved;
    }
    for (std::int32_t line = 0; line < kSize; ++line)
    {
        solved = CheckLine(false, line) && solved;
    }
    // m_Solved keeps a later click that again leaves a matching board from ending the puzzle
    // twice.
    if (solved && !m_Solved)
    {
        EndSolved();
    }
}

void CMG_Japan::Render(CRenderer& renderer)
{
    if (m_CellMark == nullptr || m_ClueMark == nullptr)
    {
        return;
    }
    for (std::int32_t column = 0; column < kSize; ++column)
    {
        for (std::int32_t row = 0; row < kSize; ++row)
        {
            if (IsFilled(column, row))
            {
                m_CellMark->SetPosition(kGridX + kCell * float(column), kGridY + kCell * float(row));
                m_CellMark->Render(renderer);
            }
        }
    }
    for (std::int32_t i = 0; i < kSize; ++i)
    {
        const bool singleRow = kRowClues[std::size_t(i)].count == 1;
        for (std::int32_t k = 0; k < m_RowRuns[std::size_t(i)] && k < kSize; ++k)
        {
            if (IsRowClueMarked(i, k))
            {
                // A single clue sits at 447, midway between the places 427 and 467 of a pair. The
                // conditional covers the whole sum, so kCell * k applies to lines with several
                // clues.
                m_ClueMark->SetPosition(singleRow ? 447.0f : 427.0f + kCell * float(k),
                                        kGridY + kCell * float(i));
                m_ClueMark->Render(renderer);
            }
        }
        const bool singleColumn = kColumnClues[std::size_t(i)].count == 1;
        for (std::int32_t k = 0; k < m_ColumnRuns[std::size_t(i)] && k < kSize; ++k)
        {
            if (IsColumnClueMarked(i, k))
            {
                // Column clues stack downwards from 115 in steps of 40; a single one goes to 155,
                // the lower place of a pair.
                m_ClueMark->SetPosition(kGridX + kCell * float(i),
                                        singleColumn ? 155.0f : 115.0f + kCell * float(k));
                m_ClueMark->Render(renderer);
            }
        }
    }
}
} // namespace hx::game
