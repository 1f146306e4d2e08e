#include "engine/sound/Sound.h"

#include <algorithm>

#include "engine/sound/SoundType.h"

namespace hx::sound
{
CSound::CSound(CSoundType& type) : CBaseSound(static_cast<const CBaseSound&>(type)), m_type(&type) {}

CSound::~CSound()
{
    COpenALPool::ReleaseSlot(m_slot);
}

void CSound::ChangeVolume(float delta, float fade, float delay)
{
    CBaseSound::ChangeVolume(delta, fade, delay);
    ApplyGain();
}

void CSound::SetPriority(int priority)
{
    CBaseSound::SetPriority(priority);
    ApplyGain();
}

void CSound::SetPan(float pan, float fade, float delay)
{
    CBaseSound::SetPan(pan, fade, delay);
    ApplyGain();
}

void CSound::SetSpeed(float speed)
{
    CBaseSound::SetSpeed(speed);
    ApplyGain();
}

bool CSound::Play(float pan, float volume, int priority, int repeat, float)
{
    if (m_slot != nullptr)
    {
        COpenALPool::ReleaseSlot(m_slot);
        m_slot = nullptr;
    }
    m_slot = m_type->AcquireSlot();
    if (m_slot == nullptr)
        return false;
    // Held paused while it is set up, so that the finished test leaves the silent source alone.
    m_pauseDepth = 1;
    SetPan(pan, 0.0f, 0.0f);
    if (volume != -2.0f)
        m_volume = std::min(std::max(volume, 0.0f), 100.0f);
    CBaseSound::SetPriority(priority);
    CBaseSound::SetRepeat(repeat);
    m_type->OnStarted();
    COpenALPool::SetGain(m_slot, static_cast<float>(ComputeGain()) / 100.0f);
    COpenALPool::SetLoop(m_slot, m_repeat == -1);
    COpenALPool::Start(m_slot);
    m_pauseDepth = 0;
    return true;
}

void CSound::Stop(float fade)
{
    if (fade <= 0.0f && !m_stopped && m_pauseDepth == 0)
        m_type->OnHalted();
    CBaseSound::Stop(fade);
}

void CSound::Pause()
{
    // A stopped sound has left the type's count already; it only waits to be erased.
    if (m_slot == nullptr || m_stopped)
        return;
    if (m_pauseDepth == 0)
        m_type->OnHalted();
    PauseFadeTimers(true);
    if (++m_pauseDepth == 1)
        COpenALPool::Pause(m_slot);
}

void CSound::Resume()
{
    if (m_slot == nullptr || m_pauseDepth == 0 || m_stopped)
        return;
    // A sound that was paused is not a new start: the type's limits on starts do not apply, and
    // the sound goes on rather than being cut off by them.
    PauseFadeTimers(false);
    m_pauseDepth = std::max(m_pauseDepth - 1, 0);
    if (m_pauseDepth == 0)
    {
        m_type->OnStarted();
        COpenALPool::Resume(m_slot);
    }
}

void CSound::CheckFinished()
{
    if (m_slot != nullptr)
    {
        if (m_pauseDepth == 0 && COpenALPool::IsFinished(m_slot))
            OnSourceFinished();
    }
    else
    {
        Stop(0.0f);
    }
}

void CSound::ApplyGain()
{
    if (m_slot != nullptr)
        COpenALPool::SetGain(m_slot, static_cast<float>(ComputeGain()) / 100.0f);
    CheckFinished();
}

void CSound::Update()
{
    if (m_slot != nullptr)
        COpenALPool::UpdateState(m_slot);
    CheckFinished();
    if (!m_stopped)
        UpdateFades();
}

void CSound::OnSourceFinished()
{
    if (m_stopped)
    {
        Stop(0.0f);
        return;
    }
    if (m_repeat == -1)
    {
        // A loop rewinds inside its slot and never finishes there: a finished loop means its
        // file yields no audio or its stream broke, and a silent loop must not hold its slot.
        Stop(0.0f);
        return;
    }
    --m_repeat;
    if (m_repeat > 0)
    {
        m_type->OnHalted();
        Play(-2.0f, -2.0f, -2, -2);
        return;
    }
    Stop(0.0f);
}

void CSound::Seek(double seconds)
{
    if (m_slot != nullptr)
        COpenALPool::Seek(m_slot, seconds);
}

double CSound::GetLength() const
{
    return m_type->GetLength();
}
} // namespace hx::sound
