#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "engine/core/Timer.h"
#include "engine/core/TimerGroup.h"

namespace hx
{
// The engine clock: measures real time through CTimeSource, advances once per frame, pauses as a
// whole (nested) and drives the tree of timer groups and their timers. It owns every group and
// timer. Internally it counts in doubles and 64-bit integers, so frame deltas stay exact to the
// millisecond however long the machine or the game has run. Main thread only.
class CTimeSystem
{
public:
    // Created on first use, never destroyed.
    static CTimeSystem& Instance();

    // A clock of its own on the current CTimeSource (tests); Instance() serves the program.
    CTimeSystem();
    ~CTimeSystem();
    CTimeSystem(const CTimeSystem&) = delete;
    CTimeSystem& operator=(const CTimeSystem&) = delete;

    // Once per frame: advances the current time and the whole tree by the real time since the
    // last update (0 while paused), and publishes the current time.
    void Update();
    // Nested pause of the whole clock. The resume that ends the last pause skips the paused span:
    // the clock goes on from the time it had when it stopped.
    void PauseAll(bool pause);
    bool IsPaused() const { return m_Root->PauseCount() != 0; }

    // Time of the last Update in ms (paused time excluded), 32 bits wrapping.
    std::int32_t GetCurrentTime() const { return std::int32_t(std::uint32_t(m_CurrentTime)); }
    // What the root group advanced in the last Update.
    std::int32_t GetFrameDelta() const { return m_FrameDelta; }
    // The root group's elapsed time: ms since the clock started, paused time excluded.
    std::int32_t GetRootTime() const { return m_Root->Elapsed(); }
    CTimerGroup* GetRootGroup() const { return m_Root; }

    // A new group under parent (the root when null).
    CTimerGroup* CreateGroup(const char* name, CTimerGroup* parent = nullptr);
    // Frees a group of this clock that holds no timers and no groups (a level's, when the level
    // goes): false, and nothing changes, for the root, a group it does not hold or one still in use.
    bool DestroyGroup(CTimerGroup* group);
    bool HoldsGroup(const CTimerGroup* group) const;
    // A new timer (elapsed 0, speed 1, not paused) in group (the root when null).
    CTimer* CreateTimer(CTimerGroup* group = nullptr);
    // Frees a timer of this clock; a pointer it does not hold is ignored.
    void DestroyTimer(CTimer* timer);
    bool HoldsTimer(const CTimer* timer) const;

    // The current time as of the last Update of any clock, as an unsigned value (use stamps).
    static std::uint32_t GetPublishedTime();

private:
    struct ByAddress
    {
        using is_transparent = void;
        template <typename A, typename B> bool operator()(const A& a, const B& b) const
        {
            return Raw(a) < Raw(b);
        }
        template <typename T> static const T* Raw(const std::unique_ptr<T>& p) { return p.get(); }
        template <typename T> static const T* Raw(const T* p) { return p; }
    };

    std::set<std::unique_ptr<CTimer>, ByAddress> m_Timers;
    std::set<std::unique_ptr<CTimerGroup>, ByAddress> m_Groups;
    CTimerGroup* m_Root = nullptr;
    std::int64_t m_CurrentTime = 0;
    double m_PauseOffset = 20.0;
    std::int32_t m_FrameDelta = 0;
};

// CreateTimer on the clock instance (creating the clock first when needed).
CTimer* CreateTimer(CTimerGroup* group = nullptr);
// DestroyTimer on the clock instance.
void DestroyTimer(CTimer* timer);
// Destroys the timer the pointer holds (when not null) and sets the pointer to null.
void ReleaseTimer(CTimer*& timer);
// Real milliseconds since the time source started, unaffected by pauses.
double GetTimeMs();
} // namespace hx
