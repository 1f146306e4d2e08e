#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "say_personazh" (name id, text id, person): shows the person's portrait with the line and lasts
// until the player has clicked it away.
class CSayPersonazh : public qe::scripts::CCommandBase
{
public:
    CSayPersonazh(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    void Update() override;
};
} // namespace hx::game
