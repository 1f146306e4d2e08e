#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "Cursor_switch_ON" and "Cursor_switch_OFF" (no pairs): turn the cursor's choice by hovered object
// on or off.
class CSetCursorSwitcher : public qe::scripts::CCommandBase
{
public:
    CSetCursorSwitcher(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // Done at creation.
    void Update() override {}
};
} // namespace hx::game
