#pragma once

#include <cstdint>

namespace hx::game::kit
{
// A press that may become a drag along one axis: it keeps the press point and, once the pointer
// has gone further than a threshold, names the axis and the sign of the motion. A drag exactly as
// far across as down counts as vertical. Main thread only.
class CDragTracker
{
public:
    struct Direction
    {
        std::int32_t dx = 0; // -1, 0 or 1
        std::int32_t dy = 0;
    };

    explicit CDragTracker(std::int32_t threshold) : m_Threshold(threshold) {}

    void Press(std::int32_t x, std::int32_t y);
    void Release() { m_Armed = false; }
    bool IsArmed() const { return m_Armed; }
    // False while the point is within the threshold on both axes (or nothing is pressed); else
    // the direction of the dominant axis.
    bool Classify(std::int32_t x, std::int32_t y, Direction& direction) const;

private:
    std::int32_t m_Threshold;
    std::int32_t m_PressX = 0;
    std::int32_t m_PressY = 0;
    bool m_Armed = false;
};
} // namespace hx::game::kit
