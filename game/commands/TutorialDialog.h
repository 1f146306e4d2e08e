#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "TutorialDialog" (text id): asks in the middle of the screen whether the tutorial stays on, even
// when the player turned it off before; the command lasts while the question is up.
class CTutorialDialog : public qe::scripts::CCommandBase
{
public:
    CTutorialDialog(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    void Update() override;
};
} // namespace hx::game
