/*
 * Starts a sound in the constructor and, when a length was given, counts it down in Update before
 * fading the sound out. A time left of -1 means there is nothing to wait for, so a record with
 * neither one nor two pairs finishes without a sound.
 */
#include "qe/scripts/PlaySoundCommand.h"

#include "engine/sound/AudioManager.h"
#include "qe/ScriptDataFormat.h"

namespace qe::scripts
{
CPlaySoundCommand::CPlaySoundCommand(const NamedCommandRecord& record, CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    if (record.pairCount == 1)
    {
        m_Handle = hx::AudioManager::Instance().PlaySound(record.Pair(0).value, -2.0f, -2.0f, -2, -2, -2.0f);
    }
    else if (record.pairCount == 2)
    {
        m_TimeLeft = ReadInt(record.Pair(0).value);
        m_Handle = hx::AudioManager::Instance().PlaySound(record.Pair(1).value, -2.0f, -2.0f, -2, -2, -2.0f);
    }
    if (m_TimeLeft == -1)
        Finish();
}

void CPlaySoundCommand::Update()
{
    if (m_TimeLeft == -1)
        return;
    // In 64 bits: a length near the bottom of the range must not wrap round to a long wait.
    const std::int64_t left = std::int64_t(m_TimeLeft) - std::int64_t(FrameTime());
    // With 10 ms left and a 16 ms frame, -6 is stored as 0 and the sound stops in this same call.
    m_TimeLeft = left < 0 ? 0 : std::int32_t(left);
    if (m_TimeLeft <= 0)
    {
        hx::AudioManager::Instance().StopSound(m_Handle, kStopFadeMs);
        Finish();
    }
}
} // namespace qe::scripts
