#pragma once

#include "engine/misc/FloatPoint.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Five yarn balls "klub0".."klub4" joined in a ring by the line images "line0".."line4", which
// the class stretches between them every frame. A click on the middle half of a ball picks it
// up, it follows the pointer inside the board, the next click puts it down. A mark "img0".."img7"
// shows while a line passes within 30 px of it; all eight shown with no ball held finish the
// puzzle. Points are converted into the scene through the kept view. No saved state. Main thread
// only.
class CMG_klubki2 : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 1575;
    static constexpr std::int32_t kBallCount = 5;
    static constexpr std::int32_t kMarkCount = 8;
    static constexpr float kReach = 30.0f;
    static constexpr float kLineHeight = 32.0f;
    // Where the pointer, and so a held ball, may go.
    static constexpr float kMinX = 20.0f;
    static constexpr float kMaxX = 572.0f;
    static constexpr float kMinY = 28.0f;
    static constexpr float kMaxY = 565.0f;

    enum class State : std::int32_t
    {
        kNotStarted = 0, // before Init
        kIdle = 1,
        kHolding = 2,
        kFinished = 5, // the end has run
    };
    State GetState() const { return m_State; }

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    FloatPoint GetBall(std::int32_t ball) const;
    bool IsMarkShown(std::int32_t mark) const;
    // -1 when no ball is held.
    std::int32_t GetHeldBall() const { return m_Held; }

    // Whether the segment from s to e passes strictly within 30 px of t.
    static bool IsWithinReach(FloatPoint s, FloatPoint e, FloatPoint t);

private:
    void LayOutLines();
    void UpdateMarks();

    std::array<FloatPoint, kBallCount> m_Balls = {};
    std::array<qe::CImageObject*, kBallCount> m_Lines = {};
    std::array<qe::CImageObject*, kBallCount> m_BallImages = {};
    std::array<qe::CImageObject*, kMarkCount> m_Marks = {};
    std::array<FloatPoint, kMarkCount> m_MarkPositions = {};
    std::array<bool, kMarkCount> m_Shown = {};
    std::int32_t m_Held = -1;
    State m_State = State::kNotStarted;
};
} // namespace hx::game
