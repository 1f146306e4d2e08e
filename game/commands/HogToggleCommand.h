#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "hog_toggle" (object path[, unused]): toggles the object's inactive bit.
class CHogToggleCommand : public qe::scripts::CCommandBase
{
public:
    CHogToggleCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // Done at creation.
    void Update() override {}
};
} // namespace hx::game
