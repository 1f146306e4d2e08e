#include "engine/platform/system/Threads.h"

#include <pthread.h>
#include <sched.h>

#include <thread>

namespace hx::platform
{
bool RaiseCurrentThreadToTimeCritical()
{
    // Real-time scheduling needs a privilege or an rtprio limit; without them the thread simply
    // runs at normal priority, which paces well enough on an idle machine.
    const int top = sched_get_priority_max(SCHED_FIFO);
    if (top < 0)
        return false;
    sched_param param{};
    param.sched_priority = top;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

unsigned GetProcessorCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
    {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return static_cast<unsigned>(count);
    }
    const unsigned count = std::thread::hardware_concurrency();
    return count != 0 ? count : 1;
}
} // namespace hx::platform
