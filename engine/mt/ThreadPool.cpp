#include "engine/mt/ThreadPool.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace hx::mt
{
namespace
{
constexpr uint32_t kIdleWaitMs = 50;
constexpr unsigned kWaitPollMs = 1;

// A worker whose primitives fail cannot tell queued work from lost work: it ends the process.
void LockOrAbort(CCriticalSection& section)
{
    if (!section.Lock())
        std::abort();
}

void UnlockOrAbort(CCriticalSection& section)
{
    if (!section.Unlock())
        std::abort();
}
} // namespace

std::unique_ptr<CThreadPool> CThreadPool::s_Instance;

bool ThreadPoolWorker::IsCancelled(const ThreadPoolWorker& worker)
{
    return worker.stop.load() != 0 || worker.cancel.load() != 0;
}

void CThreadPool::Create()
{
    if (!s_Instance)
        s_Instance = std::make_unique<CThreadPool>();
}

CThreadPool* CThreadPool::Instance()
{
    return s_Instance.get();
}

void CThreadPool::Destroy()
{
    if (s_Instance)
        s_Instance->Stop();
    s_Instance.reset();
}

CThreadPool::CThreadPool(unsigned workerCount)
    : m_WorkerCount(workerCount != 0 ? workerCount : GetProcessorCount())
{
}

CThreadPool::~CThreadPool()
{
    Stop();
}

bool CThreadPool::Start()
{
    if (m_Running)
        return false;
    std::vector<std::unique_ptr<WorkerSlot>> slots;
    for (unsigned i = 0; i < m_WorkerCount; ++i)
    {
        auto slot = std::make_unique<WorkerSlot>();
        slot->pool = this;
        slot->record.index = i;
        slots.push_back(std::move(slot));
    }
    {
        // Cancel and Wait may be walking the list from another thread.
        CCriticalSectionGuard workers(m_WorkerLock);
        CCriticalSectionGuard queue(m_QueueLock);
        m_Workers = std::move(slots);
    }
    for (auto& slot : m_Workers)
    {
        if (!slot->thread.Start(&CThreadPool::WorkerMain, slot.get()))
        {
            JoinAndDropWorkers();
            return false;
        }
    }
    m_Running = true;
    return true;
}

bool CThreadPool::Stop()
{
    if (!m_Running)
        return false;
    // All flags first, so the workers wind down side by side instead of one idle wait each.
    for (auto& slot : m_Workers)
        slot->record.stop = 1;
    for (auto& slot : m_Workers)
    {
        if (!slot->thread.Join())
            return false;
    }
    JoinAndDropWorkers();
    m_Running = false;
    return true;
}

void CThreadPool::JoinAndDropWorkers()
{
    for (auto& slot : m_Workers)
    {
        slot->record.stop = 1;
        slot->thread.Join();
    }
    // Cancel and Wait read the records under the worker lock, so they never see a freed one.
    CCriticalSectionGuard workers(m_WorkerLock);
    CCriticalSectionGuard queue(m_QueueLock);
    m_Queue.clear();
    m_QueuedIds.clear();
    m_Workers.clear();
}

bool CThreadPool::IsRunning() const
{
    return m_Running;
}

int CThreadPool::Enqueue(CTask* task)
{
    if (task == nullptr)
    {
        std::fputs("error can't enqueue empty task\n", stdout);
        return -1;
    }
    return EnqueueWithId(task, AtomicIncrement(&m_LastId));
}

int CThreadPool::EnqueueWithId(CTask* task, int id)
{
    if (task == nullptr)
        return -1;
    {
        CCriticalSectionGuard queue(m_QueueLock);
        if (!queue.Locked() || m_Queue.size() >= kMaxQueuedTasks)
            return -1;
        m_Queue.push_back({task, id});
        m_QueuedIds.insert(id);
    }
    return m_WakeUp.Signal() ? id : -1;
}

bool CThreadPool::Cancel(int id)
{
    CCriticalSectionGuard workers(m_WorkerLock);
    if (!workers.Locked())
        return false;
    CCriticalSectionGuard queue(m_QueueLock);
    if (!queue.Locked())
        return false;
    if (m_QueuedIds.count(id) != 0)
    {
        std::erase_if(m_Queue, [id](const QueueEntry& entry) { return entry.id == id; });
        m_QueuedIds.erase(id);
        return true;
    }
    for (auto& slot : m_Workers)
    {
        if (id != -1 && slot->record.currentTaskId == id)
            slot->record.cancel = 1;
    }
    return true;
}

bool CThreadPool::Wait(int id)
{
    for (;;)
    {
        {
            CCriticalSectionGuard workers(m_WorkerLock);
            if (!workers.Locked())
                return false;
            CCriticalSectionGuard queue(m_QueueLock);
            if (!queue.Locked())
                return false;
            if (!IsBusyLocked(id))
                return true;
        }
        SleepMs(kWaitPollMs);
    }
}

// Both the queue and the current ids are read under the queue lock, where a worker moves a task
// between them in one step: a task that runs again is never seen as neither queued nor running.
bool CThreadPool::IsBusyLocked(int id) const
{
    // -1 is what an idle worker holds and what a refused Enqueue returns: never a task.
    if (id == -1)
        return false;
    if (m_QueuedIds.count(id) != 0)
        return true;
    return std::any_of(m_Workers.begin(), m_Workers.end(),
                       [id](const auto& slot) { return slot->record.currentTaskId == id; });
}

void CThreadPool::WorkerMain(void* argument)
{
    auto* slot = static_cast<WorkerSlot*>(argument);
    slot->pool->RunWorker(slot->record);
}

void CThreadPool::RunWorker(ThreadPoolWorker& record)
{
    while (record.stop == 0)
    {
        QueueEntry entry;
        if (!TakeTask(record, entry))
        {
            if (m_WakeUp.Wait(kIdleWaitMs) == 0)
                std::abort();
            continue;
        }
        if (record.stop != 0)
        {
            FinishTask(record, entry, false);
            break;
        }
        const bool runAgain = entry.task->Run(record);
        FinishTask(record, entry, runAgain);
    }
}

bool CThreadPool::TakeTask(ThreadPoolWorker& record, QueueEntry& entry)
{
    LockOrAbort(m_QueueLock);
    const bool took = !m_Queue.empty();
    if (took)
    {
        entry = m_Queue.front();
        m_Queue.pop_front();
        m_QueuedIds.erase(m_QueuedIds.find(entry.id));
        record.currentTaskId = entry.id;
        record.cancel = 0;
    }
    UnlockOrAbort(m_QueueLock);
    return took;
}

void CThreadPool::FinishTask(ThreadPoolWorker& record, const QueueEntry& entry, bool runAgain)
{
    // A cancelled task asking to run again would undo the cancel, and its owner's Wait would
    // never see it end; it is not queued again.
    bool queued = false;
    LockOrAbort(m_QueueLock);
    if (runAgain && !ThreadPoolWorker::IsCancelled(record) && m_Queue.size() < kMaxQueuedTasks)
    {
        m_Queue.push_back(entry);
        m_QueuedIds.insert(entry.id);
        queued = true;
    }
    record.currentTaskId = -1;
    UnlockOrAbort(m_QueueLock);
    if (queued)
        m_WakeUp.Signal();
}
} // namespace hx::mt
