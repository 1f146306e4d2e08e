/*
 * Counts quick successive misses and, at the fifth, runs a timed spell with the cursor hidden and
 * HUD input blocked, which Update ends by calling End.
 */
#include "game/hog/HogMissPenalty.h"

#include "engine/core/CursorManager.h"
#include "engine/core/TimeSystem.h"
#include "game/minigames/kit/MinigameHud.h"

namespace hx::game
{
namespace
{
std::int32_t Now()
{
    return CTimeSystem::Instance().GetCurrentTime();
}
} // namespace

HogMissPenalty::HogMissPenalty()
{
    m_Emitter.Load("hog_punishment");
}

void HogMissPenalty::RegisterMiss(std::int32_t x, std::int32_t y)
{
    if (m_Running)
        return;
    const std::int32_t now = Now();
    // The gap runs from the previous miss, not the first: misses at 0, 400, 800, 1200 and 1600 ms
    // trigger at the fifth, while one 501 ms after the last starts again at 1.
    if (m_MissCount > 0 && now - m_LastMissTime <= kMissGapMs)
    {
        ++m_MissCount;
        m_LastMissTime = now;
        if (m_MissCount < kMisses)
            return;
        CCursorManager::Instance().SetCursorHidden(true);
        m_Running = true;
        m_StartTime = now;
        CMinigameHud::Get().SetInputBlocked(true);
        m_Emitter.Start(float(x), float(y));
        m_Emitter.SetDrawn(true);
        return;
    }
    m_MissCount = 1;
    m_LastMissTime = now;
}

void HogMissPenalty::End()
{
    CCursorManager::Instance().SetCursorHidden(false);
    m_Emitter.Stop();
    m_MissCount = 0;
    m_Running = false;
    CMinigameHud::Get().SetInputBlocked(false);
}

void HogMissPenalty::Update()
{
    if (m_Running && Now() - m_StartTime > kDurationMs)
        End();
    // Runs outside the penalty too, so the emitter keeps being stepped after End has stopped it.
    m_Emitter.Update();
}

void HogMissPenalty::Render(CRenderer& renderer)
{
    m_Emitter.Render(renderer);
}

void HogMissPenalty::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (!m_Emitter.IsFinished())
        m_Emitter.MoveTo(float(x), float(y));
}
} // namespace hx::game
