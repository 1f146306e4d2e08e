#pragma once

#include <cstdint>

namespace hx
{
class CTimerGroup;

// One Pause(pause) step of a nested pause count, for timers and timer groups alike. It saturates
// rather than wrapping to 0, which would silently resume.
inline std::uint8_t StepPauseCount(std::uint8_t& count, bool pause)
{
    if (pause && count != 255)
        ++count;
    else if (!pause && count != 0)
        --count;
    return count;
}

// One timer of the engine clock: a plain record that its user reads and writes directly (set
// m_Elapsed to 0 to rewind). Created and freed only by CTimeSystem. Main thread only.
class CTimer
{
public:
    std::int32_t m_Elapsed = 0;    // accumulated ms
    std::int32_t m_Delta = 0;      // advance in the last update, 0 while paused
    std::uint8_t m_PauseCount = 0; // nested pause
    std::uint8_t m_Speed = 1;      // integer time factor
    CTimerGroup* m_Group = nullptr;

    // A new timer in group (this timer's group when null) with this timer's values.
    CTimer* Clone(CTimerGroup* group = nullptr) const;
    // +1 for true; -1 for false unless already 0. Returns the new count.
    std::uint8_t Pause(bool pause);
    bool IsPaused() const { return m_PauseCount != 0; }
};
} // namespace hx
