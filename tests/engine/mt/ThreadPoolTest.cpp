/*
 * Exercises the thread pool's queue, ids, cancelling and restart with four small kinds of task.
 * Enqueue gives an id or -1, a worker calls Run, and a true result puts the task back in the queue
 * under the same id. Wait returns once that id is neither queued nor running. The tests own their
 * tasks, so each must stay alive until Wait or Stop has shown that the pool is done with it. Tests
 * that need an exact queue first block the workers with a gate task.
 */
#include "engine/mt/ThreadPool.h"
#include "engine/mt/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using hx::mt::CThreadPool;
using hx::mt::ThreadPoolWorker;

namespace
{
// Blocks its worker until released (or until the pool cancels or stops it), so tests can hold
// workers busy while they look at the queue.
class GateTask : public CThreadPool::CTask
{
public:
    bool Run(ThreadPoolWorker& worker) override
    {
        // Stored before the signal, so a test that has waited for started reads the id of this
        // run.
        seenId = worker.currentTaskId.load();
        started.Signal();
        while (!ThreadPoolWorker::IsCancelled(worker))
        {
            // Waits in steps of 1 ms instead of for ever, so a cancel or a pool stop is noticed
            // soon even if release is never signalled.
            if (release.Wait(1) == 1)
                return false;
        }
        sawCancel = true;
        return false;
    }

    // Both events are manual-reset: a signal sent before the other side waits is not lost, and
    // further waits on it pass too.
    hx::CEvent started{true};
    hx::CEvent release{true};
    // Starts at -2, so it cannot be mistaken for a real id or for the -1 of a refused task.
    std::atomic<int> seenId{-2};
    std::atomic<bool> sawCancel{false};
};

// Appends its number to a shared log, and notes how many tasks ran at the same time.
class RecordTask : public CThreadPool::CTask
{
public:
    RecordTask(int number, std::vector<int>& log, std::mutex& mutex, std::atomic<int>& active,
               std::atomic<int>& maxActive)
        : m_Number(number), m_Log(log), m_Mutex(mutex), m_Active(active), m_MaxActive(maxActive)
    {
    }
    bool Run(ThreadPoolWorker&) override
    {
        const int now = ++m_Active;
        int seen = m_MaxActive;
        // Raises the maximum without a lock. When another thread gets in first, the failed
        // exchange reloads seen and the comparison is repeated, so a larger value is not
        // overwritten by a smaller one.
        while (now > seen && !m_MaxActive.compare_exchange_weak(seen, now))
        {
        }
        // Keeps the task active long enough for an overlap with another worker to show in the
        // maximum.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Log.push_back(m_Number);
        }
        --m_Active;
        return false;
    }

private:
    int m_Number;
    std::vector<int>& m_Log;
    std::mutex& m_Mutex;
    std::atomic<int>& m_Active;
    std::atomic<int>& m_MaxActive;
};

// Asks to run again until it has run `runs` times; flags any overlap of its own runs.
class RepeatTask : public CThreadPool::CTask
{
public:
    explicit RepeatTask(int runs) : m_Runs(runs) {}
    bool Run(ThreadPoolWorker& worker) override
    {
        // The exchange returns the old value, so true means that another run of this same task had
        // not ended yet.
        if (running.exchange(true))
            overlapped = true;
        // The set has no lock of its own. It relies on the pool not running one task on two
        // workers at once.
        ids.insert(worker.currentTaskId);
        std::this_thread::yield();
        const int done = ++count;
        running = false;
        // With six runs, the first five return true and the sixth returns false. The count is not
        // reset, so a finished task that is queued again runs just once more.
        return done < m_Runs;
    }

    std::atomic<bool> running{false};
    std::atomic<bool> overlapped{false};
    std::atomic<int> count{0};
    std::set<int> ids;

private:
    int m_Runs;
};

// Runs again for ever until its worker is cancelled.
class EndlessTask : public CThreadPool::CTask
{
public:
    // Does not look at the cancel flag and keeps asking for another turn, so ending it is up to
    // the pool.
    bool Run(ThreadPoolWorker&) override
    {
        ++count;
        started.Signal();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    std::atomic<int> count{0};
    hx::CEvent started{true};
};

// Upper limit for waiting on a task to start. A working pool signals long before this; just a
// failing test takes the full time.
constexpr uint32_t kPatienceMs = 5000;
} // namespace

TEST(ThreadPool, OneWorkerRunsTasksOneAfterTheOtherInQueueOrder)
{
    CThreadPool pool(1);
    ASSERT_EQ(pool.GetWorkerCount(), 1u);
    std::vector<int> log;
    std::mutex mutex;
    std::atomic<int> active{0};
    std::atomic<int> maxActive{0};
    std::vector<std::unique_ptr<RecordTask>> tasks;
    std::vector<int> ids;
    // Tasks are accepted before the pool starts. Eight stay below the queue limit of ten, and
    // queuing them first fixes their order before a worker can take one.
    for (int i = 0; i < 8; ++i)
    {
        tasks.push_back(std::make_unique<RecordTask>(i, log, mutex, active, maxActive));
        ids.push_back(pool.Enqueue(tasks.back().get()));
        ASSERT_GE(ids.back(), 0);
    }
    ASSERT_TRUE(pool.Start());
    for (const int id : ids)
        ASSERT_TRUE(pool.Wait(id));
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(maxActive.load(), 1);
    EXPECT_TRUE(pool.Stop());
}

TEST(ThreadPool, EveryInjectedWorkerRunsAtTheSameTime)
{
    CThreadPool pool(3);
    ASSERT_TRUE(pool.Start());
    GateTask gates[3];
    for (auto& gate : gates)
        ASSERT_GE(pool.Enqueue(&gate), 0);
    // No gate is released until all three have started. With fewer workers running at once, one of
    // these waits would time out.
    for (auto& gate : gates)
        EXPECT_EQ(gate.started.Wait(kPatienceMs), 1) << "three workers take three tasks at once";
    for (auto& gate : gates)
        gate.release.Signal();
    EXPECT_TRUE(pool.Stop());
}

TEST(ThreadPool, DefaultsToOneWorkerPerProcessor)
{
    CThreadPool pool;
    EXPECT_EQ(pool.GetWorkerCount(), hx::GetProcessorCount());
}

TEST(ThreadPool, RefusesTheEleventhQueuedTask)
{
    CThreadPool pool(1);
    ASSERT_TRUE(pool.Start());
    GateTask gate;
    ASSERT_GE(pool.Enqueue(&gate), 0);
    // Once the gate task is running, it has left the queue and holds the sole worker. The ten
    // tasks below therefore fill the queue exactly, and the next one gets -1.
    ASSERT_EQ(gate.started.Wait(kPatienceMs), 1);
    GateTask waiting[11];
    std::set<int> ids;
    for (int i = 0; i < 10; ++i)
    {
        const int id = pool.Enqueue(&waiting[i]);
        ASSERT_GE(id, 0);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_EQ(pool.Enqueue(&waiting[10]), -1);
    // Released before the gate, so a task that the worker still picks up ends at once and does not
    // hold up Stop.
    for (auto& task : waiting)
        task.release.Signal();
    gate.release.Signal();
    EXPECT_TRUE(pool.Stop());
}

TEST(ThreadPool, RefusesANullTaskWithAMessage)
{
    CThreadPool pool(1);
    testing::internal::CaptureStdout();
    const int id = pool.Enqueue(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "error can't enqueue empty task\n");
    EXPECT_EQ(id, -1);
}

TEST(ThreadPool, ACancelledQueuedTaskNeverRuns)
{
    CThreadPool pool(1);
    ASSERT_TRUE(pool.Start());
    GateTask gate;
    ASSERT_GE(pool.Enqueue(&gate), 0);
    ASSERT_EQ(gate.started.Wait(kPatienceMs), 1);
    std::vector<int> log;
    std::mutex mutex;
    std::atomic<int> active{0};
    std::atomic<int> maxActive{0};
    RecordTask cancelled(1, log, mutex, active, maxActive);
    RecordTask kept(2, log, mutex, active, maxActive);
    const int cancelledId = pool.Enqueue(&cancelled);
    const int keptId = pool.Enqueue(&kept);
    EXPECT_TRUE(pool.Cancel(cancelledId));
    // The worker is still held by the gate here, so this Wait can return just because the cancel
    // took the task out of the queue.
    EXPECT_TRUE(pool.Wait(cancelledId)) << "a cancelled queued task is done at once";
    gate.release.Signal();
    EXPECT_TRUE(pool.Wait(keptId));
    EXPECT_EQ(log, std::vector<int>{2});
    // Cancelling one id must not raise the flag of a worker that is busy with another.
    EXPECT_FALSE(gate.sawCancel.load());
    EXPECT_TRUE(pool.Stop());
}

TEST(ThreadPool, CancellingARunningTaskRaisesItsWorkersFlag)
{
    CThreadPool pool(2);
    ASSERT_TRUE(pool.Start());
    GateTask gate;
    const int id = pool.Enqueue(&gate);
    ASSERT_EQ(gate.started.Wait(kPatienceMs), 1);
    EXPECT_EQ(gate.seenId.load(), id) << "the worker record carries the running task's id";
    EXPECT_TRUE(pool.Cancel(id));
    EXPECT_TRUE(pool.Wait(id));
    EXPECT_TRUE(gate.sawCancel.load());
    EXPECT_TRUE(pool.Cancel(12345)) << "an id that is neither queued nor running is no failure";
    EXPECT_TRUE(pool.Stop());
}

TEST(ThreadPool, ACancelledTaskThatAsksToRunAgainIsNotQueuedAgain)
{
    CThreadPool pool(1);
    ASSERT_TRUE(pool.Start());
    EndlessTask task;
    const int id = pool.Enqueue(&task);
    ASSERT_EQ(task.started.Wait(kPatienceMs), 1);
    ASSERT_TRUE(pool.Cancel(id));
    ASSERT_TRUE(pool.Wait(id));
    // Wait has returned, so the count should be final. A task queued again would run about once
    // per millisecond and change it during the 20 ms below.
    const int runs = task.count;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(task.count.load(), runs);
    EXPECT_TRUE(pool.Stop());
}

TEST(ThreadPool, WaitForAnIdNeverIssuedReturnsAtOnce)
{
    CThreadPool pool(1);
    ASSERT_TRUE(pool.Start());
    EXPECT_TRUE(pool.Wait(777));
    // A refused Enqueue returns -1, so passing its result straight to Wait does not block. It also
    // means that a true result does not prove that a task ran.
    EXPECT_TRUE(pool.Wait(-1));
    EXPECT_TRUE(pool.Stop());
}

TEST(ThreadPool, ARunAgainTaskRunsUntilItSaysNoUnderOneId)
{
    CThreadPool pool(2);
    ASSERT_TRUE(pool.Start());
    RepeatTask task(6);
    const int id = pool.Enqueue(&task);
    ASSERT_TRUE(pool.Wait(id));
    EXPECT_EQ(task.count.load(), 6);
    EXPECT_EQ(task.ids, std::set<int>{id});
    EXPECT_TRUE(pool.Stop());
}

// Wait must not return while a task that runs again sits between its run and its next turn: the
// owner frees the task right after Wait, so any later touch is a use after free.
TEST(ThreadPool, WaitReturnsOnlyWhenARunAgainTaskIsNeitherQueuedNorRunning)
{
    CThreadPool pool(4);
    ASSERT_TRUE(pool.Start());
    constexpr int kRuns = 5;
    // The gap between a run and the next queuing is very short, so the test goes through many
    // rounds: 200 x 4 tasks x 5 runs, or 4000 runs in all.
    for (int round = 0; round < 200; ++round)
    {
        std::vector<std::unique_ptr<RepeatTask>> tasks;
        std::vector<int> ids;
        for (int i = 0; i < 4; ++i)
        {
            tasks.push_back(std::make_unique<RepeatTask>(kRuns));
            ids.push_back(pool.Enqueue(tasks.back().get()));
            ASSERT_GE(ids.back(), 0);
        }
        for (size_t i = 0; i < tasks.size(); ++i)
        {
            ASSERT_TRUE(pool.Wait(ids[i]));
            EXPECT_FALSE(tasks[i]->running.load());
            ASSERT_EQ(tasks[i]->count.load(), kRuns) << "Wait returned while the task still had runs to do";
            EXPECT_FALSE(tasks[i]->overlapped.load());
            // Freed at once, while the other tasks may still be running, so a worker that still
            // used this one would touch freed memory.
            tasks[i].reset();
        }
    }
    EXPECT_TRUE(pool.Stop());
}

TEST(ThreadPool, StopDropsQueuedTasksAndThePoolStartsAgain)
{
    CThreadPool pool(1);
    EXPECT_FALSE(pool.Stop()) << "not running";
    ASSERT_TRUE(pool.Start());
    EXPECT_FALSE(pool.Start()) << "running already";
    EXPECT_TRUE(pool.IsRunning());
    GateTask gate;
    ASSERT_GE(pool.Enqueue(&gate), 0);
    ASSERT_EQ(gate.started.Wait(kPatienceMs), 1);
    std::vector<int> log;
    std::mutex mutex;
    std::atomic<int> active{0};
    std::atomic<int> maxActive{0};
    RecordTask dropped(1, log, mutex, active, maxActive);
    const int droppedId = pool.Enqueue(&dropped);
    // The gate was neither released nor cancelled by id, so the stop itself must raise the flag
    // that ends it. The queued task is dropped without running.
    EXPECT_TRUE(pool.Stop()) << "the running task sees the stop flag and ends";
    EXPECT_TRUE(gate.sawCancel.load());
    EXPECT_FALSE(pool.IsRunning());
    EXPECT_TRUE(pool.Wait(droppedId)) << "nothing is queued after a stop";
    EXPECT_TRUE(log.empty());

    ASSERT_TRUE(pool.Start());
    RecordTask later(2, log, mutex, active, maxActive);
    ASSERT_TRUE(pool.Wait(pool.Enqueue(&later)));
    EXPECT_EQ(log, std::vector<int>{2});
    EXPECT_TRUE(pool.Stop());
}

// Cancel and Wait from another thread while the pool stops and starts: they must never read a
// worker record that a stop has freed.
TEST(ThreadPool, CancelAndWaitStaySafeWhileThePoolStops)
{
    CThreadPool pool(3);
    std::atomic<bool> done{false};
    std::thread prober(
        [&]
        {
            int id = 0;
            while (!done)
            {
                // Cancel goes round the ids 0 to 7 and may hit live tasks. Wait uses ids from
                // 100000 up, far more than the 80 tasks queued here, so it goes through the lookup
                // without blocking on one.
                pool.Cancel(id % 8);
                pool.Wait(100000 + id);
                ++id;
            }
        });
    RepeatTask tasks[4]{RepeatTask(3), RepeatTask(3), RepeatTask(3), RepeatTask(3)};
    for (int round = 0; round < 20; ++round)
    {
        ASSERT_TRUE(pool.Start());
        // The same four objects are used in each round. That works because after Stop none of them
        // is queued or running; how often each ran is left open, since a stop may drop them.
        for (auto& task : tasks)
            pool.Enqueue(&task);
        ASSERT_TRUE(pool.Stop());
    }
    done = true;
    prober.join();
}

TEST(ThreadPool, ProcessWidePoolIsCreatedOnceAndDestroyed)
{
    // Holds just as long as nothing earlier in the process has left a pool behind, which is why
    // the test destroys its own at the end.
    EXPECT_EQ(CThreadPool::Instance(), nullptr);
    CThreadPool::Create();
    CThreadPool* pool = CThreadPool::Instance();
    ASSERT_NE(pool, nullptr);
    CThreadPool::Create();
    EXPECT_EQ(CThreadPool::Instance(), pool);
    ASSERT_TRUE(pool->Start());
    RepeatTask task(2);
    ASSERT_TRUE(pool->Wait(pool->Enqueue(&task)));
    EXPECT_EQ(task.count.load(), 2);
    // The pool is still running here, so Destroy has to cope with live workers. The task was
    // waited for first, as it lives on this stack.
    CThreadPool::Destroy();
    EXPECT_EQ(CThreadPool::Instance(), nullptr);
}

TEST(ThreadPool, TasksQueuedFromManyThreadsGetDistinctIds)
{
    CThreadPool pool(2);
    ASSERT_TRUE(pool.Start());
    std::mutex mutex;
    std::set<int> ids;
    std::vector<std::thread> threads;
    std::vector<std::unique_ptr<RepeatTask>> tasks;
    // All tasks are made before the threads start, so the vector does not grow while they read it.
    for (int i = 0; i < 40; ++i)
        tasks.push_back(std::make_unique<RepeatTask>(1));
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < 10; ++i)
                {
                    // Gives each thread its own ten tasks: thread 3 uses 30 to 39.
                    RepeatTask* task = tasks[t * 10 + i].get();
                    int id;
                    // A full queue answers -1, so the thread tries again until there is room.
                    while ((id = pool.Enqueue(task)) == -1)
                        std::this_thread::yield();
                    // Waiting before queuing the next task keeps each thread to one pending task,
                    // at most four in the whole pool.
                    pool.Wait(id);
                    std::lock_guard<std::mutex> lock(mutex);
                    ids.insert(id);
                }
            });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(ids.size(), 40u);
    for (const auto& task : tasks)
        EXPECT_EQ(task->count.load(), 1);
    EXPECT_TRUE(pool.Stop());
}
