#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "add_score" (number): keeps no score; with its one pair it takes one frame, as a sequence expects.
class CAddScore : public qe::scripts::CCommandBase
{
public:
    CAddScore(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    void Update() override;
};
} // namespace hx::game
