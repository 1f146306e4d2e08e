/*
 * Drives the process-wide frame pacer with a replaceable sleep, so most tests count ticks instead
 * of measuring time. The pacing thread sleeps for one interval, then signals, and Wait takes that
 * signal. With the gate in place, the thread entering sleep n + 1 shows that n intervals have
 * ended. Since the pacer is static, a test has to stop it and put the normal sleep back before the
 * next one starts.
 */
#include "engine/mt/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using hx::CFramePacer;

namespace
{
// Stands in for the pacing thread's sleep: each sleep waits until the test grants one tick, so
// signals are counted instead of timed.
class TickGate
{
public:
    // Runs on the pacing thread. The interval is recorded before blocking, so WaitForSleeps can
    // see a sleep that has begun but not ended. Ticks granted early are kept: after Grant(5) the
    // next five sleeps pass and the sixth blocks.
    void Sleep(uint32_t ms)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Intervals.push_back(ms);
        m_Threads.insert(std::this_thread::get_id());
        m_Changed.notify_all();
        m_Changed.wait(lock, [this] { return m_Open || m_Granted > m_Consumed; });
        if (!m_Open)
            ++m_Consumed;
    }
    void Grant(int ticks)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Granted += ticks;
        m_Changed.notify_all();
    }
    // Lets the current sleep and later ones through without using up ticks, so the consumed count
    // stays as it was.
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Open = true;
        m_Changed.notify_all();
    }
    // True once the pacing thread has entered its n-th sleep.
    bool WaitForSleeps(size_t n)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_Intervals.size() >= n; });
    }
    int Consumed()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Consumed;
    }
    std::vector<uint32_t> Intervals()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Intervals;
    }
    size_t ThreadCount()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Threads.size();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<uint32_t> m_Intervals;
    std::set<std::thread::id> m_Threads;
    int m_Granted = 0;
    int m_Consumed = 0;
    bool m_Open = false;
};

class FramePacerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CFramePacer::SetSleepFunctionForTests([this](uint32_t ms) { m_Gate.Sleep(ms); });
    }
    void TearDown() override
    {
        // The pacing thread may sit in a gated sleep: open the gate once the stop is under way.
        std::thread opener(
            [this]
            {
                // The interval turning 0 shows that the stop has begun. Opening the gate earlier
                // would let the thread run through sleeps unchecked, and never opening it would
                // leave Stop waiting for a blocked thread.
                while (CFramePacer::GetInterval() != 0)
                    std::this_thread::yield();
                m_Gate.Open();
            });
        CFramePacer::Stop();
        opener.join();
        // Comes after Stop because the installed function captures this fixture and its gate,
        // which are about to be destroyed.
        CFramePacer::SetSleepFunctionForTests(nullptr);
    }

    TickGate m_Gate;
};
} // namespace

TEST_F(FramePacerTest, WaitReturnsAtOnceWhenThePacerNeverStarted)
{
    EXPECT_FALSE(CFramePacer::IsRunning());
    CFramePacer::Wait();
    EXPECT_EQ(m_Gate.Intervals().size(), 0u);
}

TEST_F(FramePacerTest, ARateChangeKeepsOnePacingThreadAndTakesEffectAfterTheCurrentSleep)
{
    CFramePacer::SetRate(60);
    // 1000 / 60 is cut down to 16, and 1000 / 30 below to 33.
    EXPECT_EQ(CFramePacer::GetInterval(), 16u);
    ASSERT_TRUE(m_Gate.WaitForSleeps(1));
    CFramePacer::SetRate(30);
    EXPECT_EQ(CFramePacer::GetInterval(), 33u);
    m_Gate.Grant(1);
    ASSERT_TRUE(m_Gate.WaitForSleeps(2));
    CFramePacer::Wait();
    // The first sleep had begun with 16 before the rate changed, so 33 first appears in the second
    // one.
    EXPECT_EQ(m_Gate.Intervals(), (std::vector<uint32_t>{16, 33}));
    EXPECT_EQ(m_Gate.ThreadCount(), 1u);
    EXPECT_TRUE(CFramePacer::IsRunning());
}

// A slow frame owes one frame, never several: after five intervals without a Wait, the first Wait
// returns at once and the next one only after a further interval.
TEST_F(FramePacerTest, SignalsNeverQueueUpBehindASlowFrame)
{
    CFramePacer::SetRate(60);
    ASSERT_TRUE(m_Gate.WaitForSleeps(1));
    m_Gate.Grant(5);
    ASSERT_TRUE(m_Gate.WaitForSleeps(6)) << "five signals sent";
    CFramePacer::Wait();
    // Still five: the first Wait took the pending signal and needed no new tick. Had signals piled
    // up, the second Wait would also return at five instead of six.
    EXPECT_EQ(m_Gate.Consumed(), 5);
    std::thread nextTick(
        [this]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            m_Gate.Grant(1);
        });
    CFramePacer::Wait();
    EXPECT_EQ(m_Gate.Consumed(), 6) << "the second Wait used up a stale signal";
    nextTick.join();
}

TEST_F(FramePacerTest, StopEndsTheThreadAndWaitNoLongerBlocks)
{
    CFramePacer::SetRate(60);
    ASSERT_TRUE(m_Gate.WaitForSleeps(1));
    std::thread opener(
        [this]
        {
            while (CFramePacer::GetInterval() != 0)
                std::this_thread::yield();
            m_Gate.Open();
        });
    // A rate of 0 stops the pacer and blocks until its thread has ended, so another thread has to
    // open the gate meanwhile.
    CFramePacer::SetRate(0);
    opener.join();
    EXPECT_FALSE(CFramePacer::IsRunning());
    EXPECT_EQ(CFramePacer::GetInterval(), 0u);
    CFramePacer::Wait();
}

TEST(FramePacerRates, IntervalIsWholeMillisecondsPerFrame)
{
    struct Case
    {
        int rate;
        uint32_t interval;
    };
    // Rate 0 and below stop; above 1000 frames per second the interval stays at 1 ms.
    const Case cases[] = {{60, 16}, {30, 33}, {1000, 1}, {4000, 1}, {0, 0}, {-5, 0}};
    // Short real sleeps keep the stop quick. The cases run on one pacer without a stop between
    // them, so the last, -5, meets a pacer that is already stopped.
    CFramePacer::SetSleepFunctionForTests([](uint32_t)
                                          { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    for (const Case& c : cases)
    {
        CFramePacer::SetRate(c.rate);
        EXPECT_EQ(CFramePacer::GetInterval(), c.interval) << "rate " << c.rate;
        EXPECT_EQ(CFramePacer::IsRunning(), c.interval != 0) << "rate " << c.rate;
    }
    CFramePacer::Stop();
    CFramePacer::SetSleepFunctionForTests(nullptr);
}

TEST(FramePacerRealClock, PacesTheLoopWithRealSleeps)
{
    CFramePacer::SetRate(500);
    // The loop runs on another thread so that a pacer that sends no signals fails the test after
    // ten seconds instead of hanging it. Twenty frames should take about 40 ms.
    auto frames = std::async(std::launch::async,
                             []
                             {
                                 for (int i = 0; i < 20; ++i)
                                     CFramePacer::Wait();
                             });
    const bool paced = frames.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // Stopping first makes any Wait still blocked return, so the loop can finish before its future
    // is waited for.
    CFramePacer::Stop();
    frames.wait();
    EXPECT_TRUE(paced) << "twenty 2 ms frames did not arrive";
}
