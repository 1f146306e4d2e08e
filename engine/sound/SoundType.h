#pragma once

#include <string>

#include "engine/sound/BaseSound.h"
#include "engine/sound/openalpool/OpenALPool.h"

namespace hx::sound
{
// One declared sound: its file, its limits on concurrent playing, and the settings that new
// sounds copy. Owned by the audio manager. Main thread only.
class CSoundType : public CBaseSound
{
public:
    CSoundType();
    CSoundType(const CSoundType& other);
    CSoundType& operator=(const CSoundType& other);
    ~CSoundType() override;

    // Stores the maximum, then the path when the file exists; false when it does not.
    bool SetFile(const char* path, int maxConcurrent);
    void SetDelay(float ms) { m_delay = ms; }
    // Length in ms: -1 until a sound of the type has started once.
    double GetLength() const { return m_length; }
    const std::string& GetFile() const { return m_file; }
    int GetPlayingCount() const { return m_playing; }

    // Fewer than the maximum playing (unless unlimited), and the delay since the last start over.
    bool MayPlay() const;
    // A slot streaming the type's file, or null.
    COpenALPool::Slot* AcquireSlot();

    // Bookkeeping of the sounds made from this type.
    void OnStarted();
    void OnHalted();

private:
    float TimerTime() const;

    std::string m_file;
    double m_length = -1.0;
    int m_playing = 0;
    int m_maxConcurrent = -1;
    float m_lastStart = 0.0f;
    float m_delay = -1.0f;
    CTimer* m_timer = nullptr;
};
} // namespace hx::sound
