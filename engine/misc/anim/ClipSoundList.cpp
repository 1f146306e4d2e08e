/*
 * Keeps the handles of sounds tied to the clip object that started them, so that object can later
 * pause, mute or stop them. Callers drop finished entries before asking for handles.
 */
#include "engine/misc/anim/ClipSoundList.h"

#include "engine/sound/AudioManager.h"

namespace hx::misc::anim
{
ClipSoundList& ClipSoundList::Instance()
{
    // Allocated and never deleted, so objects destroyed during program exit can still use it.
    static ClipSoundList* list = new ClipSoundList();
    return *list;
}

void ClipSoundList::RemoveAt(std::size_t index)
{
    m_Entries[index] = m_Entries.back();
    m_Entries.pop_back();
}

void ClipSoundList::DropFinished(const CClipObject* object)
{
    AudioManager& audio = AudioManager::Instance();
    for (std::size_t i = 0; i < m_Entries.size();)
    {
        if (m_Entries[i].first == object && !audio.IsPlaying(m_Entries[i].second))
            RemoveAt(i);
        else
            ++i;
    }
}

std::vector<int> ClipSoundList::HandlesOf(const CClipObject* object) const
{
    std::vector<int> handles;
    for (const auto& entry : m_Entries)
        if (entry.first == object)
            handles.push_back(entry.second);
    return handles;
}

void ClipSoundList::RemoveObject(const CClipObject* object)
{
    for (std::size_t i = 0; i < m_Entries.size();)
    {
        if (m_Entries[i].first == object)
            RemoveAt(i);
        else
            ++i;
    }
}
} // namespace hx::misc::anim
