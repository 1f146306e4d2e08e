#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "add_note" (note id): a note for the diary; the side panel's diary button tells of it.
class CAddNoteCommand : public qe::scripts::CCommandBase
{
public:
    CAddNoteCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // Done at creation.
    void Update() override {}
};
} // namespace hx::game
