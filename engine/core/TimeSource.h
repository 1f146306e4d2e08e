#pragma once

#include <functional>

namespace hx
{
// The clock's source of real time: milliseconds from the platform's steady clock, or from a reader
// that tests install. Readings are doubles, so they keep sub-millisecond resolution however long
// the machine has been up. Main thread only.
class CTimeSource
{
public:
    // Milliseconds from any fixed origin, never decreasing.
    using Reader = std::function<double()>;

    // Once per process (the clock's constructor calls it; later calls do nothing): takes the
    // start reading and logs the choice.
    static void Init();
    // The current reading in milliseconds.
    static double ReadMs();
    // Real milliseconds since Init, unaffected by pauses of the clock.
    static double GetTimeMs();
    // Replaces the reader (null: the steady clock again) and restarts GetTimeMs at 0. For tests; a
    // running clock continues without a jump when the swap is wrapped in PauseAll(true/false).
    static void SetReader(Reader reader);
};
} // namespace hx
