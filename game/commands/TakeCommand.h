#pragma once

#include "engine/misc/FloatPoint.h"
#include "qe/scripts/CommandBase.h"

#include <cstdint>

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "take" (object id, text id): the object moves to the middle of its scene and the take-item popup
// presents it; once the player has confirmed and the popup has faded out, the object goes into the
// inventory with its fly-in and leaves the scene. With the inventory full the object stays in its
// scene, where it was.
class CTakeCommand : public qe::scripts::CCommandBase
{
public:
    CTakeCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // Polls the popup once a frame until it has closed.
    void Update() override;

private:
    qe::CSceneObject* m_Object = nullptr; // not owned: the scene's
    std::int32_t m_TextId = -1;
    FloatPoint m_From;
};
} // namespace hx::game
