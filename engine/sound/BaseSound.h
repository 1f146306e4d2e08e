#pragma once

#include <cstdint>
#include <vector>

#include "engine/misc/FixedString.h"

namespace hx
{
class CTimer;
}

namespace hx::sound
{
// A sound's settings and its timed changes: volume, pan, priority, repeat count, volume group,
// volume fades, one pan slide and one delayed stop. Every timer lives in the audio manager's
// clock group, so pausing that group holds every fade. Main thread only.
class CBaseSound
{
public:
    // A timed change: from start to end ms on its own timer, applying delta in shares that add up
    // to exactly delta whatever the frame times. Owns its timer; a copy clones it.
    struct Fade
    {
        Fade();
        Fade(float start, float end, float delta);
        Fade(const Fade& other);
        Fade& operator=(const Fade& other);
        ~Fade();

        bool IsActive() const { return start != end; }
        float Now() const;
        // The part of delta due from the last frame's time to now; moves last to now.
        float TakeShare();

        CTimer* timer = nullptr;
        float start = 0.0f;
        float end = 0.0f;
        float last = 0.0f;
        float delta = 0.0f;
    };

    CBaseSound() = default;
    CBaseSound(const CBaseSound&) = default;
    CBaseSound& operator=(const CBaseSound&) = default;
    virtual ~CBaseSound() = default;

    // fade 0 with delay 0 means at once; otherwise a fade is queued on a new timer.
    virtual void ChangeVolume(float delta, float fade, float delay);
    void SetVolume(float volume, float fade, float delay);
    // -2 keeps the value; a negative value becomes 0.
    virtual void SetPriority(int priority);
    // -2 keeps the value; any other negative value becomes -1 (loop).
    virtual void SetRepeat(int repeat);
    // -2 keeps the pan; the value is clamped to -1..1.
    virtual void SetPan(float pan, float fade, float delay);
    // Playback speed is not supported; kept for the declarations that name it.
    virtual void SetSpeed(float speed);

    bool IsStopped() const { return m_stopped; }
    int GetPriority() const { return m_priority; }
    int GetRepeat() const { return m_repeat; }
    float GetVolume() const { return m_volume; }
    float GetPan() const { return m_pan; }
    const NameKey& GetGroupName() const { return m_groupName; }
    void SetGroupName(const NameKey& group) { m_groupName = group; }

    // master/100 x group/100 x volume, clamped to 0..100 and truncated.
    int ComputeGain() const;

protected:
    // Runs the fades for this frame, then applies the gain when a fade or slide ran.
    void UpdateFades();
    virtual void Stop(float fade);
    virtual void ApplyGain() {}
    void PauseFadeTimers(bool pause);

    bool m_stopped = false;
    int m_priority = 0;
    int m_repeat = 1;
    float m_volume = 100.0f;
    float m_pan = 0.0f;
    std::vector<Fade> m_volumeFades;
    Fade m_panSlide;
    Fade m_stopCountdown;
    NameKey m_groupName;
};
} // namespace hx::sound
