#pragma once

#include "qe/QuestFwd.h"

#include <cstdint>

namespace hx::game
{
// A scene clip run for its own duration against the engine clock, in one of the two ways the
// scenes drive one: its container advanced each frame while the time is below the duration, or
// the clip set to the elapsed time (clamped at the duration) and then advanced. A null clip has a
// duration of 0, so it ends at its first frame. Holds the scene's clip, owns nothing. Main thread
// only.
class CClipTimer
{
public:
    enum class Drive
    {
        kAdvance,
        kSetTime,
    };

    explicit CClipTimer(Drive drive = Drive::kAdvance) : m_Drive(drive) {}

    // Not running; the duration read from the clip.
    void Bind(qe::CClipObject* clip);
    // From 0, the clip restarted on its container.
    void Start();
    // Stops counting; the clip stays where it is.
    void Stop() { m_Running = false; }
    // One frame of the engine clock; true while the clip still runs after it. The frame that
    // reaches the duration returns false and ends the run.
    bool Update();

    bool IsRunning() const { return m_Running; }
    // Has run to its duration at least once since it was bound.
    bool IsDone() const { return m_Done; }
    std::int32_t GetElapsed() const { return m_Elapsed; }
    std::int32_t GetDuration() const { return m_Duration; }
    qe::CClipObject* GetClip() const { return m_Clip; }

private:
    qe::CClipObject* m_Clip = nullptr; // the scene's
    Drive m_Drive;
    std::int32_t m_Elapsed = 0;
    std::int32_t m_Duration = 0;
    bool m_Running = false;
    bool m_Done = false;
};
} // namespace hx::game
