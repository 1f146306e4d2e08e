/*
 * Finds an object in the command's own scene and opens the help frame at it, all during
 * construction.
 */
#include "game/commands/OpenHelp.h"

#include "game/GameWindow.h"
#include "game/interface/HelpFrame.h"
#include "game/interface/Interface.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
COpenHelp::COpenHelp(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    CGameWindow* game = CGameWindow::Instance();
    // Scene and window are both checked before use; an unknown object is passed over without a
    // message box.
    if (record.pairCount == 2 && scene != nullptr && game != nullptr)
        if (const qe::CSceneObject* object = scene->FindObject(record.Pair(0).value))
        {
            game->GetInterface().GetHelpFrame().OpenAtObject(*object, ReadInt(record.Pair(1).value));
        }
    Finish();
}
} // namespace hx::game
