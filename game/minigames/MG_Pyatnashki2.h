#pragma once

#include "game/minigames/kit/DragTracker.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// A 3 x 3 board of picture tiles whose rows and columns turn round: press a tile and drag past
// 5 units, and its row (a mostly horizontal drag) or column (otherwise) moves one cell that way in
// 400 ms, the tile pushed off coming back at the other end. A tile's name gives the cell it starts
// on; where the scene places it gives the cell it belongs on. When those places name every cell
// once and differ from the start, the board is solved once every tile stands on its own cell;
// otherwise nothing counts as solved. Either way the panel's skip is offered at every difficulty
// (elsewhere only at difficulty 0), and the quest may complete the block. No saved state.
// Main thread only.
class CMG_Pyatnashki2 : public CPuzzleMinigame
{
public:
    // Its own title, so that the bar says this puzzle's rules.
    static constexpr std::int32_t kTitleId = 5105;
    static constexpr std::int32_t kSlideMs = 400;
    static constexpr std::int32_t kDragThreshold = 5;
    static constexpr float kUnitsPerMs = 0.4f;

    static float CellX(std::int32_t column) { return 489.0f + 160.0f * float(column); }
    static float CellY(std::int32_t row) { return 177.0f + 160.0f * float(row); }

    CMG_Pyatnashki2() : m_Drag(kDragThreshold) {}

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    qe::CSceneObject* GetTile(std::int32_t column, std::int32_t row) const;
    bool IsSliding() const { return m_MoveTime >= 0; }
    // False when the scene's places give the board no solved arrangement.
    bool HasGoal() const { return m_HasGoal; }
    // The tile that belongs on the cell, null without a solved arrangement or off the board.
    qe::CSceneObject* GetGoalTile(std::int32_t column, std::int32_t row) const;

private:
    // The cell k steps from the pressed one along the move, wrapping round the board.
    std::size_t LineCell(std::int32_t k) const;
    void EndMove();

    kit::CDragTracker m_Drag;
    kit::CDragTracker::Direction m_Direction;
    std::int32_t m_PressedColumn = 0;
    std::int32_t m_PressedRow = 0;
    std::int32_t m_MoveTime = -1;
    // By cell index 3 * column + row: the tile standing there.
    std::array<qe::CSceneObject*, 9> m_Cells = {};
    // By cell index: the tile that belongs there.
    std::array<qe::CSceneObject*, 9> m_Goal = {};
    bool m_HasGoal = false;
};
} // namespace hx::game
