/*
 * Presents a scene object in the take popup and then tries to store it in the inventory. The
 * constructor checks the arguments, moves the object and opens the popup; Update waits for the
 * popup to close and settles where the object ends up. The interface mode pushed at the start is
 * popped at the end, so both halves must run for the mode stack to stay balanced.
 */
#include "game/commands/TakeCommand.h"

#include "game/GameWindow.h"
#include "game/commands/CommandMessages.h"
#include "game/interface/Interface.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"
#include "qe/SceneDataFormat.h"
#include "qe/SceneObject.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
namespace
{
// The name of the picture an image object shows; other objects have none.
NameKey ImageName(const qe::CSceneObject& object)
{
    // The type is tested before the payload is read as an ImagePayload, which fits image records
    // alone.
    if (object.GetType() != qe::CSceneObject::kTypeImage || object.GetRecord() == nullptr)
        return NameKey();
    return NameKey(object.GetRecord()->GetPayload<qe::ImagePayload>().imageId.View());
}
} // namespace

CTakeCommand::CTakeCommand(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    CGameWindow* game = CGameWindow::Instance();
    if (record.pairCount != 2 || scene == nullptr || game == nullptr)
    {
        Finish();
        return;
    }
    m_Object = scene->FindObject(record.Pair(0).value);
    if (m_Object == nullptr)
    {
        ShowObjectNotFound(record.Pair(0).value);
        Finish();
        return;
    }
    // Saved before the move, because Update puts the object back here when the inventory refuses
    // it.
    m_From = m_Object->GetPosition();
    const qe::CScene::Size size = scene->GetSize();
    m_Object->SetPosition(float(size.width) / 2.0f, float(size.height) / 2.0f);
    m_TextId = ReadInt(record.Pair(1).value);
    CInterface& hud = game->GetInterface();
    hud.GetTakePopup().Show(m_TextId);
    hud.GetTakePopup().SetItemImage(ImageName(*m_Object));
    hud.PushMode(CInterface::kModeTakePopup);
}

void CTakeCommand::Update()
{
    CGameWindow* game = CGameWindow::Instance();
    if (IsFinished() || game == nullptr)
        return;
    CInterface& hud = game->GetInterface();
    if (!hud.GetTakePopup().IsClosed())
        return;
    // The object is hidden only once the inventory has accepted it; other state bits are kept.
    if (hud.GetInventory().AddItem(m_Object, m_TextId, true))
        m_Object->SetState(m_Object->GetState() | qe::CSceneObject::kHidden);
    else
        m_Object->SetPosition(m_From.x, m_From.y);
    hud.PopMode();
    hud.GetTakePopup().ClearDone();
    // The scene owns the object, so the pointer is dropped without deleting anything.
    m_Object = nullptr;
    Finish();
}
} // namespace hx::game
