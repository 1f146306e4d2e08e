/*
 * Plays a level's ambient sounds, starting, pausing and repeating them as the current scene
 * changes. Load turns the XML into entries; after that a scene change or a newly enabled sound
 * runs the enabled entries through TryScene, which starts a sound or lets it go on, and Stop ends
 * those the scene does not list. Update then carries the active entries through fade, play and
 * pause frame by frame. An entry's handle is 0 while it has nothing playing, and its countdown
 * runs only then.
 */
#include "game/BackgroundSounds.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "engine/core/TimeSystem.h"
#include "engine/sound/AudioManager.h"
#include "engine/sound/SoundType.h"
#include "qe/Scene.h"

#include <algorithm>
#include <cstdlib>

namespace hx::game
{
namespace
{
// The pauses draw from 0 to 32767 whatever the C library's own range is.
constexpr int kRandomMask = 0x7FFF;

// An element lacking both min_delay and max_delay ends up with 0 and 0, which Loops() takes as a
// looping sound.
std::int32_t ReadDelay(const core::CSettingsGroup& element, const char* key, const NameKey& levelId)
{
    if (!element.HasAttribute(key))
    {
        CLog::Instance().Write("game", kLogError, "%s: level '%s', sound '%s' has no %s; 0 used",
                               element.GetSourceFile().c_str(), levelId.c_str(),
                               element.GetAttribute("id").c_str(), key);
        return 0;
    }
    // A malformed number is logged by the settings tree and reads as 0.
    return element.GetAttributeInt(key);
}

BackgroundSoundEntry ReadEntry(const core::CSettingsGroup& element, const NameKey& levelId)
{
    BackgroundSoundEntry entry;
    entry.id.Set(std::string_view(element.GetAttribute("id")));
    entry.startDelay = ReadDelay(element, "start_delay", levelId);
    entry.minDelay = ReadDelay(element, "min_delay", levelId);
    entry.maxDelay = ReadDelay(element, "max_delay", levelId);
    // Anything but exactly "true" leaves the sound off until EnableSound names it.
    entry.enabled = element.GetAttribute("play_from_start") == "true";
    for (const core::CSettingsGroup* row = element.GetFirstChildOrNull(); row != nullptr;
         row = row->GetNextSibling())
    {
        BackgroundSoundEntry::SceneRow scene;
        scene.sceneId.Set(std::string_view(row->GetAttribute("id")));
        scene.volume = row->GetAttributeFloat("vol");
        entry.scenes.push_back(scene);
    }
    return entry;
}
} // namespace

CBackgroundSounds::~CBackgroundSounds()
{
    Clear();
}

void CBackgroundSounds::Load(const char* path, const NameKey& levelId, const qe::CScene* scene)
{
    Clear();
    core::CSettingsGroup root;
    CSettings::LoadXml(root, path);
    const core::CSettingsGroup* level =
        root.GetFirstChild().FindChildByAttributeOrNull("level", "id", levelId.View());
    if (level == nullptr)
    {
        ShowMessageBox("Error", "Can't find level '%s' in background_sounds.xml", levelId.c_str());
    }
    else
    {
        for (const core::CSettingsGroup* element = level->GetFirstChildOrNull(); element != nullptr;
             element = element->GetNextSibling())
        {
            BackgroundSoundEntry entry = ReadEntry(*element, levelId);
            // The sound plays in its type's volume group: without a type there is nowhere to play it.
            if (AudioManager::Instance().FindSoundType(entry.id) == nullptr)
            {
                CLog::Instance().Write(
                    "game", kLogError,
                    "background_sounds.xml: level '%s', sound '%s' is not a declared sound; left out",
                    levelId.c_str(), entry.id.c_str());
                continue;
            }
            m_Entries.push_back(std::move(entry));
        }
    }
    // The level and its elements point into this tree, so it is emptied only after the entries
    // have been read.
    root.Destruct();
    // Set directly because SetScene does nothing when the scene is unchanged, which would leave
    // the new entries unstarted.
    m_Scene = scene;
    Refresh();
}

void CBackgroundSounds::SetScene(const qe::CScene* scene)
{
    if (scene != m_Scene)
    {
        m_Scene = scene;
        Refresh();
    }
}

// Tells whether the scene lists the sound, and starts it if it does. An entry already active is
// not restarted: a sound listed in two successive scenes plays on, and only its volume changes, a
// row's 0.5 being passed on as 50.
bool CBackgroundSounds::TryScene(BackgroundSoundEntry& entry, const NameKey& sceneId)
{
    const auto row =
        std::find_if(entry.scenes.begin(), entry.scenes.end(),
                     [&](const BackgroundSoundEntry::SceneRow& r) { return r.sceneId.Equals(sceneId); });
    if (row == entry.scenes.end())
    {
        return false;
    }
    entry.sceneVolume = row->volume;
    if (!entry.active)
    {
        // Must come before Play, which clears it again when a looping sound is refused.
        entry.active = true;
        entry.handle = 0;
        entry.countdown = entry.startDelay;
        if (entry.startDelay <= 0)
        {
            Play(entry);
        }
    }
    else if (entry.handle != 0)
    {
        AudioManager::Instance().SetSoundVolume(entry.handle, row->volume * 100.0f, 0.0f, 0.0f);
    }
    return true;
}

// The countdown and fade keep their old values; TryScene and Play set them afresh at the next
// start.
void CBackgroundSounds::Stop(BackgroundSoundEntry& entry)
{
    if (entry.handle != 0)
    {
        AudioManager::Instance().StopSound(entry.handle, 0.0f);
    }
    entry.handle = 0;
    entry.active = false;
}

void CBackgroundSounds::Refresh()
{
    StopWhereListed(false);
}

// The scene and the enabled marks stay, so a later Refresh, even one caused by enabling another
// sound, brings the silenced sounds back.
void CBackgroundSounds::Silence()
{
    StopWhereListed(true);
}

// With false, entries the scene does not list are stopped and the listed ones started or kept;
// with true, the listed ones are stopped. Without a scene nothing changes, so what already plays
// goes on.
void CBackgroundSounds::StopWhereListed(bool listed)
{
    for (BackgroundSoundEntry& entry : m_Entries)
    {
        if (!entry.enabled)
        {
            continue;
        }
        if (m_Scene == nullptr)
        {
            return;
        }
        // The scene test itself starts what the current scene lists.
        if (TryScene(entry, m_Scene->GetId()) == listed)
        {
            Stop(entry);
        }
    }
}

bool CBackgroundSounds::EnableSound(const NameKey& id)
{
    const auto entry = std::find_if(m_Entries.begin(), m_Entries.end(),
                                    [&](const BackgroundSoundEntry& e) { return e.id.Equals(id); });
    if (entry == m_Entries.end())
    {
        return false;
    }
    entry->enabled = true;
    Refresh();
    return true;
}

std::int32_t CBackgroundSounds::NextPause(const BackgroundSoundEntry& entry)
{
    // Content keeps the maximum at least the minimum; a reversed pair waits the minimum.
    if (entry.maxDelay <= entry.minDelay)
    {
        return entry.minDelay;
    }
    const std::int64_t span = std::int64_t(entry.maxDelay) - entry.minDelay;
    // For delays of 2000 and 5000 the span is 3000; a draw of 7500 leaves 1500, giving 3500. The
    // maximum itself is not reached. The 64-bit span keeps the subtraction from overflowing.
    return std::int32_t(entry.minDelay + (std::rand() & kRandomMask) % span);
}

void CBackgroundSounds::Play(BackgroundSoundEntry& entry)
{
    AudioManager& audio = AudioManager::Instance();
    entry.countdown = -1;
    // Each play fades in anew, with Update raising the volume: 750 ms into a 3000 ms fade, a scene
    // volume of 0.8 gives 0.25 * 0.8 * 100 = 20.
    entry.fadeElapsed = 0;
    sound::CSoundType* type = audio.FindSoundType(entry.id);
    entry.handle = type == nullptr ? 0
                                   : audio.PlaySoundInGroup(entry.id, type->GetGroupName(), -2.0f, 0.0f, -2,
                                                            entry.Loops() ? -1 : 1);
    if (entry.handle != 0)
    {
        return;
    }
    // A refused start waits like a finished play, rather than being retried every frame; a looping
    // sound stays silent until its scene is shown again.
    if (entry.Loops())
    {
        entry.active = false;
    }
    else
    {
        entry.countdown = NextPause(entry);
    }
}

void CBackgroundSounds::Update()
{
    AudioManager& audio = AudioManager::Instance();
    const std::int32_t frame = CTimeSystem::Instance().GetFrameDelta();
    for (BackgroundSoundEntry& entry : m_Entries)
    {
        if (!entry.active)
        {
            continue;
        }
        // The fade also advances while an entry waits without a handle; Play sets it back to 0, so
        // the wait takes nothing from it.
        if (entry.fadeElapsed < entry.fadeDuration)
        {
            entry.fadeElapsed = std::min(entry.fadeDuration, entry.fadeElapsed + frame);
            const float share = float(entry.fadeElapsed) / float(entry.fadeDuration);
            if (entry.handle != 0)
            {
                audio.SetSoundVolume(entry.handle, share * entry.sceneVolume * 100.0f, 0.0f, 0.0f);
            }
        }
        if (entry.handle != 0)
        {
            // A looping sound is not asked whether it still plays; it keeps its handle until Stop.
            if (entry.Loops() || audio.IsPlaying(entry.handle))
            {
                continue;
            }
            entry.handle = 0;
            // This frame's time is not taken off the new pause. A pause of 0 passes the test below
            // and plays again in the same frame.
            entry.countdown = NextPause(entry);
        }
        else
        {
            entry.countdown -= frame;
        }
        if (entry.countdown <= 0)
        {
            Play(entry);
        }
    }
}

void CBackgroundSounds::Clear()
{
    for (BackgroundSoundEntry& entry : m_Entries)
    {
        // Stopping comes first because the handles are lost with the entries, and a looping sound
        // could then no longer be stopped from here.
        Stop(entry);
    }
    m_Entries.clear();
}
} // namespace hx::game
