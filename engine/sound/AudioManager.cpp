/*
 * Starts, controls and retires sounds. Declarations become types in m_types, which m_typeIndex and
 * m_typeList make searchable by name, so they must be registered before a name can be played.
 * Starting a sound finds its type, builds a CSound in m_sounds and returns the map key as the
 * handle for later calls. Stopping a sound does not remove its entry: Update, meant to run each
 * frame, erases it once IsStopped is true. Types stay at a fixed address in their map, and the
 * lookups and comparisons rely on that.
 */
#include "engine/sound/AudioManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/TimeSystem.h"
#include "engine/core/TimerGroup.h"
#include "engine/misc/NameLookups.h"
#include "engine/sound/SoundDeclarationTable.h"
#include "engine/sound/openalpool/OpenALPool.h"

namespace hx
{
using sound::COpenALPool;
using sound::CSound;
using sound::CSoundType;

namespace
{
constexpr double kStatisticsIntervalMs = 5000.0;
constexpr int kStatisticsDebugLevel = 2;
} // namespace

AudioManager& AudioManager::Instance()
{
    // Lives until the process ends: sounds may still be referenced by objects torn down at exit.
    static AudioManager* instance = new AudioManager();
    return *instance;
}

// Nothing called from here may create a Fade: its timer comes from NewTimer, which calls
// Instance() and would re-enter the unfinished initialization.
AudioManager::AudioManager()
{
    CTimeSystem& clock = CTimeSystem::Instance();
    m_clockGroup = clock.CreateGroup("AudioManager", clock.GetRootGroup());
    COpenALPool::Init(true);
}

// --- start-up ----------------------------------------------------------------------------------

void AudioManager::AddGroup(const NameKey& group)
{
    // A known group is left alone, so registering further sounds of a group does not reset a
    // volume set earlier.
    m_groupVolumes.try_emplace(group, 100.0f);
}

bool AudioManager::RegisterSoundType(const sound::SoundDeclaration& record, CSoundType& type)
{
    if (!type.SetFile(record.file.c_str(), record.maxConcurrent))
        return false;
    AddGroup(record.group);
    type.SetGroupName(record.group);
    type.SetPan(record.balance, 0.0f, 0.0f);
    type.SetVolume(record.volume, 0.0f, 0.0f);
    type.SetPriority(record.priority);
    type.SetRepeat(record.repeat);
    type.SetDelay(record.delay);
    type.SetSpeed(record.speed);
    return true;
}

void AudioManager::RegisterSoundTypes(const sound::SoundDeclarationTable& table)
{
    const std::uint32_t count = table.GetCount();
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const sound::SoundDeclaration& record = table.GetRecord(i);
        // Filled as a local first, so a record that fails leaves an earlier type of the same id
        // untouched.
        CSoundType type;
        if (!RegisterSoundType(record, type))
            continue;
        // Assigned in place: a sound already made from an earlier type of this id keeps a valid type.
        auto it = m_types.find(record.id);
        if (it == m_types.end())
        {
            auto added = m_types.emplace(record.id, type).first;
            // The position is the list's size before the push, so these two lines must keep their
            // order: the first new id gets 0, the second 1.
            m_typeIndex.Add(added->first, std::uint32_t(m_typeList.size()));
            m_typeList.push_back(&added->second);
        }
        else
            it->second = type;
    }
}

CSoundType* AudioManager::FindSoundType(const NameKey& name)
{
    if (name.Empty())
        return nullptr;
    names::ReportLookup(names::Kind::Sound, name.View());
    // Matched by text as the map orders it; the probe's cached hash plays no part.
    const std::uint32_t found = m_typeIndex.FindText(name.TextBytes(), name.Length(), name.CachedHash());
    return found == CNameIndex::kNone ? nullptr : m_typeList[found];
}

// --- starting ----------------------------------------------------------------------------------

int AudioManager::StartSound(const NameKey& name, const NameKey* group, float pan, float volume, int priority,
                             int repeat)
{
    CSoundType* type = FindSoundType(name);
    if (type == nullptr || !type->MayPlay())
        return 0;
    const int handle = ++m_handleCounter;
    // Built from the type inside m_types, not from a local copy; StopSoundsOfType and
    // WriteStatistics later match sounds to types by address.
    auto [it, inserted] = m_sounds.try_emplace(handle, *type);
    CSound& sound = it->second;
    if (group != nullptr)
        sound.SetGroupName(*group);
    if (!sound.Play(pan, volume, priority, repeat))
    {
        m_sounds.erase(it);
        return 0;
    }
    // Started while the game is paused: it waits for as many resumes as there are pause levels.
    const int depth = m_clockGroup->GetPauseDepth();
    for (int i = 0; i < depth; ++i)
        sound.Pause();
    return handle;
}

int AudioManager::PlaySound(const NameKey& name, float pan, float volume, int priority, int repeat, float)
{
    return StartSound(name, nullptr, pan, volume, priority, repeat);
}

int AudioManager::PlaySoundInGroup(const NameKey& name, const NameKey& group, float pan, float volume,
                                   int priority, int repeat, float)
{
    return StartSound(name, &group, pan, volume, priority, repeat);
}

// --- by handle ---------------------------------------------------------------------------------

CSound* AudioManager::FindSound(int handle)
{
    auto it = m_sounds.find(handle);
    return it == m_sounds.end() ? nullptr : &it->second;
}

bool AudioManager::IsPlaying(int handle) const
{
    // Tests for the map entry only: a stopped sound still counts as playing until Update erases
    // it.
    return m_sounds.count(handle) != 0;
}

// Fades the volume to 0 and asks for the stop after the same fadeMs, so a sound at volume 80
// stopped with 400 ms loses those 80 over the 400 ms. The entry is not erased here, which lets
// StopAll and StopSoundsOfType call this while iterating over m_sounds.
bool AudioManager::StopSound(int handle, float fadeMs)
{
    CSound* sound = FindSound(handle);
    if (sound == nullptr)
        return false;
    SetSoundVolume(handle, 0.0f, fadeMs, 0.0f);
    sound->Stop(fadeMs);
    return true;
}

bool AudioManager::SetSoundVolume(int handle, float volume, float fadeMs, float delayMs)
{
    CSound* sound = FindSound(handle);
    if (sound == nullptr)
        return false;
    sound->SetVolume(volume, fadeMs, delayMs);
    return true;
}

float AudioManager::GetSoundVolume(int handle) const
{
    auto it = m_sounds.find(handle);
    // An unknown handle gives 0, the same as a silenced sound; IsPlaying tells the two apart.
    return it == m_sounds.end() ? 0.0f : it->second.GetVolume();
}

float AudioManager::GetTypeVolume(int handle) const
{
    auto it = m_sounds.find(handle);
    return it == m_sounds.end() ? 0.0f : it->second.GetType().GetVolume();
}

double AudioManager::GetPlayingLength(int handle) const
{
    auto it = m_sounds.find(handle);
    return it == m_sounds.end() ? 0.0 : it->second.GetLength();
}

bool AudioManager::PauseSound(int handle, bool pause)
{
    CSound* sound = FindSound(handle);
    if (sound == nullptr)
        return false;
    if (pause)
        sound->Pause();
    else
        sound->Resume();
    return true;
}

bool AudioManager::SeekSound(int handle, double seconds)
{
    CSound* sound = FindSound(handle);
    if (sound == nullptr)
        return false;
    sound->Seek(seconds);
    return true;
}

// --- by declared name --------------------------------------------------------------------------

double AudioManager::GetSoundLength(const NameKey& name)
{
    CSoundType* type = FindSoundType(name);
    return type == nullptr ? 0.0 : type->GetLength();
}

int AudioManager::GetSoundRepeat(const NameKey& name)
{
    CSoundType* type = FindSoundType(name);
    return type == nullptr ? 0 : type->GetRepeat();
}

// Returns whether the name has a registered type, not whether a sound was stopped: the result is
// also true when none of that type is playing.
bool AudioManager::StopSoundsOfType(const NameKey& name, float fadeMs)
{
    CSoundType* type = FindSoundType(name);
    if (type == nullptr)
        return false;
    for (auto& [handle, sound] : m_sounds)
        if (&sound.GetType() == type)
            StopSound(handle, fadeMs);
    return true;
}

// --- groups ------------------------------------------------------------------------------------

float AudioManager::GetGroupVolume(const NameKey& group) const
{
    auto it = m_groupVolumes.find(group);
    return it == m_groupVolumes.end() ? 100.0f : it->second;
}

void AudioManager::SetGroupVolume(const NameKey& group, float volume)
{
    AddGroup(group);
    m_groupVolumes[group] = std::min(std::max(volume, 0.0f), 100.0f);
    // Every sound applies its gain again, not just those of this group. ComputeGain reads the
    // stored group volume, so that has to be set first.
    for (auto& [handle, sound] : m_sounds)
        sound.ApplyGain();
}

void AudioManager::StopGroup(const NameKey& group, float fadeMs)
{
    for (auto& [handle, sound] : m_sounds)
        if (sound.GetGroupName().Equals(group))
            sound.Stop(fadeMs);
}

void AudioManager::PauseGroup(const NameKey& group, bool pause)
{
    for (auto& [handle, sound] : m_sounds)
    {
        if (!sound.GetGroupName().Equals(group))
            continue;
        // Only sounds whose state differs are touched, so a repeated pause does not add a level
        // that would need another resume. PauseSound and PauseAll make no such check.
        if (pause && !sound.IsPaused())
            sound.Pause();
        else if (!pause && sound.IsPaused())
            sound.Resume();
    }
}

void AudioManager::PauseAll(bool pause)
{
    for (auto& [handle, sound] : m_sounds)
    {
        if (pause)
            sound.Pause();
        else
            sound.Resume();
    }
}

void AudioManager::StopAll(float fadeMs)
{
    for (auto& [handle, sound] : m_sounds)
        StopSound(handle, fadeMs);
}

// --- per frame ---------------------------------------------------------------------------------

void AudioManager::Update()
{
    for (auto it = m_sounds.begin(); it != m_sounds.end();)
    {
        // Checked before updating, so a sound that stops during its own Update keeps its handle
        // until the next call. The erase yields the following element, so the loop must not
        // advance again.
        if (it->second.IsStopped())
        {
            it = m_sounds.erase(it);
            continue;
        }
        it->second.Update();
        ++it;
    }
    if (m_debugLevel > kStatisticsDebugLevel)
        WriteStatistics();
}

void AudioManager::WriteStatistics()
{
    const double now = GetTimeMs();
    // The first call only sets the starting time. If that was 1000 ms, a call at 6000 is still too
    // early, since the interval must be exceeded; the next one after it writes a file.
    if (!m_statsTimeSet)
    {
        m_statsTimeSet = true;
        m_lastStatsTime = now;
        return;
    }
    if (now - m_lastStatsTime <= kStatisticsIntervalMs)
        return;
    // Moved on before the file is opened, so a failed open is not retried until another interval
    // has passed.
    m_lastStatsTime = now;
    char name[32];
    // The counter is eight bits wide: after 255 it returns to 0 and mode "w" overwrites the
    // earlier files, which limits them to 256 names.
    std::snprintf(name, sizeof(name), "sound_stat_%03u.txt", unsigned(m_statsCounter++));
    std::FILE* file = std::fopen(name, "w");
    if (file == nullptr)
        return;
    for (const auto& [id, type] : m_types)
    {
        int count = 0;
        for (const auto& [handle, sound] : m_sounds)
            if (&sound.GetType() == &type)
                ++count;
        if (count > 0)
            std::fprintf(file, "%20s %i\n", id.c_str(), count);
    }
    std::fclose(file);
}
} // namespace hx
