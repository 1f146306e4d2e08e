/*
 * Holds a sound's settings and carries out its timed changes. SetVolume, ChangeVolume, SetPan and
 * Stop either act at once or set up a Fade on its own timer. UpdateFades, meant to run once per
 * frame, then takes the share due since the previous call and feeds it back through the immediate
 * path of the setters. ComputeGain combines the resulting volume with the manager's master and
 * group volumes.
 */
#include "engine/sound/BaseSound.h"

#include <algorithm>

#include "engine/core/TimeSystem.h"
#include "engine/core/Timer.h"
#include "engine/sound/AudioManager.h"

namespace hx::sound
{
namespace
{
CTimer* NewTimer()
{
    return CreateTimer(AudioManager::Instance().GetClockGroup());
}

float Clamp(float value, float lo, float hi)
{
    return std::min(std::max(value, lo), hi);
}
} // namespace

// --- fades -------------------------------------------------------------------------------------

CBaseSound::Fade::Fade() : timer(NewTimer())
{
    start = end = last = Now() - 1000.0f;
}

CBaseSound::Fade::Fade(float startMs, float endMs, float change)
    : timer(NewTimer()), start(startMs), end(endMs), last(startMs), delta(change)
{
}

CBaseSound::Fade::Fade(const Fade& other)
    : timer(other.timer ? other.timer->Clone() : nullptr), start(other.start), end(other.end),
      last(other.last), delta(other.delta)
{
}

CBaseSound::Fade& CBaseSound::Fade::operator=(const Fade& other)
{
    if (this == &other)
        return *this;
    // Cloned before the old timer is released. Fade has no move operations, so erasing from
    // m_volumeFades also shifts the later fades through here and clones their timers.
    CTimer* clone = other.timer ? other.timer->Clone() : nullptr;
    ReleaseTimer(timer);
    timer = clone;
    start = other.start;
    end = other.end;
    last = other.last;
    delta = other.delta;
    return *this;
}

CBaseSound::Fade::~Fade()
{
    ReleaseTimer(timer);
}

float CBaseSound::Fade::Now() const
{
    return timer ? static_cast<float>(timer->m_Elapsed) : 0.0f;
}

// With start 100, end 300 and delta -40, calls at 150, 250 and 350 ms give -10, -20 and -10. The
// caller must drop the fade once last has reached end: a further call could take back part of the
// change, or add the whole delta again when start equals end.
float CBaseSound::Fade::TakeShare()
{
    const float now = Now();
    float share = 0.0f;
    if (now >= start)
    {
        if (end == start)
            share = delta; // a fade of no length lands whole at its delay (then it is done)
        else
            share = delta * (std::min(now, end) - std::max(last, start)) / (end - start);
    }
    last = now;
    return share;
}

// --- settings ----------------------------------------------------------------------------------

void CBaseSound::ChangeVolume(float delta, float fade, float delay)
{
    if (fade == 0.0f && delay == 0.0f)
    {
        m_volume = Clamp(m_volume + delta, 0.0f, 100.0f);
        return;
    }
    m_volumeFades.emplace_back(delay, delay + fade, delta);
}

void CBaseSound::SetVolume(float volume, float fade, float delay)
{
    // Drops queued fades so that only the new change runs. Its delta is measured from the current
    // volume: going from 80 to 30 gives -50.
    m_volumeFades.clear();
    const float target = Clamp(volume, 0.0f, 100.0f);
    ChangeVolume(target - m_volume, fade, delay);
}

void CBaseSound::SetPriority(int priority)
{
    if (priority == -2)
        return;
    m_priority = priority < 0 ? 0 : priority;
}

void CBaseSound::SetRepeat(int repeat)
{
    if (repeat == -2)
        return;
    m_repeat = repeat < 0 ? -1 : repeat;
}

void CBaseSound::SetPan(float pan, float fade, float delay)
{
    if (pan == -2.0f)
        return;
    const float target = Clamp(pan, -1.0f, 1.0f);
    // UpdateFades feeds the slide's shares through this branch, so it must leave m_panSlide alone.
    if (fade == 0.0f && delay == 0.0f)
    {
        m_pan = target;
        return;
    }
    m_panSlide = Fade(delay, delay + fade, target - m_pan);
}

void CBaseSound::SetSpeed(float) {}

int CBaseSound::ComputeGain() const
{
    AudioManager& manager = AudioManager::Instance();
    // For example, master 100, group 50 and volume 75 give 37.5, returned as 37.
    const float g =
        manager.GetMasterVolume() / 100.0f * (manager.GetGroupVolume(m_groupName) / 100.0f * m_volume);
    if (g < 0.0f)
        return 0;
    if (g > 100.0f)
        return 100;
    return static_cast<int>(g);
}

// --- timed changes -----------------------------------------------------------------------------

void CBaseSound::Stop(float fade)
{
    if (fade > 0.0f)
    {
        // This fade has no delta and only measures time; a caller that wants the volume to fall
        // meanwhile sets that fade itself, as AudioManager::StopSound does.
        m_stopCountdown = Fade(0.0f, fade, 0.0f);
        return;
    }
    m_stopped = true;
    SetRepeat(0);
}

void CBaseSound::PauseFadeTimers(bool pause)
{
    // The stop countdown keeps running: a sound stopped with a fade stops on time even if paused.
    for (Fade& fade : m_volumeFades)
        fade.timer->Pause(pause);
    m_panSlide.timer->Pause(pause);
}

void CBaseSound::UpdateFades()
{
    // Read before the loop: the last fade may finish and empty the vector, and its final share
    // must still reach ApplyGain.
    const bool hadVolumeFades = !m_volumeFades.empty();
    for (size_t i = 0; i < m_volumeFades.size();)
    {
        const float share = m_volumeFades[i].TakeShare();
        const bool done = m_volumeFades[i].last >= m_volumeFades[i].end;
        if (done)
            m_volumeFades.erase(m_volumeFades.begin() + static_cast<long>(i));
        else
            ++i;
        // SetVolume would not do here, as it clears the fades this loop is still walking.
        ChangeVolume(share, 0.0f, 0.0f);
    }

    const bool panActive = m_panSlide.IsActive();
    if (panActive)
    {
        const float share = m_panSlide.TakeShare();
        SetPan(m_pan + share, 0.0f, 0.0f);
        if (m_panSlide.last >= m_panSlide.end)
            m_panSlide = Fade();
    }

    if (m_stopCountdown.IsActive())
    {
        m_stopCountdown.last = m_stopCountdown.Now();
        if (m_stopCountdown.last >= m_stopCountdown.end)
        {
            m_stopCountdown = Fade();
            Stop(0.0f);
            return;
        }
    }

    if (hadVolumeFades || panActive)
        ApplyGain();
}
} // namespace hx::sound
