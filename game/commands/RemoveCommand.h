#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "remove" (object path, or "scene/object"): the item leaves the inventory, or else the pointer;
// held in neither place, the warning "Remove command failed. Object '<path>' is not in inventory
// or cursor." The object's hidden bit stays as it is.
class CRemoveCommand : public qe::scripts::CCommandBase
{
public:
    CRemoveCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // Done at creation.
    void Update() override {}
};
} // namespace hx::game
