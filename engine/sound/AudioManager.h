#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/misc/FixedString.h"
#include "engine/misc/NameIndex.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundType.h"

namespace hx
{
class CTimerGroup;
}

namespace hx::sound
{
class SoundDeclarationTable;
struct SoundDeclaration;
} // namespace hx::sound

namespace hx
{
// The one object through which the program plays sound. Sounds are started by declared id and
// addressed afterwards by the handle returned (a positive integer, never reused; 0 = not
// started). Volumes are 0..100 per sound and per named volume group; pans -1..1; times are ms of
// the manager's clock group "AudioManager". In the start operations -2 keeps a declared value.
// Created on first use, never destroyed. Main thread only.
class AudioManager
{
public:
    static AudioManager& Instance();

    // ---- Start-up ----
    void SetLoadOnDemand(bool onDemand) { m_loadOnDemand = onDemand; }
    bool GetLoadOnDemand() const { return m_loadOnDemand; }
    // One sound type per declaration whose file exists; a later id replaces an earlier one.
    void RegisterSoundTypes(const sound::SoundDeclarationTable& table);
    bool RegisterSoundType(const sound::SoundDeclaration& record, sound::CSoundType& type);
    sound::CSoundType* FindSoundType(const NameKey& name);
    void AddGroup(const NameKey& group);
    // The application's developer level: above 2 the manager writes its statistics files.
    void SetDebugLevel(int level) { m_debugLevel = level; }

    // ---- Starting ----
    int PlaySound(const NameKey& name, float pan = -2.0f, float volume = -2.0f, int priority = -2,
                  int repeat = -2, float unused = -2.0f);
    int PlaySoundInGroup(const NameKey& name, const NameKey& group, float pan = -2.0f, float volume = -2.0f,
                         int priority = -2, int repeat = -2, float unused = -2.0f);

    // ---- By handle ----
    bool IsPlaying(int handle) const;
    bool StopSound(int handle, float fadeMs);
    bool SetSoundVolume(int handle, float volume, float fadeMs, float delayMs);
    float GetSoundVolume(int handle) const;
    float GetTypeVolume(int handle) const;
    double GetPlayingLength(int handle) const;
    bool PauseSound(int handle, bool pause);
    bool SeekSound(int handle, double seconds);
    // The sound itself, for diagnostics and tests; null when the handle is not playing.
    sound::CSound* FindSound(int handle);

    // ---- By declared name ----
    double GetSoundLength(const NameKey& name);
    int GetSoundRepeat(const NameKey& name);
    bool StopSoundsOfType(const NameKey& name, float fadeMs);

    // ---- By group and globally ----
    float GetGroupVolume(const NameKey& group) const;
    void SetGroupVolume(const NameKey& group, float volume);
    void StopGroup(const NameKey& group, float fadeMs);
    void PauseGroup(const NameKey& group, bool pause);
    void PauseAll(bool pause);
    void StopAll(float fadeMs);
    float GetMasterVolume() const { return m_masterVolume; }
    CTimerGroup* GetClockGroup() const { return m_clockGroup; }

    // Once per frame: erases stopped sounds, updates the others, writes statistics.
    void Update();

private:
    struct KeyLess
    {
        bool operator()(const NameKey& a, const NameKey& b) const { return a.Compare(b) < 0; }
    };

    AudioManager();
    int StartSound(const NameKey& name, const NameKey* group, float pan, float volume, int priority,
                   int repeat);
    void WriteStatistics();

    float m_masterVolume = 100.0f;
    CTimerGroup* m_clockGroup = nullptr;
    std::map<int, sound::CSound> m_sounds;
    std::map<NameKey, float, KeyLess> m_groupVolumes;
    int m_handleCounter = 0;
    std::map<NameKey, sound::CSoundType, KeyLess> m_types;
    // Name -> position in m_typeList, over the map's own keys (map nodes never move).
    CNameIndex m_typeIndex;
    std::vector<sound::CSoundType*> m_typeList;
    bool m_loadOnDemand = true;
    int m_debugLevel = 0;
    bool m_statsTimeSet = false;
    double m_lastStatsTime = 0.0;
    std::uint8_t m_statsCounter = 0;
};
} // namespace hx
