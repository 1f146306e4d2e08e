#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "say" (text id): shows the text in the say box's band.
class CSayCommand : public qe::scripts::CCommandBase
{
public:
    CSayCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // Done at creation.
    void Update() override {}
};
} // namespace hx::game
