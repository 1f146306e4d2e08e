#pragma once

#include <cstdint>

// Stands in for the Windows millisecond timers (multimedia timer, tick count) and the local-time
// query. Promises a steady clock that never goes backwards and is unaffected by changes of the
// wall clock, with millisecond resolution over the whole life of the process, and a broken-down
// local time for file names. Game timing does not read this directly: it comes from the engine
// clock, which tests can drive.

namespace hx::platform
{
// ---- Steady time ----

// Milliseconds since an arbitrary fixed point (the system's boot). Thread-safe, async-signal-safe.
std::uint64_t MonotonicMs();

// Microseconds on the same clock, for sub-millisecond frame arithmetic. Thread-safe.
std::uint64_t MonotonicUs();

// ---- Wall-clock time ----

struct LocalTime
{
    int year = 0;   // e.g. 2026
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0; // 0..59
    int second = 0; // 0..60
    int millisecond = 0;
};

// The current local time. Thread-safe; false (and out untouched) when the system cannot say.
bool GetLocalTime(LocalTime& out);
} // namespace hx::platform
