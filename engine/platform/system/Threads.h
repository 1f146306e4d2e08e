#pragma once

// Stands in for the Windows thread services the engine's threading layer cannot reach through the
// C++ standard library: thread priorities and the processor count. Promises best effort: a
// priority the system will not grant is reported, never fatal, and the count is at least 1.
// Threads, locks and events themselves are built on the standard library in engine/mt.

namespace hx::platform
{
// ---- Scheduling ----

// Raises the calling thread to the highest real-time priority the system grants (time-critical);
// false when it grants none, and the thread keeps its priority. Call it from the thread itself.
bool RaiseCurrentThreadToTimeCritical();

// ---- Machine ----

// The number of processors the process may run on, at least 1. Thread-safe.
unsigned GetProcessorCount();
} // namespace hx::platform
