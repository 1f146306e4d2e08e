#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "cut_scene" (name): plays the cut-scene and lasts until it has stopped; one that does not start
// ends the command at its first update.
class CCutSceneCommand : public qe::scripts::CCommandBase
{
public:
    CCutSceneCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    void Update() override;
};
} // namespace hx::game
