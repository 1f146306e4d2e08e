#pragma once

#include "engine/misc/FloatPoint.h"
#include "engine/misc/FloatRect.h"
#include "game/minigames/kit/PuzzleMinigame.h"

#include <array>
#include <cstdint>
#include <string>

namespace hx::game
{
// The fish sorting board: fifteen fish of three colours and six blocks on a 5 x 5 board; a fish
// moves like a rook over empty cells and glides there at 100 ms a cell. Sorted into the left,
// middle and right columns by colour it is solved. Each press prints the board to the standard
// output as a trace. No saved state. Main thread only.
class CKyhGame : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 310;
    static constexpr std::int32_t kSize = 5;
    static constexpr std::int32_t kPieceCount = 15;
    static constexpr std::int32_t kMaxTargets = 8;
    static constexpr float kCellStep = 46.0f;
    static constexpr float kOriginX = 116.0f;
    static constexpr float kOriginY = 274.0f;
    static constexpr float kTargetSize = 53.0f;
    static constexpr float kMsPerCell = 100.0f;

    enum class State : std::int32_t
    {
        kIdle = 0,
        kSelected = 1,
        kGliding = 2,
    };
    State GetState() const { return m_State; }

    void Init() override;
    qe::CSceneObject* GetHintObject(const char*) override { return m_Finished ? nullptr : m_MainObject; }
    qe::CSceneObject* GetAnchorObject() override { return m_Finished ? nullptr : m_MainObject; }
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudMode(); }
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;

    static FloatPoint CellCentre(std::int32_t column, std::int32_t row);
    // The colour (0..2) of the fish on the cell; -1 for an empty cell, -2 for a block.
    std::int32_t GetCell(std::int32_t column, std::int32_t row) const;
    std::int32_t GetTargetCount() const { return m_TargetCount; }
    std::int32_t GetSelected() const { return m_Selected; }
    // The trace line of the board, as printed on each press.
    std::string FormatBoard() const;

private:
    static constexpr std::int8_t kEmpty = -1;
    static constexpr std::int8_t kBlock = -2;

    struct Piece
    {
        qe::CSceneObject* object = nullptr; // the scene's
        FloatRect rect;
        std::int32_t column = 0;
        std::int32_t row = 0;
        std::int32_t colour = 0;
    };
    struct Target
    {
        FloatPoint centre;
        std::int32_t column = 0;
        std::int32_t row = 0;
        FloatRect rect;
    };

    static std::size_t CellIndex(std::int32_t column, std::int32_t row)
    {
        return std::size_t(kSize * column + row);
    }
    void RefreshRect(Piece& piece);
    void FindTargets(const Piece& piece);
    bool IsSorted() const;

    std::array<Piece, kPieceCount> m_Pieces = {};
    std::array<std::int8_t, kSize* kSize> m_Board = {}; // a piece index, kEmpty or kBlock
    std::array<Target, kMaxTargets> m_Targets = {};
    std::int32_t m_TargetCount = 0;
    std::int32_t m_Selected = 0;
    qe::CSceneObject* m_Highlight = nullptr;     // the scene's; drawn at each target
    qe::CSceneObject* m_SelectionMark = nullptr; // the scene's
    std::int32_t m_GlideTime = 0;
    float m_GlideDuration = 0.0f;
    FloatPoint m_GlideStart;
    FloatPoint m_GlideEnd;
    bool m_Finished = false;
    State m_State = State::kIdle;
};
} // namespace hx::game
