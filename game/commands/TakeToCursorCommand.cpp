/*
 * Puts a scene object on the cursor, with its own look or that of a second object, and finishes in
 * the constructor whether or not both were found.
 */
#include "game/commands/TakeToCursorCommand.h"

#include "game/GameWindow.h"
#include "game/commands/CommandMessages.h"
#include "game/interface/ActiveObject.h"
#include "game/interface/Interface.h"
#include "qe/Scene.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
CTakeToCursorCommand::CTakeToCursorCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    CGameWindow* game = CGameWindow::Instance();
    if (record.pairCount != 2 || scene == nullptr || game == nullptr)
    {
        Finish();
        return;
    }
    // The form comes first in the record and the object second, so the indexes run against the
    // order in which they are looked up.
    const hx::NameKey& objectId = record.Pair(1).value;
    const hx::NameKey& formId = record.Pair(0).value;
    qe::CSceneObject* object = scene->FindObject(objectId);
    // The object is checked first: when both ids are unknown, only the object's is reported.
    if (object == nullptr)
        ShowObjectNotFound(objectId);
    else if (formId.Empty())
        game->GetInterface().GetActiveObject().Take(object, object, true);
    else if (qe::CSceneObject* form = scene->FindObject(formId))
        game->GetInterface().GetActiveObject().Take(object, form, true);
    else
        ShowObjectNotFound(formId);
    Finish();
}
} // namespace hx::game
