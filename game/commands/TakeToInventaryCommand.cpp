/*
 * Stores a scene object in the inventory from the constructor, with no popup and no waiting.
 */
#include "game/commands/TakeToInventaryCommand.h"

#include "game/GameWindow.h"
#include "game/commands/CommandMessages.h"
#include "game/interface/Interface.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
CTakeToInventaryCommand::CTakeToInventaryCommand(const qe::NamedCommandRecord& record, qe::CScene* scene,
                                                 void* context)
    : CCommandBase(scene, context)
{
    // Finishing first lets the early returns below leave the command ended.
    Finish();
    CGameWindow* game = CGameWindow::Instance();
    if (record.pairCount != 2 || scene == nullptr || game == nullptr)
        return;
    qe::CSceneObject* object = scene->FindObject(record.Pair(0).value);
    if (object == nullptr)
    {
        ShowObjectNotFound(record.Pair(0).value);
        return;
    }
    // The last argument is false here and true in CTakeCommand, which wants the fly-in. A refused
    // object keeps its state and stays visible if it was.
    if (game->GetInterface().GetInventory().AddItem(object, ReadInt(record.Pair(1).value), false))
        object->SetState(object->GetState() | qe::CSceneObject::kHidden);
}
} // namespace hx::game
