/*
 * Checks that the two monotonic counters advance together across a short sleep, and that the local
 * time comes back with its fields in calendar range.
 */
#include "engine/platform/system/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace hx::platform
{
namespace
{
TEST(Clock, SteadyAndInMilliseconds)
{
    const std::uint64_t us0 = MonotonicUs();
    const std::uint64_t ms0 = MonotonicMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::uint64_t ms1 = MonotonicMs();
    const std::uint64_t us1 = MonotonicUs();
    // The lower bounds sit just under the 20 ms slept; the upper one is loose because a busy
    // machine can oversleep.
    EXPECT_GE(ms1 - ms0, 19u);
    EXPECT_LT(ms1 - ms0, 5000u);
    EXPECT_GE(us1 - us0, 19000u);
    EXPECT_LE(ms0, us1 / 1000) << "both read the same clock";
}

TEST(Clock, LocalTimeFieldsInRange)
{
    LocalTime now;
    ASSERT_TRUE(GetLocalTime(now));
    EXPECT_GE(now.year, 2020);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_LE(now.hour, 23);
    EXPECT_LE(now.minute, 59);
    // 60 is allowed for a leap second.
    EXPECT_LE(now.second, 60);
    EXPECT_LE(now.millisecond, 999);
}
} // namespace
} // namespace hx::platform
