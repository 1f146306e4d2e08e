#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "take_to_cursor" (form object id or empty, object id): puts the object on the cursor, hidden in
// its scene, showing the form's picture when a form is named.
class CTakeToCursorCommand : public qe::scripts::CCommandBase
{
public:
    CTakeToCursorCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // Done at creation.
    void Update() override {}
};
} // namespace hx::game
