#pragma once

#include "engine/misc/FloatPoint.h"
#include "engine/misc/FloatRect.h"
#include "game/minigames/kit/PuzzleMinigame.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// The knight swap on a 3 x 3 board: the two top knights and the two bottom ones change places by
// knight moves. A click on a knight lights its cell and its free jumps; a click on a lit cell
// sends it there at 13 px a frame; the reset button puts the knights back. Clicks are never taken
// (the pointer of the last move is used). Two backgrounds flicker with a fade shared by every
// instance. No saved state. Main thread only.
class CMGChessHorse : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 1051;
    static constexpr std::int32_t kCellCount = 9;
    static constexpr std::int32_t kKnightCount = 4;
    static constexpr float kSpeed = 13.0f;
    static constexpr float kFadeStep = 0.08f;

    enum class State : std::int32_t
    {
        kIdle = 0,
        kSelected = 1,
        kGliding = 2,
        kWon = 5,
        kCompleting = 6,
        kDone = 7,
    };
    State GetState() const { return m_State; }

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override;
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    // The cell the knight stands on, and the knight on a cell (-1 free).
    std::int32_t GetKnightCell(std::int32_t knight) const;
    std::int32_t GetCellKnight(std::int32_t cell) const;
    bool IsCellLit(std::int32_t cell) const;
    static float GetSharedFade() { return s_Fade; }

private:
    struct Piece
    {
        qe::CSceneObject* object = nullptr; // the scene's
        FloatPoint position;
        FloatPoint target;
        FloatRect rect;
        bool visible = true;
        float alpha = 1.0f;
        std::int32_t link = -1; // a cell's knight, a knight's cell
        std::array<std::int32_t, 2> jumps = {-1, -1};
        float speed = kSpeed;
        bool moving = false;
    };

    void StartLayout();
    void Light(std::int32_t cell, bool lit);
    void LightsOut();
    void MoveAndPlace(Piece& piece);
    bool HandleClick();
    bool IsWon() const;

    // Shared by every instance, for the life of the program.
    static inline float s_Fade = 0.0f;
    static inline float s_FadeTarget = 0.0f;

    std::int32_t m_SelectedCell = -1;
    std::int32_t m_SelectedKnight = -1;
    std::array<Piece, kCellCount> m_Cells = {};
    std::array<Piece, kKnightCount> m_Knights = {};
    std::array<Piece, 2> m_Backgrounds = {};
    Piece m_Reset;
    State m_State = State::kIdle;
};
} // namespace hx::game
