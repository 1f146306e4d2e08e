/*
 * Counts frame time against the bound clip's duration and, depending on the drive, either lets the
 * container advance itself or sets the time explicitly. Bind comes before Start and clears the
 * done flag, which a restart leaves alone.
 */
#include "game/hog/kit/ClipTimer.h"

#include "engine/core/TimeSystem.h"
#include "qe/ClipObject.h"

#include <algorithm>

namespace hx::game
{
void CClipTimer::Bind(qe::CClipObject* clip)
{
    m_Clip = clip;
    m_Duration = clip != nullptr ? std::max(clip->GetDuration(), 0) : 0;
    m_Elapsed = 0;
    m_Running = false;
    m_Done = false;
}

void CClipTimer::Start()
{
    m_Elapsed = 0;
    m_Running = true;
    if (m_Clip == nullptr)
        return;
    m_Clip->GetClip().SetTime(0);
    m_Clip->GetClip().Play();
}

bool CClipTimer::Update()
{
    if (!m_Running)
        return false;
    m_Elapsed += std::max(CTimeSystem::Instance().GetFrameDelta(), 0);
    if (m_Drive == Drive::kSetTime)
    {
        // Clamped before it is set, so a 1000 ms clip at 990 ends exactly on 1000 after a 16 ms
        // frame.
        m_Elapsed = std::min(m_Elapsed, m_Duration);
        if (m_Clip != nullptr)
        {
            m_Clip->SetTime(m_Elapsed);
            m_Clip->GetClip().Update();
        }
    }
    else if (m_Elapsed < m_Duration && m_Clip != nullptr)
        m_Clip->GetClip().Update();
    if (m_Elapsed < m_Duration)
        return true;
    m_Running = false;
    m_Done = true;
    return false;
}
} // namespace hx::game
