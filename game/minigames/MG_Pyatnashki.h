#pragma once

#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Eight picture tiles on a 3 x 3 board with one hole, from a fixed start layout: a click on a tile
// beside the hole slides it there in 500 ms, and the puzzle is solved when every tile stands in
// its home cell. It drives the scene's tile images and keeps no saved state: a loaded game starts
// the board again. Main thread only.
class CMG_Pyatnashki : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 1580;
    static constexpr std::int32_t kSlideMs = 500;
    static constexpr float kBoardLeft = 408.0f;
    static constexpr float kBoardTop = 95.5f;
    static constexpr float kCellSize = 159.5f;

    // The centre of cell (column, row) in design space.
    static float CellX(std::int32_t column)
    {
        return kBoardLeft + kCellSize / 2.0f + float(column) * kCellSize;
    }
    static float CellY(std::int32_t row) { return kBoardTop + kCellSize / 2.0f + float(row) * kCellSize; }

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudMode(); }
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;

    // The tile in cell (column, row); null for the hole.
    qe::CSceneObject* GetTile(std::int32_t column, std::int32_t row) const;
    bool IsSliding() const { return m_Selected != nullptr; }

private:
    struct Cell
    {
        qe::CSceneObject* tile = nullptr; // the scene's; null = the hole
        std::int32_t homeColumn = -1;
        std::int32_t homeRow = -1;
        std::int32_t column = 0;
        std::int32_t row = 0;
    };

    Cell* CellAt(std::int32_t column, std::int32_t row);
    Cell* FindHoleBeside(const Cell& cell);
    void EndSlide();
    void TestWin();

    std::array<Cell, 9> m_Cells;
    Cell* m_Selected = nullptr;
    Cell* m_Target = nullptr;
    std::int32_t m_SlideTime = 0;
};
} // namespace hx::game
