#pragma once

#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// A 3 x 3 picture of 210 px tiles, restored by mirroring rectangles of them: a drag over the
// tiles selects the rectangle, an arrow button mirrors it top to bottom (up, down) or left to
// right (right, left) in a 500 ms fold, moving the tiles and flipping each one's image by a
// negative size. Lines mark every seam whose tiles do not fit; none left and no tile flipped
// solves it. "AreaReset" rebuilds the start layout. The tiles are the scene's images, drawn by the
// scene; the class draws the selection marks and the seam lines. Whether every seam fits is
// found while drawing, and the next frame's update acts on it. No saved state. Main thread only.
class CMG_SnowPazl : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 1579;
    static constexpr std::int32_t kSize = 3;
    static constexpr float kCell = 210.0f;
    static constexpr float kBoardLeft = 326.0f;
    static constexpr float kBoardTop = 140.0f;
    static constexpr std::int32_t kTimerEnd = 1000;

    enum class State : std::int32_t
    {
        kIdle = 0,
        kSelecting = 1,
        kMirroring = 2,
        kResetting = 3,
        kSolvedState = 4,
    };
    State GetState() const { return m_State; }
    enum Button : std::int32_t
    {
        kUp = 0,
        kDown = 1,
        kRight = 2,
        kLeft = 3,
    };

    // The point of a cell, where its tile is centred.
    static float CellX(std::int32_t column) { return kBoardLeft + kCell * float(column); }
    static float CellY(std::int32_t row) { return kBoardTop + kCell * float(row); }

    void Init() override;
    qe::CSceneObject* GetHintObject(const char*) override { return GetHintObjectDefault(); }
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnLButtonUp(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    // The tile in a cell as its home row and column ("12" is home row 1, column 2); -1 none.
    std::int32_t GetHomeRow(std::int32_t column, std::int32_t row) const;
    std::int32_t GetHomeColumn(std::int32_t column, std::int32_t row) const;
    bool IsMirroredTopBottom(std::int32_t column, std::int32_t row) const;
    bool IsMirroredLeftRight(std::int32_t column, std::int32_t row) const;
    bool IsSelectionDone() const { return m_SelectionDone; }
    bool AllMatched() const { return m_AllMatched; }
    std::int32_t GetSelectionEndColumn() const { return m_EndColumn; }
    std::int32_t GetSelectionEndRow() const { return m_EndRow; }

private:
    struct Tile
    {
        qe::CImageObject* image = nullptr; // the scene's
        std::int32_t homeColumn = 0;
        std::int32_t homeRow = 0;
        bool mirroredTopBottom = false;
        bool mirroredLeftRight = false;
    };
    struct Cell
    {
        std::int32_t column = 0;
        std::int32_t row = 0;
        Tile* tile = nullptr; // into m_Tiles
        float width = 0.0f;
        float height = 0.0f;
    };
    // A rectangle of cells, low <= high in both axes.
    struct Span
    {
        std::int32_t column0, column1, row0, row1;
    };

    static std::size_t CellIndex(std::int32_t column, std::int32_t row)
    {
        return std::size_t(row + 3 * column);
    }
    const Cell* CellAt(std::int32_t column, std::int32_t row) const;
    Cell& CellRef(std::int32_t column, std::int32_t row) { return m_Cells[CellIndex(column, row)]; }
    void PlaceTile(Cell& cell, Tile* tile);
    void BuildStartLayout();
    // Moves and flags the tiles; with negate the flipped sizes are set at once (no animation).
    void Mirror(const Span& span, bool topBottom, bool negate);
    void Flip(Tile& tile, bool topBottom, bool negate);
    void Animate();
    Span Selection() const;
    bool StartMirroring(std::int32_t x, std::int32_t y);
    bool SeamsFit(bool vertical, std::int32_t column, std::int32_t row) const;

    qe::CImageObject* m_Frame = nullptr; // the scene's, as are all the images and the area
    qe::CImageObject* m_Select = nullptr;
    qe::CImageObject* m_SeamHorizontal = nullptr;
    qe::CImageObject* m_SeamVertical = nullptr;
    qe::CImageObject* m_ResetMark = nullptr;
    qe::CAreaObject* m_Reset = nullptr;
    std::array<qe::CImageObject*, 4> m_Buttons = {};
    std::int32_t m_Pressed = 0;
    std::array<Cell, kSize * kSize> m_Cells;
    std::array<Tile, kSize * kSize> m_Tiles;
    std::int32_t m_StartColumn = 0;
    std::int32_t m_StartRow = 0;
    std::int32_t m_EndColumn = 0;
    std::int32_t m_EndRow = 0;
    bool m_SelectionDone = false;
    std::int32_t m_Timer = 0;
    bool m_TopBottom = false;
    std::int32_t m_MiddleLine = -1;
    float m_Scale = 0.0f;
    Span m_Span = {0, 0, 0, 0};
    bool m_AllMatched = false;
    State m_State = State::kIdle;
};
} // namespace hx::game
