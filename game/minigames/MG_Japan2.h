#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/FloatRect.h"
#include "game/minigames/kit/PuzzleMinigame.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// A 5 x 5 picture: a click toggles a cell; a clue mark lights over every row or column that equals
// the solution, and the whole pattern finishes the puzzle. The grid's place and cell size come
// from the scene images "tk" (top-left cell) and "block" (bottom-right cell); cells are drawn and
// clicked 30 px above them. It draws the filled cells and the marks itself, only while the scene
// views' zoom has settled. No saved state. Main thread only.
class CMG_Japan2 : public CPuzzleMinigame
{
public:
    using State = PlayState;
    State GetState() const { return m_State; }

    static constexpr std::int32_t kTitleId = 1581;
    static constexpr std::int32_t kSize = 5;
    static constexpr std::int32_t kMarkCount = 12;
    static constexpr float kLift = 30.0f;
    // Row by row from the top, '#' filled.
    static constexpr std::array<const char*, 5> kSolution = {".###.", ".#.#.", "#####", "#####", "#####"};

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override { return StoreMousePosition(x, y); }

    bool IsFilled(std::int32_t column, std::int32_t row) const;
    bool IsMarkLit(std::int32_t mark) const;
    FloatRect GetCellRect(std::int32_t column, std::int32_t row) const;

private:
    bool MatchesSolution() const;
    void UpdateMarks();

    const CImage* m_Block = nullptr; // drawn on filled cells
    const CImage* m_Tok = nullptr;   // drawn on lit marks
    FloatRect m_CellRect;
    float m_CellWidth = 0.0f;
    float m_CellHeight = 0.0f;
    float m_OriginX = 0.0f;
    float m_OriginY = 0.0f;
    std::array<std::array<std::uint8_t, kSize>, kSize> m_Cells = {}; // [row][column]
    std::array<bool, kMarkCount> m_Marks = {};
    State m_State = State::kNotStarted;
};
} // namespace hx::game
