#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace hx
{
// A re-entrant lock: the thread that holds it may take it again and must release it as often.
// Thread-safe.
class CCriticalSection
{
public:
    CCriticalSection();
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;
    ~CCriticalSection() = default;

    // Blocks until the calling thread holds the lock; false when the section is not initialised.
    bool Lock();
    // Releases one level; false when not initialised or when the calling thread does not hold it
    // (nothing is released then).
    bool Unlock();

private:
    std::mutex m_Mutex;
    std::condition_variable m_Released;
    std::thread::id m_Owner;
    unsigned m_Depth = 0;
    bool m_Initialised = false;
};

// Holds a critical section for one scope; Locked() tells whether taking it succeeded.
class CCriticalSectionGuard
{
public:
    explicit CCriticalSectionGuard(CCriticalSection& section) : m_Section(section), m_Locked(section.Lock())
    {
    }
    CCriticalSectionGuard(const CCriticalSectionGuard&) = delete;
    CCriticalSectionGuard& operator=(const CCriticalSectionGuard&) = delete;
    ~CCriticalSectionGuard()
    {
        if (m_Locked)
            m_Section.Unlock();
    }
    bool Locked() const { return m_Locked; }

private:
    CCriticalSection& m_Section;
    bool m_Locked;
};
} // namespace hx
