#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "open_scene" (scene id): opens the scene in the scene-view stack; a scene the level lacks gets the
// stack's message.
class COpenSceneCommand : public qe::scripts::CCommandBase
{
public:
    COpenSceneCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // Done at creation.
    void Update() override {}
};
} // namespace hx::game
