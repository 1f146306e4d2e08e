#pragma once

#include "game/minigames/kit/PuzzleMinigame.h"
#include "game/minigames/kit/Segment.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Five yarn balls joined in a ring by five threads. A click picks a ball up (it jumps to the
// pointer), moving the pointer drags it and its two threads inside the board, the next click puts
// it down. A target lights while some thread passes within 20 px of it; all eight lit during a move
// finish the puzzle. The balls, threads and lit targets are drawn by the class from the scene's
// hidden images "tv", "tl" and "tk0".."tk7"; presses are taken unconverted. No saved state. Main
// thread only.
class CMG_Klubki : public CPuzzleMinigame
{
public:
    // Its own title, so that the bar says this puzzle's rules.
    static constexpr std::int32_t kTitleId = 5107;
    static constexpr std::int32_t kBallCount = 5;
    static constexpr std::int32_t kTargetCount = 8;
    static constexpr float kReach = 20.0f;
    // Where a held ball may go.
    static constexpr float kMinX = 350.0f;
    static constexpr float kMaxX = 930.0f;
    static constexpr float kMinY = 90.0f;
    static constexpr float kMaxY = 670.0f;
    // The targets stand this far from their scene positions.
    static constexpr float kTargetShiftX = 340.0f;
    static constexpr float kTargetShiftY = 80.0f;

    void Init() override;
    void Skip() override { SkipByCompletion(); }
    void Activate(qe::CSceneView* view) override;
    // A solved ring has given its mode back already.
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    FloatPoint GetBall(std::int32_t ball) const;
    // Thread i runs from ball i to ball i + 1 (ball 4 to ball 0).
    const kit::Segment& GetThread(std::int32_t thread) const;
    bool IsTargetLit(std::int32_t target) const;
    // -1 when no ball is held.
    std::int32_t GetHeldBall() const { return m_Held; }

private:
    struct YarnThread
    {
        kit::Segment line;
        float imageHeight = 0.0f;
    };

    void UpdateThreads();
    void UpdateThread(std::int32_t thread);
    void CheckTargets();
    bool IsNear(const qe::CImageObject* target, const kit::Segment& line) const;

    qe::CImageObject* m_Ball = nullptr;   // "tv", drawn at every ball
    qe::CImageObject* m_Thread = nullptr; // "tl", stretched along every thread
    std::array<FloatPoint, kBallCount> m_Balls = {};
    std::array<YarnThread, kBallCount> m_Threads = {};
    std::array<qe::CImageObject*, kTargetCount> m_Targets = {};
    std::array<bool, kTargetCount> m_Lit = {};
    std::int32_t m_Held = -1;
};
} // namespace hx::game
