/*
 * Covers the thread wrapper, the atomic increment, the processor count and the re-entrant lock.
 * Results come back from routines through atomics, or through plain variables read after a join.
 * Where a failure would be a hang or a lost update, the test turns it into a value that can be
 * compared.
 */
#include "engine/mt/Thread.h"
#include "engine/mt/CriticalSection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <set>
#include <thread>
#include <vector>

namespace
{
void StoreArgument(void* argument)
{
    auto* cell = static_cast<std::atomic<int>*>(argument);
    // Load and store are two steps, which is enough while one thread at a time runs this. Counting
    // up instead of setting a fixed value shows how often the routine ran.
    cell->store(cell->load() + 1);
}

struct SelfJoin
{
    hx::CThread thread;
    std::atomic<bool> started{false};
    std::atomic<int> joinResult{-1};
};

void JoinSelf(void* argument)
{
    auto* self = static_cast<SelfJoin*>(argument);
    // Holds the routine back until Start has returned in the creating thread, so Join does not run
    // on a thread object that is still being set up.
    while (!self->started)
        std::this_thread::yield();
    self->joinResult = self->thread.Join() ? 1 : 0;
}
} // namespace

TEST(Thread, RunsTheRoutineWithItsArgumentAndJoinsOnce)
{
    std::atomic<int> cell{41};
    hx::CThread thread;
    EXPECT_FALSE(thread.IsStarted());
    EXPECT_FALSE(thread.Join());
    ASSERT_TRUE(thread.Start(&StoreArgument, &cell));
    EXPECT_TRUE(thread.IsStarted());
    EXPECT_FALSE(thread.Start(&StoreArgument, &cell)) << "a started thread cannot start again";
    EXPECT_TRUE(thread.Join());
    // 42 and not 43: the refused second Start did not run the routine.
    EXPECT_EQ(cell.load(), 42);
    EXPECT_FALSE(thread.Join()) << "a joined thread is joined only once";
    ASSERT_TRUE(thread.Start(&StoreArgument, &cell)) << "a joined thread object starts again";
    EXPECT_TRUE(thread.Join());
    EXPECT_EQ(cell.load(), 43);
}

TEST(Thread, JoinFromTheThreadItselfFailsInsteadOfHanging)
{
    SelfJoin self;
    ASSERT_TRUE(self.thread.Start(&JoinSelf, &self));
    self.started = true;
    // The value -1 means no answer yet; the routine then stores 0 or 1. The real join below is
    // still due, since the failed one must leave the thread joinable.
    while (self.joinResult == -1)
        std::this_thread::yield();
    EXPECT_EQ(self.joinResult.load(), 0);
    EXPECT_TRUE(self.thread.Join());
}

TEST(Thread, AtomicIncrementReturnsTheNewValueAndWraps)
{
    int value = -1;
    EXPECT_EQ(hx::AtomicIncrement(&value), 0);
    EXPECT_EQ(value, 0);
    value = INT_MAX;
    EXPECT_EQ(hx::AtomicIncrement(&value), INT_MIN);
}

TEST(Thread, AtomicIncrementHandsOutEveryValueOnceAcrossThreads)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 5000;
    // Starting at -1 makes the first value handed out 0, so the range is 0 to 19999 for 4 x 5000
    // calls.
    int counter = -1;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                // Each thread writes to its own vector, so the counter is the one thing they
                // share.
                for (int i = 0; i < kPerThread; ++i)
                    seen[t].push_back(hx::AtomicIncrement(&counter));
            });
    for (auto& thread : threads)
        thread.join();
    std::set<int> all;
    for (const auto& values : seen)
        all.insert(values.begin(), values.end());
    // A full set of 20000 rules out duplicates; together with the lowest and highest value it
    // rules out gaps too.
    EXPECT_EQ(all.size(), size_t(kThreads * kPerThread));
    EXPECT_EQ(*all.begin(), 0);
    EXPECT_EQ(*all.rbegin(), kThreads * kPerThread - 1);
}

TEST(Thread, ProcessorCountIsAtLeastOne)
{
    EXPECT_GE(hx::GetProcessorCount(), 1u);
}

TEST(CriticalSection, IsReentrantForItsOwner)
{
    hx::CCriticalSection section;
    ASSERT_TRUE(section.Lock());
    ASSERT_TRUE(section.Lock());
    std::atomic<bool> otherHolds{false};
    std::thread other(
        [&]
        {
            section.Lock();
            otherHolds = true;
            section.Unlock();
        });
    // Two locks need two unlocks. After this one the count is still one, and the other thread gets
    // in just after the second.
    ASSERT_TRUE(section.Unlock());
    // One level is still held: the other thread must still be kept out.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(otherHolds.load());
    ASSERT_TRUE(section.Unlock());
    other.join();
    EXPECT_TRUE(otherHolds.load());
}

TEST(CriticalSection, UnlockWithoutHoldingItFails)
{
    hx::CCriticalSection section;
    EXPECT_FALSE(section.Unlock());
    ASSERT_TRUE(section.Lock());
    // Starts as true, so the false expected below must have come from Unlock. The join makes
    // reading this plain variable sound.
    bool otherUnlocked = true;
    std::thread other([&] { otherUnlocked = section.Unlock(); });
    other.join();
    EXPECT_FALSE(otherUnlocked) << "only the owner may release it";
    EXPECT_TRUE(section.Unlock());
    // The one level was given back by the line above, so even the former owner is refused now.
    EXPECT_FALSE(section.Unlock());
}

TEST(CriticalSection, KeepsThreadsApart)
{
    hx::CCriticalSection section;
    long long total = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 20000; ++i)
                {
                    hx::CCriticalSectionGuard guard(section);
                    // The total is deliberately not atomic: without mutual exclusion some of the 4
                    // x 20000 additions could be lost. The guard lives for one pass of the loop,
                    // so the threads contend for the lock again each time.
                    ++total;
                }
            });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(total, 80000);
}
