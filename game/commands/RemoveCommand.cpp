/*
 * Resolves a path to an object, then takes it out of the first holder that has it, all during
 * construction. Failure to find the object and failure to find it held end in the same warning.
 */
#include "game/commands/RemoveCommand.h"

#include "engine/core/MessageBox.h"
#include "game/GameWindow.h"
#include "game/interface/Interface.h"
#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/ScriptDataFormat.h"

#include <string_view>

namespace hx::game
{
CRemoveCommand::CRemoveCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    Finish();
    CGameWindow* game = CGameWindow::Instance();
    if (record.pairCount != 1 || scene == nullptr || game == nullptr)
        return;
    const std::string_view path = record.Pair(0).value.View();
    qe::CSceneObject* object = nullptr;
    const std::size_t slash = path.find('/');
    // Splits at the first slash: "kitchen/knife" has it at 7, giving scene "kitchen" and object
    // "knife" from position 8.
    if (slash != std::string_view::npos)
    {
        const qe::CLevel* level = scene->GetLevel();
        const qe::CScene* owner =
            level != nullptr ? level->FindScene(NameKey(path.substr(0, slash))) : nullptr;
        object = owner != nullptr ? owner->FindObject(NameKey(path.substr(slash + 1))) : nullptr;
    }
    else
    {
        object = FindObject(path);
    }
    CInterface& hud = game->GetInterface();
    // The short circuit leaves the pointer alone once the inventory has given the item up.
    if (object != nullptr &&
        (hud.GetInventory().RemoveItem(object) || hud.GetActiveObject().RemoveIfHeld(object)))
        return;
    ShowMessageBox("Warning", "Remove command failed. Object '%s' is not in inventory or cursor.",
                   record.Pair(0).value.c_str());
}
} // namespace hx::game
