#pragma once

#include "engine/misc/CodeName.h"
#include "engine/misc/FixedString.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

// A 5 x 5 board on which a rocket flies. A click on a free cell in the rocket's row or column,
// with nothing painted between, sends it that way; it flies cell by cell, 4 px a frame, painting
// what it passes, and stops before the edge or a painted cell. Every cell painted solves it. The
// planets (painted from the start) come from the block's arguments "i11", "i12", "i35", "i43",
// "i23" and "i54"; the rocket starts on the middle of the top row, and "Reset" lays the board out
// again. Movement counts frames. The scene draws every object; the class only sets their colours
// and states. Presses are never taken (it plays "click" itself). No saved state. Main thread only.
class CPlanetMiniGame : public hx::game::CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 301;
    static constexpr std::int32_t kSize = 5;
    static constexpr std::int32_t kCellCount = kSize * kSize;
    static constexpr std::int32_t kResetCursor = 101;
    static constexpr std::int32_t kOpaque = 255;

    enum class State : std::int32_t
    {
        kChoosingStart = 0,
        kFadingIn = 2,
        kMoveChosen = 3,
        kWaiting = 5,
        kFlying = 6,
        kSolvedState = 8,
    };
    State GetState() const { return m_State; }
    enum Direction : std::int32_t
    {
        kUp = 0,
        kDown = 1,
        kLeft = 2,
        kRight = 3,
    };

    // Centre of cell (row, column), both 1-based.
    static float CellX(std::int32_t column) { return 366.0f + 133.0f * float(column - 1); }
    static float CellY(std::int32_t row) { return 75.0f + 133.0f * float(row - 1); }

    void Init() override;
    qe::CSceneObject* GetHintObject(const char*) override;
    qe::CSceneObject* GetAnchorObject() override { return GetHintObject(""); }
    void Skip() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override;
    void Update() override;
    void Render(hx::CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    // Cells by row and column, 1-based; outside the board false.
    bool IsPainted(std::int32_t row, std::int32_t column) const;
    bool IsLit(std::int32_t row, std::int32_t column) const;
    bool IsPlanet(std::int32_t row, std::int32_t column) const;
    bool IsConnectorLit(bool horizontal, std::int32_t index) const;
    // Where the rocket stands (1-based row and column).
    std::int32_t GetCurrentRow() const { return m_Current / kSize + 1; }
    std::int32_t GetCurrentColumn() const { return m_Current % kSize + 1; }
    std::int32_t GetDirection() const { return m_Direction; }
    bool IsFinished() const { return m_Finished; }

protected:
    struct Cell
    {
        std::int32_t alpha = 0;
        bool painted = false;
        bool lit = false;
        qe::CAreaObject* area = nullptr; // the scene's, as is the image
        std::int32_t x = 0;
        std::int32_t y = 0;
        qe::CImageObject* image = nullptr;
        std::int32_t row = 0; // 0-based
        std::int32_t column = 0;
    };
    struct Connector
    {
        bool lit = false;
        qe::CImageObject* image = nullptr; // the scene's
    };
    using Layout = std::array<std::int32_t, kCellCount>;

    static std::int32_t CellIndex(std::int32_t row, std::int32_t column) { return row * kSize + column; }

    // Binds every object of the board.
    void BindBoard();
    // Flags, alpha and centre of every cell from the layout; with showImages the images are
    // shown (planets) or hidden as well.
    void LayOutCells(bool showImages);
    void ClearConnectors();
    void PlaceRocket(std::int32_t cell, float alpha);
    // The panel hidden at every difficulty; at difficulty 0 the skip is still armed and shown.
    void ActivateHiddenPanel(std::int32_t mode);
    bool ResetHit(std::int32_t x, std::int32_t y) const;
    // State 5: a free cell in the rocket's line with nothing painted between starts a move.
    bool TryChooseMove(const Cell& cell);
    // The board is full: solved, once.
    void Solve();
    void EnterWaiting();
    // What the variant does each frame while waiting; the plain board tests for the win.
    virtual void UpdateWaiting();
    virtual void OnSkip() {}
    static void PlaySound(hx::names::Sound name);

    Layout m_Layout = {};
    std::array<Cell, kCellCount> m_Cells;
    std::array<Connector, kSize*(kSize - 1)> m_Horizontal; // row by row, four per row
    std::array<Connector, (kSize - 1) * kSize> m_Vertical; // gap by gap, five per gap
    qe::CImageObject* m_Rocket = nullptr;                  // the scene's, as are all below
    qe::CAreaObject* m_Reset = nullptr;
    qe::CImageObject* m_Mask = nullptr;
    qe::CSceneObject* m_HintObject = nullptr;
    std::int32_t m_Direction = kUp;
    std::int32_t m_Current = 0;
    std::int32_t m_Target = 0;
    bool m_Finished = false;
    bool m_Waited = false;
    State m_State = State::kChoosingStart;

private:
    void ReadArguments();
    void Reset();
    void FadeIn();
    void ChooseDirection();
    void FlyStep();
    Connector* ConnectorBetween(std::int32_t from, std::int32_t to);
    bool PaintedBetween(std::int32_t from, std::int32_t to) const;
};
