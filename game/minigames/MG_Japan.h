#pragma once

#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// A 10 x 10 nonogram: a click toggles a cell, and after each the filled runs of every row and
// column are checked against the fixed clues. A clue whose run stands where the solution has it
// is marked; every line holding the right number of runs of the right lengths solves the puzzle.
// It stamps the scene's "tk" image on filled cells and "tok" on marked clues. No saved state.
// Main thread only.
class CMG_Japan : public CPuzzleMinigame
{
public:
    // Its own title, so that the bar says this puzzle's rules.
    static constexpr std::int32_t kTitleId = 5102;
    static constexpr std::int32_t kSize = 10;
    static constexpr std::int32_t kMaxClues = 6;
    static constexpr float kGridX = 507.0f;
    static constexpr float kGridY = 195.0f;
    static constexpr float kCell = 40.0f;

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudMode(); }
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;

    bool IsFilled(std::int32_t column, std::int32_t row) const { return m_Cells[Index(column, row)] != 0; }
    // Whether clue k of the row (or column) carries its mark.
    bool IsRowClueMarked(std::int32_t row, std::int32_t k) const;
    bool IsColumnClueMarked(std::int32_t column, std::int32_t k) const;

private:
    static std::size_t Index(std::int32_t column, std::int32_t row) { return std::size_t(10 * column + row); }
    // Checks one line; false when its runs do not match the clues' count and lengths.
    bool CheckLine(bool isRow, std::int32_t line);
    void Check();

    qe::CImageObject* m_CellMark = nullptr; // the scene's "tk"
    qe::CImageObject* m_ClueMark = nullptr; // the scene's "tok"
    std::array<std::uint8_t, 100> m_Cells = {};
    std::array<std::uint8_t, 100> m_RowClues = {};
    std::array<std::uint8_t, 100> m_ColumnClues = {};
    std::array<std::int32_t, 10> m_RowRuns = {};
    std::array<std::int32_t, 10> m_ColumnRuns = {};
};
} // namespace hx::game
