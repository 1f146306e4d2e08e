#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "complete_level": the level ends; the next one starts at the beginning of the next frame update.
class CCompleteLevelCommand : public qe::scripts::CCommandBase
{
public:
    CCompleteLevelCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // Done at creation.
    void Update() override {}
};
} // namespace hx::game
