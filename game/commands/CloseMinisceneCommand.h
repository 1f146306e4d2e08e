#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "close_miniscene" (scene id): closes the miniscene view that shows the scene.
class CCloseMinisceneCommand : public qe::scripts::CCommandBase
{
public:
    CCloseMinisceneCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // Done at creation.
    void Update() override {}
};
} // namespace hx::game
