#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "set_map" (map page name): the notepad's map selects that page and the interface takes the skin of its
// world.
class CSetMap : public qe::scripts::CCommandBase
{
public:
    CSetMap(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // Done at creation.
    void Update() override {}
};
} // namespace hx::game
