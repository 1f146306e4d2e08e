#pragma once

#include "engine/misc/FloatPoint.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Five picture strips of four positions each: a click scrolls a strip up one position (a quarter
// of its height) over one second, from the fourth back to the first. Every strip at its third
// position solves it. No saved state. Main thread only.
class CMG_Mashinka : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 1564;
    static constexpr std::int32_t kStripCount = 5;
    static constexpr std::int32_t kScrollMs = 1000;
    static constexpr std::int32_t kGoal = 2;

    enum class State : std::int32_t
    {
        kIdle = 0,
        kScrolling = 1,
        kSolvedState = 2,
    };
    State GetState() const { return m_State; }

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudMode(); }
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;

    std::int32_t GetCounter(std::int32_t strip) const;

private:
    struct Strip
    {
        qe::CImageObject* image = nullptr; // the scene's
        FloatPoint start;
        std::int32_t counter = 0;
        float step = 0.0f;
        float direction = 1.0f;
    };

    std::array<Strip, kStripCount> m_Strips = {};
    qe::CAreaObject* m_ClickArea = nullptr; // the scene's
    std::int32_t m_Elapsed = 0;
    std::int32_t m_Scrolling = 0;
    State m_State = State::kIdle;
};
} // namespace hx::game
