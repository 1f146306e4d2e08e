#pragma once

#include "engine/sound/BaseSound.h"
#include "engine/sound/openalpool/OpenALPool.h"

namespace hx::sound
{
class CSoundType;

// One playing sound: a copy of its type's settings bound to one source slot while it has one.
// Made and owned by the audio manager, which erases it once stopped; that hands the slot back.
// Main thread only.
class CSound : public CBaseSound
{
public:
    explicit CSound(CSoundType& type);
    ~CSound() override;
    // A sound holds a slot: it is never copied.
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    void ChangeVolume(float delta, float fade, float delay) override;
    void SetPriority(int priority) override;
    void SetPan(float pan, float fade, float delay) override;
    void SetSpeed(float speed) override;

    // -2.0 / -2 keep the current values; the fifth value is not used.
    bool Play(float pan, float volume, int priority, int repeat, float unused = -2.0f);
    void Stop(float fade) override;
    void Pause();
    void Resume();
    void Update();
    void ApplyGain() override;
    void Seek(double seconds);

    bool IsPaused() const { return m_pauseDepth != 0; }
    int GetPauseDepth() const { return m_pauseDepth; }
    double GetLength() const;
    CSoundType& GetType() const { return *m_type; }
    COpenALPool::Slot* GetSlot() const { return m_slot; }

private:
    void OnSourceFinished();
    void CheckFinished();

    CSoundType* m_type;
    COpenALPool::Slot* m_slot = nullptr;
    int m_pauseDepth = 0;
};
} // namespace hx::sound
