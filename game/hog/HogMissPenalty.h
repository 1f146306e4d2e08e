#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "game/hog/kit/HogEmitter.h"

#include <cstdint>

namespace hx::game
{
// Five misses in a row, each within 500 ms of the one before, hide the cursor and block the HUD's
// hint button for 5000 ms while the particle "hog_punishment" plays at the pointer. Misses while
// the penalty runs neither restart nor extend it. Main thread only.
class HogMissPenalty
{
public:
    static constexpr std::int32_t kMisses = 5;
    static constexpr std::int32_t kMissGapMs = 500;
    static constexpr std::int32_t kDurationMs = 5000;

    HogMissPenalty();

    void RegisterMiss(std::int32_t x, std::int32_t y);
    void End();
    void Update();
    void Render(CRenderer& renderer);
    void OnMouseMove(std::int32_t x, std::int32_t y);

    bool IsRunning() const { return m_Running; }
    std::int32_t GetMissCount() const { return m_MissCount; }

private:
    CHogEmitter m_Emitter;
    std::int32_t m_StartTime = 0;
    std::int32_t m_LastMissTime = 0;
    std::int32_t m_MissCount = 0;
    bool m_Running = false;
};
} // namespace hx::game
