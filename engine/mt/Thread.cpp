#include "engine/mt/Thread.h"

#include "engine/platform/crash/CrashSignals.h"

#include "engine/platform/system/Threads.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <system_error>

namespace hx
{
CThread::~CThread()
{
    Close();
}

bool CThread::Start(ThreadRoutine routine, void* argument)
{
    if (m_Thread.joinable() || routine == nullptr)
        return false;
    // std::thread reports a refused thread by throwing; the engine reports it as false.
    try
    {
        m_Thread = std::thread(
            [routine, argument]
            {
                // A stack overflow on this thread must still leave a crash dump.
                platform::EnableCrashStackForThisThread();
                routine(argument);
            });
    }
    catch (const std::system_error&)
    {
        return false;
    }
    return true;
}

bool CThread::IsStarted() const
{
    return m_Thread.joinable();
}

bool CThread::Join()
{
    if (!m_Thread.joinable() || m_Thread.get_id() == std::this_thread::get_id())
        return false;
    m_Thread.join();
    return true;
}

void CThread::Close()
{
    if (m_Thread.joinable())
        m_Thread.detach();
}

void SleepMs(unsigned ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

unsigned GetProcessorCount()
{
    return platform::GetProcessorCount();
}

int AtomicIncrement(int* value)
{
    // Atomic signed arithmetic wraps by definition; the +1 on the old value must wrap as well.
    const int old = std::atomic_ref<int>(*value).fetch_add(1);
    return static_cast<int>(static_cast<uint32_t>(old) + 1u);
}
} // namespace hx
