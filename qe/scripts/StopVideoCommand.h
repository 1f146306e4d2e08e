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
// "stop_video" (object id in the command's own scene): stops that video and releases its player.
// Always finished at creation.
class CStopVideoCommand : public CCommandBase
{
public:
    CStopVideoCommand(const NamedCommandRecord& record, CScene* scene, void* context);

    void Update() override;
};
} // namespace qe::scripts
