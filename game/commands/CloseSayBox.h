#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "close_say_box": hides the placed text.
class CCloseSayBox : public qe::scripts::CCommandBase
{
public:
    CCloseSayBox(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // Done at creation.
    void Update() override {}
};
} // namespace hx::game
