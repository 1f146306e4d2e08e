/*
 * Turns readings of the time source into whole-millisecond steps and sends them down the tree of
 * groups and timers. The clock's two sets own the objects, while groups link to each other and to
 * their timers by raw pointers, so creation and destruction must keep both sides in step.
 * m_PauseOffset is what separates clock time from the source's reading.
 */
#include "engine/core/TimeSystem.h"

#include <atomic>
#include <cmath>

#include "engine/core/TimeSource.h"

namespace hx
{
namespace
{
// Read by the sound device-change thread.
std::atomic<std::uint32_t> g_PublishedTime{0};
} // namespace

CTimeSystem& CTimeSystem::Instance()
{
    static CTimeSystem* clock = new CTimeSystem();
    return *clock;
}

CTimeSystem::CTimeSystem()
{
    CTimeSource::Init();
    // m_Root is still null during this call, so the root ends up without a parent.
    m_Root = CreateGroup("", nullptr);
    // The offset is applied here as in Update, so the first frame delta is the real time since
    // construction rather than 20 ms short of it (and never negative).
    m_CurrentTime = std::int64_t(std::trunc(CTimeSource::ReadMs() - m_PauseOffset));
}

CTimeSystem::~CTimeSystem() = default;

void CTimeSystem::Update()
{
    const double t = CTimeSource::ReadMs() - m_PauseOffset;
    // Taken before m_CurrentTime is replaced. The dropped fraction comes back in a later step:
    // from 980, t = 996.7 gives 16 and stores 996, then t = 1013.4 gives 17.
    const std::int64_t d = std::int64_t(std::trunc(t - double(m_CurrentTime)));
    m_CurrentTime = std::int64_t(std::trunc(t));
    g_PublishedTime = std::uint32_t(m_CurrentTime);
    m_Root->Update(std::int32_t(d));
    m_FrameDelta = m_Root->Delta();
}

void CTimeSystem::PauseAll(bool pause)
{
    const std::uint8_t before = m_Root->PauseCount();
    m_Root->Pause(pause);
    if (!pause && before != 0 && m_Root->PauseCount() == 0)
    {
        const double now = CTimeSource::ReadMs();
        // Maps the present reading onto the stored time: with 996 stored and a reading of 5000,
        // the offset becomes 4004, and a reading of 5016 then yields 1012, a step of 16.
        m_PauseOffset = now - double(m_CurrentTime);
        m_CurrentTime = std::int64_t(std::trunc(now - m_PauseOffset));
    }
}

CTimerGroup* CTimeSystem::CreateGroup(const char* name, CTimerGroup* parent)
{
    if (parent == nullptr)
    {
        parent = m_Root;
    }
    auto group = std::make_unique<CTimerGroup>(*this, name, parent);
    CTimerGroup* raw = group.get();
    m_Groups.insert(std::move(group));
    if (parent != nullptr)
    {
        parent->m_Children.insert(raw);
    }
    return raw;
}

bool CTimeSystem::HoldsGroup(const CTimerGroup* group) const
{
    return m_Groups.find(group) != m_Groups.end();
}

bool CTimeSystem::DestroyGroup(CTimerGroup* group)
{
    auto found = m_Groups.find(group);
    // The membership test comes before any access through group, so an unknown pointer is compared
    // but not dereferenced.
    if (group == m_Root || found == m_Groups.end() || !group->m_Timers.empty() || !group->m_Children.empty())
    {
        return false;
    }
    if (group->m_Parent != nullptr)
    {
        group->m_Parent->m_Children.erase(group);
    }
    m_Groups.erase(found);
    return true;
}

CTimer* CTimeSystem::CreateTimer(CTimerGroup* group)
{
    if (group == nullptr)
    {
        group = m_Root;
    }
    auto timer = std::make_unique<CTimer>();
    timer->m_Group = group;
    CTimer* raw = timer.get();
    m_Timers.insert(std::move(timer));
    group->m_Timers.insert(raw);
    return raw;
}

bool CTimeSystem::HoldsTimer(const CTimer* timer) const
{
    return m_Timers.find(timer) != m_Timers.end();
}

void CTimeSystem::DestroyTimer(CTimer* timer)
{
    auto found = m_Timers.find(timer);
    if (found == m_Timers.end())
    {
        return;
    }
    // Unlinked first, because erasing the owning entry below frees the timer.
    timer->m_Group->m_Timers.erase(timer);
    m_Timers.erase(found);
}

std::uint32_t CTimeSystem::GetPublishedTime()
{
    return g_PublishedTime;
}

CTimer* CreateTimer(CTimerGroup* group)
{
    return CTimeSystem::Instance().CreateTimer(group);
}

void DestroyTimer(CTimer* timer)
{
    CTimeSystem::Instance().DestroyTimer(timer);
}

void ReleaseTimer(CTimer*& timer)
{
    if (timer != nullptr)
    {
        DestroyTimer(timer);
        timer = nullptr;
    }
}

double GetTimeMs()
{
    return CTimeSource::GetTimeMs();
}
} // namespace hx
