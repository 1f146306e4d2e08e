#pragma once

#include "engine/misc/FloatPoint.h"
#include "engine/misc/FloatRect.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// A 3 x 3 picture whose rows and columns shift cyclically. A press on one of the six handles arms
// a drag, and a drag of more than 10 units shifts the line under the pointer one cell that way in
// 750 ms, the tile pushed off re-entering at the other end; the class draws the moving tiles,
// clipped to the board. Every row in reverse order (the two bottom corners aside) finishes it.
// Points are used as the game window gives them, 30 units lower. No saved state. Main thread
// only; every object is the scene's.
class CMG_Pyatnahi : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 1582;
    enum class State : std::int32_t
    {
        kNotStarted = 0, // before Init
        kPlaying = 1,
        kFinished = 5, // the end has run
    };
    State GetState() const { return m_State; }
    static constexpr std::int32_t kMoveMs = 750;
    static constexpr float kCell = 160.0f;
    static constexpr float kPointDrop = 30.0f;
    static constexpr float kDragThreshold = 10.0f;

    enum Direction : std::int32_t
    {
        kUp = 0,
        kRight = 1,
        kDown = 2,
        kLeft = 3,
    };
    enum Drag : std::int32_t
    {
        kNoDrag = 0,
        kArmed = 1,
        kMoving = 2,
    };

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    // The tile index (3 row + column of its name) standing in cell, -1 none.
    std::int32_t GetTileIn(std::int32_t cell) const;
    std::int32_t GetDrag() const { return m_Drag; }
    std::int32_t GetDirection() const { return m_Direction; }

private:
    qe::CImageObject* TileIn(std::int32_t cell) const;
    bool IsIn(const qe::CImageObject* tile, std::int32_t cell) const;
    std::int32_t HandleAt(float x, float y) const;
    bool PrepareMove(std::int32_t direction, float x, float y);
    void EndMove();
    void TestWin();

    FloatPoint m_Press;
    std::array<qe::CImageObject*, 9> m_Tiles = {};
    std::array<FloatRect, 9> m_Homes = {};
    qe::CImageObject* m_Leading = nullptr;
    qe::CImageObject* m_Middle = nullptr;
    qe::CImageObject* m_Trailing = nullptr;
    qe::CImageObject* m_Entering = nullptr;
    std::array<qe::CImageObject*, 6> m_Handles = {};
    FloatPoint m_LeadingStart;
    FloatPoint m_MiddleStart;
    FloatPoint m_TrailingStart;
    FloatPoint m_Entry;
    FloatPoint m_Exit;
    std::array<FloatRect, 4> m_DrawRects = {};
    std::int32_t m_MoveTime = 0;
    std::int32_t m_MoveDuration = kMoveMs;
    std::int32_t m_Direction = kUp;
    std::int32_t m_Handle = 0;
    std::int32_t m_Drag = kNoDrag;
    State m_State = State::kNotStarted;
};
} // namespace hx::game
