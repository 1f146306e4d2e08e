/*
 * Copies a timer through the clock that owns the target group, so the copy is registered there
 * like any other timer and is freed through that clock.
 */
#include "engine/core/Timer.h"

#include "engine/core/TimeSystem.h"
#include "engine/core/TimerGroup.h"

namespace hx
{
CTimer* CTimer::Clone(CTimerGroup* group) const
{
    CTimerGroup* target = group != nullptr ? group : m_Group;
    CTimer* copy = target->System().CreateTimer(target);
    copy->m_Elapsed = m_Elapsed;
    copy->m_Delta = m_Delta;
    copy->m_PauseCount = m_PauseCount;
    copy->m_Speed = m_Speed;
    return copy;
}

std::uint8_t CTimer::Pause(bool pause)
{
    return StepPauseCount(m_PauseCount, pause);
}
} // namespace hx
