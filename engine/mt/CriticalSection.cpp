/*
 * Builds a re-entrant lock from an owner id and a depth count; m_Mutex guards just these fields
 * and is free again while a caller holds the section.
 */
#include "engine/mt/CriticalSection.h"

namespace hx
{
CCriticalSection::CCriticalSection() : m_Initialised(true) {}

bool CCriticalSection::Lock()
{
    if (!m_Initialised)
        return false;
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (m_Depth > 0 && m_Owner == self)
    {
        ++m_Depth;
        return true;
    }
    // Waiting gives up m_Mutex, so the holder can get into Unlock.
    m_Released.wait(lock, [this] { return m_Depth == 0; });
    m_Owner = self;
    m_Depth = 1;
    return true;
}

bool CCriticalSection::Unlock()
{
    if (!m_Initialised)
        return false;
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (m_Depth == 0 || m_Owner != std::this_thread::get_id())
        return false;
    if (--m_Depth == 0)
    {
        m_Owner = std::thread::id();
        lock.unlock();
        m_Released.notify_one();
    }
    return true;
}
} // namespace hx
