/*
 * Maps what lies under the mouse to a cursor id and hands that id to the engine's cursor manager.
 * A mouse move or a refresh leads to ChooseCursor, which asks the view's scene for its hover
 * target. The object's hint is tested first, then the kind of target. Registration has to come
 * before the ids are used, so the constructor does it.
 */
#include "game/GameCursor.h"

#include "engine/core/CursorDeclaration.h"
#include "engine/core/CursorManager.h"
#include "engine/misc/CodeName.h"
#include "game/MinigameManager.h"
#include "qe/Scene.h"
#include "qe/SceneDataFormat.h"
#include "qe/SceneObject.h"

#include "qe/SceneView.h"
#include <cstring>
#include <vector>

namespace hx::game
{
namespace
{
struct CursorImages
{
    std::int32_t id;
    names::Image pointer;
    names::Image icon;
};

// The pointer and hand ids, 100 and 101, have no row: they are set below but not registered here.
constexpr CursorImages kCursors[] = {
    {CGameCursor::kItemCursor, "gui_cursors_pointer_item", "gui_cursors_icon_gear"},
    {CGameCursor::kGearCursor, "gui_cursors_pointer_gear", "gui_cursors_icon_gear_anim"},
    {CGameCursor::kMagnifierCursor, "gui_cursors_magnifier", "gui_cursors_icon_magnifier"},
    {CGameCursor::kPuzzleCursor, "gui_cursors_magnifier_puzzle", "gui_cursors_icon_puzzle"},
    {CGameCursor::kHourglassCursor, "gui_cursors_hourglass", "gui_cursors_icon_hourglass"},
};

bool g_Registered = false;
} // namespace

CGameCursor::CGameCursor()
{
    RegisterCursors();
}

void CGameCursor::RegisterCursors()
{
    if (g_Registered)
    {
        return;
    }
    g_Registered = true;
    std::vector<core::CursorDeclaration> set;
    for (const CursorImages& cursor : kCursors)
    {
        core::CursorDeclaration& declaration = set.emplace_back();
        declaration.id = cursor.id;
        declaration.pointerImage.Set(cursor.pointer.c_str());
        declaration.iconImage.Set(cursor.icon.c_str());
    }
    CCursorManager::Instance().AddCursors(set);
}

void CGameCursor::OnMouseMove(qe::CSceneView* view)
{
    const gui::WidgetPoint point = CCursorManager::Instance().GetPosition();
    m_X = float(point.x);
    m_Y = float(point.y);
    ChooseCursor(view);
}

void CGameCursor::SetBusy()
{
    // The busy state is not remembered, so the next choice that sets an id replaces the hourglass.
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
        // Without a scene the cursor stays as it was last set; with switching off the pointer is
        // set even then.
        return;
    }
    qe::CSceneObject* object = nullptr;
    const std::int32_t kind = scene->GetHoverTarget(object);
    // The hint outranks the kind: an object of kind 1 with the hint "hoggame" shows the magnifier,
    // not the item cursor.
    const char* hint = object != nullptr && object->GetRecord() != nullptr ? object->GetRecord()->Hint() : "";
    if (std::strcmp(hint, "minigame") == 0)
    {
        cursors.SetCursor(kPuzzleCursor);
        return;
    }
    if (std::strcmp(hint, "hoggame") == 0)
    {
        cursors.SetCursor(kMagnifierCursor);
        return;
    }
    switch (kind)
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
        // Until Init has supplied a manager, a target of this kind shows the magnifier.
        cursors.SetCursor(m_Manager != nullptr && m_Manager->IsOwnedByMinigame(scene->GetHoverScene())
                              ? kPuzzleCursor
                              : kMagnifierCursor);
        break;
    default:
        break;
    }
}
} // namespace hx::game
