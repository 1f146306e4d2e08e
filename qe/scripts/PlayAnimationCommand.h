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
// "play_animation" (object path, optional length in ms): restarts a clip, an image's frame
// animation or a video and lasts the given length or the animation's own. The object is not
// stopped at the end.
class CPlayAnimationCommand : public CCommandBase
{
public:
    CPlayAnimationCommand(const NamedCommandRecord& record, CScene* scene, void* context);

    void Update() override;

private:
    std::uint32_t m_TimeLeft = 0;
};
} // namespace qe::scripts
