#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "say_bubble" (three numbers): reads them and shows nothing.
class CSayBubbleCommand : public qe::scripts::CCommandBase
{
public:
    CSayBubbleCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // Done at creation.
    void Update() override {}
};
} // namespace hx::game
