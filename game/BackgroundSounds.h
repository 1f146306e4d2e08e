#pragma once

#include "engine/misc/FixedString.h"
#include "game/BackgroundSoundEntry.h"
#include "qe/QuestFwd.h"

#include <vector>

namespace hx::game
{
// The level's ambient sounds from "properties/background_sounds.xml": each plays while one of its
// scenes is on top, fading in over three seconds, looping or repeating after random pauses.
// Held by the game window; cut-scenes silence it. Main thread only.
class CBackgroundSounds
{
public:
    CBackgroundSounds() = default;
    ~CBackgroundSounds();
    CBackgroundSounds(const CBackgroundSounds&) = delete;
    CBackgroundSounds& operator=(const CBackgroundSounds&) = delete;

    // Builds the entries of the level from the file (through the pack file system) and follows
    // scene. A level missing from the file shows the "Error" message box and gets no sounds; an
    // entry whose id names no sound type is left out with a log line; a delay that is missing or
    // not a number is logged and read as 0.
    void Load(const char* path, const NameKey& levelId, const qe::CScene* scene);
    // The top view's scene changed.
    void SetScene(const qe::CScene* scene);
    // Per frame, on the engine clock's frame time.
    void Update();
    // Stops the sounds of the current scene's entries and makes them inactive.
    void Silence();
    // Starts what the current scene lists and stops what it does not.
    void Refresh();
    // Enables the first entry with the id and refreshes; false when none has it.
    bool EnableSound(const NameKey& id);
    // Stops every sound and drops the entries.
    void Clear();

    const std::vector<BackgroundSoundEntry>& GetEntries() const { return m_Entries; }

private:
    bool TryScene(BackgroundSoundEntry& entry, const NameKey& sceneId);
    // Runs the scene test on every enabled entry and stops those it lists (Silence) or those it
    // does not (Refresh).
    void StopWhereListed(bool listed);
    void Play(BackgroundSoundEntry& entry);
    static void Stop(BackgroundSoundEntry& entry);
    static std::int32_t NextPause(const BackgroundSoundEntry& entry);

    std::vector<BackgroundSoundEntry> m_Entries;
    const qe::CScene* m_Scene = nullptr;
};
} // namespace hx::game
