#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "HideHud" (no pairs): hides the interface; no command shows it again.
class CHideHud : public qe::scripts::CCommandBase
{
public:
    CHideHud(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // Done at creation.
    void Update() override {}
};
} // namespace hx::game
