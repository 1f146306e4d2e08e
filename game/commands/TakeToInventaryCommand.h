#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "take_inventory" (object id, text id): the object goes straight into the inventory, without the
// popup and the fly-in, and leaves its scene. With the inventory full it stays in its scene.
class CTakeToInventaryCommand : public qe::scripts::CCommandBase
{
public:
    CTakeToInventaryCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // Done at creation.
    void Update() override {}
};
} // namespace hx::game
