#pragma once

#include <thread>

namespace hx
{
// The routine a thread runs; it gets back the argument given to Start.
using ThreadRoutine = void (*)(void* argument);

// One thread of the engine. Not thread-safe itself: start, join and close it from one thread.
class CThread
{
public:
    CThread() = default;
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;
    // A thread still running when its object goes is left to finish on its own, like a closed handle.
    ~CThread();

    // False when already started or when the system refuses a new thread.
    bool Start(ThreadRoutine routine, void* argument);
    bool IsStarted() const;
    // Waits without time-out; true when the thread ended. False when not started, already joined
    // or closed, or when called from the thread itself (which could never end).
    bool Join();
    // Lets go of the thread without waiting for it; the object can be started again.
    void Close();

private:
    std::thread m_Thread;
};

// Sleeps the calling thread for the given milliseconds.
void SleepMs(unsigned ms);

// The number of processors, at least 1.
unsigned GetProcessorCount();

// Interlocked increment of a 32-bit integer that other threads may increment too; returns the new
// value (wrapping from the largest value to the smallest).
int AtomicIncrement(int* value);
} // namespace hx
