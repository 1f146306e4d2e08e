/*
 * Compares a pointer position with the stored press point and reduces the motion to one step along
 * one axis. Classify does not disarm, so it keeps answering until Release.
 */
#include "game/minigames/kit/DragTracker.h"

#include <cstdlib>

namespace hx::game::kit
{
void CDragTracker::Press(std::int32_t x, std::int32_t y)
{
    m_PressX = x;
    m_PressY = y;
    m_Armed = true;
}

bool CDragTracker::Classify(std::int32_t x, std::int32_t y, Direction& direction) const
{
    // 64-bit: pointer coordinates come from the window and may be anything.
    const std::int64_t dx = std::int64_t(x) - m_PressX;
    const std::int64_t dy = std::int64_t(y) - m_PressY;
    const std::int64_t ax = dx < 0 ? -dx : dx;
    const std::int64_t ay = dy < 0 ? -dy : dy;
    // With a threshold of 10, a motion of (-12, 5) gives {-1, 0}, while (10, 10) is no drag and
    // leaves direction untouched.
    if (!m_Armed || (ax <= m_Threshold && ay <= m_Threshold))
    {
        return false;
    }
    if (ax > ay)
    {
        direction = {dx < 0 ? -1 : 1, 0};
    }
    else
    {
        direction = {0, dy < 0 ? -1 : 1};
    }
    return true;
}
} // namespace hx::game::kit
