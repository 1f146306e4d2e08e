#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "ClearActivObject" (no pairs): drops what the cursor holds, showing it again where taking hid it.
class CClearActiveObject : public qe::scripts::CCommandBase
{
public:
    CClearActiveObject(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // Done at creation.
    void Update() override {}
};
} // namespace hx::game
