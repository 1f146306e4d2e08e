/*
 * Reads the system clocks: the monotonic one for measuring intervals, and the real-time one, split
 * into local calendar fields.
 */
#include "engine/platform/system/Clock.h"

#include <ctime>
#include <sys/time.h>

namespace hx::platform
{
std::uint64_t MonotonicMs()
{
    return MonotonicUs() / 1000;
}

std::uint64_t MonotonicUs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::uint64_t(ts.tv_sec) * 1000000u + std::uint64_t(ts.tv_nsec) / 1000u;
}

bool GetLocalTime(LocalTime& out)
{
    timespec ts{};
    if (clock_gettime(CLOCK_REALTIME, &ts) != 0)
    {
        return false;
    }
    const time_t seconds = ts.tv_sec;
    tm parts{};
    if (localtime_r(&seconds, &parts) == nullptr)
    {
        return false;
    }
    // Written only after both calls succeeded. tm counts years from 1900 and months from 0, so 126
    // and 0 become 2026 and 1.
    out.year = parts.tm_year + 1900;
    out.month = parts.tm_mon + 1;
    out.day = parts.tm_mday;
    out.hour = parts.tm_hour;
    out.minute = parts.tm_min;
    out.second = parts.tm_sec;
    out.millisecond = int(ts.tv_nsec / 1000000);
    return true;
}
} // namespace hx::platform
