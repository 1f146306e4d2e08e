/*
 * Uses a scene object as a template for on-screen text: its position, size and angle go to the
 * interface's text box along with the font name and text id. All of it happens during
 * construction, so later moves of the object are not followed by this command.
 */
#include "game/commands/SayBox.h"

#include "game/GameWindow.h"
#include "game/commands/CommandMessages.h"
#include "game/interface/Interface.h"
#include "game/interface/SayBoxPanel.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/ScriptDataFormat.h"

#include <string>

namespace hx::game
{
CSayBox::CSayBox(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    if (record.pairCount != 3)
    {
        Finish();
        return;
    }
    const hx::NameKey& objectId = record.Pair(1).value;
    const qe::CSceneObject* object = scene != nullptr ? scene->FindObject(objectId) : nullptr;
    CGameWindow* game = CGameWindow::Instance();
    // An unknown object is reported even without a game window.
    if (object == nullptr)
        ShowObjectNotFound(objectId);
    else if (game != nullptr)
    {
        const hx::FloatPoint position = object->GetPosition();
        const hx::FloatPoint size = object->GetSize();
        // The casts drop the fraction, so 12.9 becomes 12.
        game->GetInterface().GetSayBox().ShowBox(std::int32_t(position.x), std::int32_t(position.y),
                                                 std::int32_t(size.x), std::int32_t(size.y),
                                                 std::string(record.Pair(0).value.View()),
                                                 ReadInt(record.Pair(2).value), object->GetAngle());
    }
    Finish();
}
} // namespace hx::game
