#include "game/GameCursor.h"

#include "engine/core/CursorManager.h"
#include "game/MinigameManager.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"

namespace hx::game
{
void CGameCursor::OnMouseMove(qe::CSceneView* view)
{
    const gui::WidgetPoint point = CCursorManager::Instance().GetPosition();
    m_X = float(point.x);
    m_Y = float(point.y);
    ChooseCursor(view);
}

void CGameCursor::SetBusy()
{
    CCursorManager::Instance().SetCursor(kHourglassCursor);
}

void CGameCursor::ChooseCursor(qe::CSceneView* view)
{
    CCursorManager& cursors = CCursorManager::Instance();
    if (!m_Switching)
    {
        cursors.SetCursor(kPointerCursor);
        return;
    }
    const qe::CScene* scene = view != nullptr ? view->GetScene() : nullptr;
    if (scene == nullptr)
    {
        return;
    }
    qe::CSceneObject* object = nullptr;
    switch (scene->GetHoverTarget(object))
    {
    case 0:
        cursors.SetCursor(kPointerCursor);
        break;
    case 1:
    case 4:
        cursors.SetCursor(kItemCursor);
        break;
    case 2:
        cursors.SetCursor(kGearCursor);
        break;
    case 3:
        cursors.SetCursor(kHandCursor);
        break;
    case 5:
        cursors.SetCursor(m_Manager != nullptr && m_Manager->IsOwnedByMinigame(scene->GetHoverScene())
                              ? kPuzzleCursor
                              : kMagnifierCursor);
        break;
    default:
        break;
    }
}
} // namespace hx::game
