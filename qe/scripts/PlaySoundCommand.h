#pragma once

#include "qe/scripts/CommandBase.h"

#include <cstdint>

namespace qe
{
class CSceneObject;
struct NamedCommandRecord;
} // namespace qe

namespace qe::scripts
{
// "play_sound" (sound name, or length in ms and sound name): starts the declared sound; with a
// length it stops the sound with a short fade once that much frame time has passed, otherwise it
// finishes at once and leaves the sound playing.
class CPlaySoundCommand : public CCommandBase
{
public:
    CPlaySoundCommand(const NamedCommandRecord& record, CScene* scene, void* context);

    void Update() override;
    // 0 when the sound did not start.
    int GetHandle() const { return m_Handle; }

    static constexpr float kStopFadeMs = 300.0f;

private:
    std::int32_t m_TimeLeft = -1;
    int m_Handle = 0;
};
} // namespace qe::scripts
