#pragma once

#include <cstdint>
#include <functional>

namespace hx
{
// Sets the frame rate of the message loop: a thread of its own, at the highest priority the system
// grants, signals an auto-reset event once per interval, so at most one frame is ever owed and a
// slow frame is followed by one that starts at once. Called from the main thread only.
class CFramePacer
{
public:
    // Interval := 1000 / rate whole milliseconds (60 gives 16, rates above 1000 give 1); rate 0 or
    // less stops the pacer. The first rate starts the thread; later ones change its interval after
    // its current sleep.
    static void SetRate(int framesPerSecond);
    // Waits without time-out for the next pacing signal; returns at once when the pacer is stopped.
    static void Wait();
    static void Stop();

    static uint32_t GetInterval();
    static bool IsRunning();

    // Tests drive the pacing thread with a sleep of their own (null restores the real sleep); set
    // it only while the pacer is stopped.
    using SleepFunction = std::function<void(uint32_t ms)>;
    static void SetSleepFunctionForTests(SleepFunction sleep);

private:
    static void PacingThread(void* argument);
};
} // namespace hx
