#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "say_box" (font name, object id, text id): shows the text placed, sized and turned like the object.
class CSayBox : public qe::scripts::CCommandBase
{
public:
    CSayBox(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // Done at creation.
    void Update() override {}
};
} // namespace hx::game
