#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "stop_sound" (background sound id): silences the current scene's background sounds, enables the
// entry with the id again, and stops every sound of that type at once.
class CDisableSound : public qe::scripts::CCommandBase
{
public:
    CDisableSound(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // Done at creation.
    void Update() override {}
};
} // namespace hx::game
