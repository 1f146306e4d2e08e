#include "engine/mt/FramePacer.h"

#include "engine/mt/Event.h"
#include "engine/mt/Thread.h"
#include "engine/platform/system/Threads.h"

#include <atomic>
#include <memory>

namespace hx
{
namespace
{
// The pacer's state lives for the whole process: the pacing thread reads it until it is joined.
struct PacerState
{
    std::atomic<uint32_t> interval{0};
    std::unique_ptr<CEvent> event;
    CThread thread;
    CFramePacer::SleepFunction sleep;
};

PacerState& State()
{
    static PacerState* state = new PacerState();
    return *state;
}

uint32_t IntervalForRate(int framesPerSecond)
{
    if (framesPerSecond <= 0)
        return 0;
    // Above 1000 frames per second the whole-millisecond interval would read as "stopped".
    const uint32_t interval = 1000u / static_cast<uint32_t>(framesPerSecond);
    return interval == 0 ? 1 : interval;
}
} // namespace

void CFramePacer::SetRate(int framesPerSecond)
{
    PacerState& state = State();
    const uint32_t interval = IntervalForRate(framesPerSecond);
    state.interval = interval;
    if (interval != 0)
    {
        if (!state.event)
            state.event = std::make_unique<CEvent>();
        if (!state.thread.IsStarted() && !state.thread.Start(&CFramePacer::PacingThread, &state))
        {
            // Without a thread nobody would ever signal: Wait must not block on the event.
            state.interval = 0;
            state.event.reset();
        }
        return;
    }
    state.thread.Join();
    state.thread.Close();
    if (state.event)
        state.event->Close();
    state.event.reset();
}

void CFramePacer::Wait()
{
    PacerState& state = State();
    if (state.event)
        state.event->Wait(CEvent::kWaitForever);
}

void CFramePacer::Stop()
{
    SetRate(0);
}

uint32_t CFramePacer::GetInterval()
{
    return State().interval;
}

bool CFramePacer::IsRunning()
{
    return State().thread.IsStarted();
}

void CFramePacer::SetSleepFunctionForTests(SleepFunction sleep)
{
    State().sleep = std::move(sleep);
}

void CFramePacer::PacingThread(void* argument)
{
    auto& state = *static_cast<PacerState*>(argument);
    platform::RaiseCurrentThreadToTimeCritical();
    // The event outlives this thread: SetRate(0) joins before it releases the event.
    CEvent& event = *state.event;
    for (uint32_t interval = state.interval; interval != 0; interval = state.interval)
    {
        if (state.sleep)
            state.sleep(interval);
        else
            SleepMs(interval);
        event.Signal();
    }
}
} // namespace hx
