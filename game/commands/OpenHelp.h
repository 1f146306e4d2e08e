#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "open_help" (object id, text id): opens the help frame with the text beside the object; nothing
// when the scene has no such object.
class COpenHelp : public qe::scripts::CCommandBase
{
public:
    COpenHelp(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // Done at creation.
    void Update() override {}
};
} // namespace hx::game
