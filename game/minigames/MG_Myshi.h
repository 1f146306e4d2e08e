#pragma once

#include "engine/misc/FloatPoint.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Eleven cells in a row: five mice of one kind on the left walking right, five of the other on
// the right walking left, the middle cell empty. A clicked mouse steps into the empty cell ahead
// or jumps one mouse of the other kind into the empty cell behind it; the two bands changing
// sides finishes the puzzle. "Area_Reset" puts every mouse back and flashes its picture for a
// little over 300 ms, in which clicks are refused. Points are converted into the scene with the
// kept view. No saved state. Main thread only; every object is the scene's.
class CMG_Myshi : public CPuzzleMinigame
{
public:
    // Its own title, so that the bar says this puzzle's rules.
    static constexpr std::int32_t kTitleId = 5109;
    static constexpr std::int32_t kCells = 11;
    static constexpr std::int32_t kFlashMs = 300;
    static constexpr const char* kMoveSound = "minigame_parcel_select";

    enum Content : std::int32_t
    {
        kEmpty = 0,
        kRightward = 1, // starts in cells 0..4
        kLeftward = 2,  // starts in cells 6..10
    };

    struct Cell
    {
        qe::CImageObject* rightward = nullptr; // "tml" + i
        qe::CImageObject* leftward = nullptr;  // "tmr" + i
        std::int32_t content = kEmpty;
    };

    void Init() override;
    void Skip() override { SkipByCompletion(); }
    void Activate(qe::CSceneView* view) override;
    // Solved, the mode was given back by the last move already.
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    std::int32_t GetContent(std::int32_t cell) const { return m_Cells[std::size_t(cell)].content; }
    const Cell& GetCell(std::int32_t cell) const { return m_Cells[std::size_t(cell)]; }
    bool IsFlashing() const { return m_FlashMs != -1; }

private:
    FloatPoint ToScene(std::int32_t x, std::int32_t y) const;
    void SetCell(std::int32_t cell, std::int32_t content);
    void ResetMice();
    // The cell the mouse in cell goes to, or -1 when it cannot move.
    std::int32_t TargetOf(std::int32_t cell) const;
    void MoveMouse(std::int32_t from, std::int32_t to);
    bool HaveChangedSides() const;

    qe::CAreaObject* m_Reset = nullptr;
    qe::CImageObject* m_PressReset = nullptr;
    std::int32_t m_FlashMs = -1;
    std::array<Cell, kCells> m_Cells = {};
};
} // namespace hx::game
