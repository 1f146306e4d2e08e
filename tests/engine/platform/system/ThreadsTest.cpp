#include "engine/platform/system/Threads.h"

#include <gtest/gtest.h>

#include <thread>

using namespace hx::platform;

TEST(Threads, ProcessorCountIsPositiveAndWithinTheMachine)
{
    const unsigned count = GetProcessorCount();
    EXPECT_GE(count, 1u);
    if (std::thread::hardware_concurrency() != 0)
    {
        EXPECT_LE(count, std::thread::hardware_concurrency());
    }
}

TEST(Threads, RaisingPriorityIsBestEffortAndNeverFatal)
{
    // Granted or not depends on the machine's limits; the thread must go on running either way.
    bool raised = false;
    std::thread worker([&] { raised = RaiseCurrentThreadToTimeCritical(); });
    worker.join();
    SUCCEED() << (raised ? "time-critical granted" : "time-critical refused");
}
