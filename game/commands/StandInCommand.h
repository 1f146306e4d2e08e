#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// Stands in for a command whose interface part is not in the game yet (the inventory, the take
// popup, the notepad and its map, person dialogs, the tutorial): it logs its keyword once per
// run and finishes at creation, so a script that names it goes on. Each is replaced by its own
// class when its part comes.
class CStandInCommand : public qe::scripts::CCommandBase
{
public:
    CStandInCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // Done at creation.
    void Update() override {}
};
} // namespace hx::game
