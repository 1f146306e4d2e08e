/*
 * Advances one group of the clock tree and everything below it in a single recursive pass. Each
 * group scales the step it receives and hands its own result on, so 16 ms through a group at speed
 * 2 reaches a timer at speed 3 as 96.
 */
#include "engine/core/TimerGroup.h"

#include "engine/core/Timer.h"

namespace hx
{
namespace
{
// Elapsed times wrap after 24.8 days of play rather than overflowing.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b)
{
    // Unsigned arithmetic wraps by definition, whereas signed overflow would be undefined.
    return std::int32_t(std::uint32_t(a) + std::uint32_t(b));
}

std::int32_t WrappingMul(std::int32_t a, std::uint8_t b)
{
    return std::int32_t(std::uint32_t(a) * std::uint32_t(b));
}
} // namespace

CTimerGroup::CTimerGroup(CTimeSystem& system, const char* name, CTimerGroup* parent)
    : m_System(system), m_Name(name != nullptr ? name : ""), m_Parent(parent)
{
}

void CTimerGroup::Update(std::int32_t d)
{
    if (m_PauseCount != 0)
    {
        // The walk still goes on below, so this zero step clears old deltas in the whole subtree.
        m_Delta = 0;
    }
    else
    {
        m_Delta = WrappingMul(d, m_Speed);
        m_Elapsed = WrappingAdd(m_Elapsed, m_Delta);
    }
    for (CTimer* timer : m_Timers)
    {
        if (timer->m_PauseCount == 0)
        {
            timer->m_Delta = WrappingMul(m_Delta, timer->m_Speed);
            timer->m_Elapsed = WrappingAdd(timer->m_Elapsed, timer->m_Delta);
        }
        else
        {
            timer->m_Delta = 0;
        }
    }
    for (CTimerGroup* child : m_Children)
    {
        child->Update(m_Delta);
    }
}

int CTimerGroup::GetPauseDepth() const
{
    return m_PauseCount + (m_Parent != nullptr ? m_Parent->GetPauseDepth() : 0);
}

std::uint8_t CTimerGroup::Pause(bool pause)
{
    return StepPauseCount(m_PauseCount, pause);
}
} // namespace hx
