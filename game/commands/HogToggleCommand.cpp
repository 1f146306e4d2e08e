/*
 * Flips one bit of an object's state during construction, so a second run flips it back.
 */
#include "game/commands/HogToggleCommand.h"

#include "game/GameWindow.h"
#include "qe/SceneObject.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
CHogToggleCommand::CHogToggleCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    // A second pair is accepted but not read.
    if (record.pairCount == 1 || record.pairCount == 2)
        if (qe::CSceneObject* object = FindObject(record.Pair(0).value.View()))
            object->SetState(object->GetState() ^ qe::CSceneObject::kInactive);
    Finish();
}
} // namespace hx::game
