#pragma once

#include <cstdint>
#include <set>

#include "engine/misc/FixedString.h"

namespace hx
{
class CTimeSystem;
class CTimer;

// A node of the clock's tree: it advances by its parent's delta times its speed unless paused, and
// so do its timers and child groups (a paused group stops its whole subtree; speeds multiply along
// the tree). Created and freed by CTimeSystem. Main thread only.
class CTimerGroup
{
public:
    CTimerGroup(CTimeSystem& system, const char* name, CTimerGroup* parent);
    CTimerGroup(const CTimerGroup&) = delete;
    CTimerGroup& operator=(const CTimerGroup&) = delete;

    // Advances by d ms (times speed) unless paused, then its timers and child groups.
    void Update(std::int32_t d);
    // This group's pause count plus its parent's pause depth.
    int GetPauseDepth() const;
    // +1 for true; -1 for false unless already 0. Returns the new count.
    std::uint8_t Pause(bool pause);

    const GroupNameKey& Name() const { return m_Name; }
    std::int32_t Elapsed() const { return m_Elapsed; }
    std::int32_t Delta() const { return m_Delta; }
    std::uint8_t PauseCount() const { return m_PauseCount; }
    std::uint8_t Speed() const { return m_Speed; }
    void SetSpeed(std::uint8_t speed) { m_Speed = speed; }
    CTimerGroup* Parent() const { return m_Parent; }
    CTimeSystem& System() const { return m_System; }
    const std::set<CTimer*>& Timers() const { return m_Timers; }
    const std::set<CTimerGroup*>& Children() const { return m_Children; }

private:
    friend class CTimeSystem;

    CTimeSystem& m_System;
    GroupNameKey m_Name;
    std::set<CTimerGroup*> m_Children;
    std::set<CTimer*> m_Timers;
    std::int32_t m_Elapsed = 0;
    std::int32_t m_Delta = 0;
    std::uint8_t m_PauseCount = 0;
    std::uint8_t m_Speed = 1;
    CTimerGroup* m_Parent = nullptr;
};
} // namespace hx
