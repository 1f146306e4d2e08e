/*
 * Keeps a signalled and a valid flag under one mutex; Signal, Reset and Close change them, and
 * Wait sleeps on their condition.
 */
#include "engine/mt/Event.h"

#include <chrono>

namespace hx
{
CEvent::CEvent(bool manualReset) : m_ManualReset(manualReset) {}

bool CEvent::IsValid() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Valid;
}

bool CEvent::Signal()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_Valid)
            return false;
        m_Signalled = true;
    }
    if (m_ManualReset)
        m_Changed.notify_all();
    else
        m_Changed.notify_one();
    return true;
}

bool CEvent::Reset()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Valid)
        return false;
    m_Signalled = false;
    return true;
}

int CEvent::Wait(uint32_t ms)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    const auto ready = [this] { return m_Signalled || !m_Valid; };
    // With ms 0 this polls: a clear flag gives -1 at once.
    if (ms == kWaitForever)
        m_Changed.wait(lock, ready);
    else if (!m_Changed.wait_for(lock, std::chrono::milliseconds(ms), ready))
        return -1;
    if (!m_Valid)
        return 0;
    // Still under the mutex, so of several woken waiters one takes the signal and the others find
    // the flag clear and wait on.
    if (!m_ManualReset)
        m_Signalled = false;
    return 1;
}

void CEvent::Close()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Valid = false;
        m_Signalled = false;
    }
    m_Changed.notify_all();
}
} // namespace hx
