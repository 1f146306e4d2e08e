#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "close_target" (target id): every target with that id is done.
class CCloseTarget : public qe::scripts::CCommandBase
{
public:
    CCloseTarget(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // Done at creation.
    void Update() override {}
};
} // namespace hx::game
