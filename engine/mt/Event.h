#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace hx
{
// A signal between threads, initially not signalled. An auto-reset event lets one waiter through
// per signal and a second signal while it is signalled stays one; a manual-reset event lets every
// waiter through until Reset. Thread-safe.
class CEvent
{
public:
    static constexpr uint32_t kWaitForever = 0xFFFFFFFFu;

    explicit CEvent(bool manualReset = false);
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;
    ~CEvent() = default;

    bool IsValid() const;
    // Sets the event; false when the event is closed.
    bool Signal();
    // Clears the event; false when the event is closed.
    bool Reset();
    // Waits up to ms milliseconds (kWaitForever: no time-out): 1 signalled, -1 time-out,
    // 0 when the event is closed, also when it is closed while waiting.
    int Wait(uint32_t ms);
    // Makes the event invalid and releases every waiter with 0.
    void Close();

private:
    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_ManualReset;
    bool m_Signalled = false;
    bool m_Valid = true;
};
} // namespace hx
