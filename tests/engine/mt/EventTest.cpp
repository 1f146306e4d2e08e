/*
 * Pins down the event's contract in its auto-reset and manual-reset forms. Wait gives 1 when
 * signalled, -1 on time-out and 0 once the event is closed, and the tests tell these three apart.
 * Threads that share an event are joined before it goes out of scope.
 */
#include "engine/mt/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(Event, AutoResetLetsOneWaitThroughPerSignal)
{
    hx::CEvent event;
    EXPECT_TRUE(event.IsValid());
    EXPECT_EQ(event.Wait(0), -1) << "starts not signalled";
    ASSERT_TRUE(event.Signal());
    ASSERT_TRUE(event.Signal()) << "a second signal while signalled stays one";
    EXPECT_EQ(event.Wait(0), 1);
    EXPECT_EQ(event.Wait(0), -1);
    EXPECT_EQ(event.Wait(5), -1);
}

TEST(Event, ManualResetStaysSignalledUntilReset)
{
    hx::CEvent event(true);
    ASSERT_TRUE(event.Signal());
    EXPECT_EQ(event.Wait(0), 1);
    EXPECT_EQ(event.Wait(0), 1);
    ASSERT_TRUE(event.Reset());
    EXPECT_EQ(event.Wait(0), -1);
}

TEST(Event, SignalFromAnotherThreadWakesAWaiterWithoutTimeOut)
{
    hx::CEvent event;
    std::thread signaller(
        [&]
        {
            // The delay makes it likely that the main thread is already blocked. If it is not, the
            // signal stays set until the Wait takes it, so the result is the same.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            event.Signal();
        });
    EXPECT_EQ(event.Wait(hx::CEvent::kWaitForever), 1);
    signaller.join();
}

TEST(Event, AutoResetWakesExactlyOneOfTwoWaiters)
{
    hx::CEvent event;
    std::atomic<int> signalled{0};
    std::atomic<int> timedOut{0};
    auto waiter = [&]
    {
        if (event.Wait(400) == 1)
            ++signalled;
        else
            ++timedOut;
    };
    std::thread a(waiter);
    std::thread b(waiter);
    // Gives both threads time to block. The single signal releases one; the other runs into its
    // 400 ms limit.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    event.Signal();
    a.join();
    b.join();
    EXPECT_EQ(signalled.load(), 1);
    EXPECT_EQ(timedOut.load(), 1);
}

TEST(Event, ClosedEventFailsAndReleasesItsWaiters)
{
    hx::CEvent event;
    // Starts at -2, which Wait does not return, so the 0 checked below must come from the closed
    // event.
    std::atomic<int> result{-2};
    std::thread waiter([&] { result = event.Wait(hx::CEvent::kWaitForever); });
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    event.Close();
    waiter.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_FALSE(event.IsValid());
    EXPECT_FALSE(event.Signal());
    EXPECT_FALSE(event.Reset());
    EXPECT_EQ(event.Wait(0), 0);
}
