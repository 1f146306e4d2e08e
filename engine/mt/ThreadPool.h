#pragma once

#include "engine/mt/CriticalSection.h"
#include "engine/mt/Event.h"
#include "engine/mt/Thread.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <vector>

namespace hx::mt
{
// What a worker thread shares with the task it runs. Long tasks poll IsCancelled to give up early.
struct ThreadPoolWorker
{
    std::atomic<uint8_t> stop{0};
    std::atomic<uint8_t> cancel{0};
    // The id of the task being run, -1 when idle; changed only under the pool's queue lock.
    std::atomic<int32_t> currentTaskId{-1};
    unsigned index = 0;

    // True once the pool stops or the running task was cancelled.
    static bool IsCancelled(const ThreadPoolWorker& worker);
};

// The worker pool on which video frames are decoded: a first-in first-out queue of at most
// kMaxQueuedTasks tasks served by one worker per processor. Enqueue, Cancel and Wait may be called
// from any thread; Start, Stop and Destroy from the owning thread only.
class CThreadPool
{
public:
    class CTask
    {
    public:
        virtual ~CTask() = default;
        // Runs on a worker thread; true queues the task again under the same id.
        virtual bool Run(ThreadPoolWorker& worker) = 0;
    };

    static constexpr size_t kMaxQueuedTasks = 10;

    // The process-wide pool: Create makes it once (later calls do nothing), Instance gives it or
    // null, Destroy stops and deletes it.
    static void Create();
    static CThreadPool* Instance();
    static void Destroy();

    // workerCount 0 means one worker per processor.
    explicit CThreadPool(unsigned workerCount = 0);
    CThreadPool(const CThreadPool&) = delete;
    CThreadPool& operator=(const CThreadPool&) = delete;
    ~CThreadPool();

    // Starts the workers; false when running already or a thread cannot be started (then no
    // worker is left running).
    bool Start();
    // Stops and joins every worker and drops what is still queued; false when not running.
    bool Stop();
    bool IsRunning() const;
    unsigned GetWorkerCount() const { return m_WorkerCount; }

    // Queues a task under a new id; -1 for a null task or a full queue. The caller keeps the task
    // alive until Wait for its id has returned.
    int Enqueue(CTask* task);
    int EnqueueWithId(CTask* task, int id);
    // A queued task is removed and never runs; a running one has its worker's cancel flag set and
    // is not queued again. False only when a lock fails.
    bool Cancel(int id);
    // Returns once the task is neither queued nor running; false only when a lock fails. Never
    // call it from the task itself.
    bool Wait(int id);

private:
    struct WorkerSlot
    {
        CThreadPool* pool = nullptr;
        ThreadPoolWorker record;
        CThread thread;
    };
    struct QueueEntry
    {
        CTask* task = nullptr;
        int id = -1;
    };

    static void WorkerMain(void* argument);
    void RunWorker(ThreadPoolWorker& record);
    bool TakeTask(ThreadPoolWorker& record, QueueEntry& entry);
    void FinishTask(ThreadPoolWorker& record, const QueueEntry& entry, bool runAgain);
    bool IsBusyLocked(int id) const;
    void JoinAndDropWorkers();

    static std::unique_ptr<CThreadPool> s_Instance;

    std::vector<std::unique_ptr<WorkerSlot>> m_Workers;
    std::deque<QueueEntry> m_Queue;
    std::multiset<int> m_QueuedIds;
    CCriticalSection m_QueueLock;
    CCriticalSection m_WorkerLock;
    CEvent m_WakeUp;
    int m_LastId = -1;
    std::atomic<bool> m_Running{false};
    unsigned m_WorkerCount;
};
} // namespace hx::mt
