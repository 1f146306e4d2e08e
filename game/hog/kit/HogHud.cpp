/*
 * Gives hidden-object scenes one way to reach the HUD. Get returns the installed implementation
 * or, with none installed, a default that passes each call on to the parts of the running game
 * window. The default looks the window up on every call and keeps no pointer to it, so it can be
 * used before a window exists and after it is gone.
 */
#include "game/hog/kit/HogHud.h"

#include "engine/core/Log.h"
#include "game/GameWindow.h"
#include "game/SceneViewStack.h"
#include "game/interface/Interface.h"
#include "qe/SceneObject.h"

namespace hx::game
{
namespace
{
// Serves the running game window: its input blocking, inventory, hint button, cursor, the object on
// the pointer and scene stack.
class CGameHogHud final : public CHogHud
{
public:
    void SetInputBlocked(bool blocked) override
    {
        if (CGameWindow* window = CGameWindow::Instance())
            window->GetInterface().SetInputBlocked(blocked);
    }
    bool PressHintButton(std::int32_t x, std::int32_t y) override
    {
        CGameWindow* window = CGameWindow::Instance();
        return window != nullptr && window->GetInterface().GetHintButton().OnMouseDown(x, y);
    }
    bool IsOverHintButton(std::int32_t x, std::int32_t y) const override
    {
        CGameWindow* window = CGameWindow::Instance();
        return window != nullptr && window->GetInterface().GetHintButton().IsOver(x, y);
    }
    bool AddToInventory(qe::CSceneObject* object) override
    {
        // The inventory's own answer is passed on; without a window the refusal is logged and the
        // caller gets false, so it can tell that the reward was not taken.
        if (CGameWindow* window = CGameWindow::Instance())
            return window->GetInterface().GetInventory().AddItem(object, 0, true);
        CLog::Instance().Write("game", kLogWarning, "hog: no inventory takes the reward '%s'",
                               object != nullptr ? object->GetId().c_str() : "");
        return false;
    }
    void OpenScene(const NameKey& sceneId) override
    {
        if (CGameWindow* window = CGameWindow::Instance())
        {
            window->GetSceneStack().OpenSceneByName(sceneId);
            return;
        }
        CLog::Instance().Write("game", kLogWarning, "hog: no game window opens the scene '%s'",
                               sceneId.c_str());
    }
    void SetCursorSwitch(bool on) override
    {
        if (CGameWindow* window = CGameWindow::Instance())
            window->SetCursorSwitch(on);
    }
    // The button has no scene search of its own yet, so there is nothing to switch.
    void SetHintSearch(bool) override {}
    bool ReleaseHeldObject() override
    {
        CGameWindow* window = CGameWindow::Instance();
        // Tested before the release, because the result has to say whether anything was held.
        if (window == nullptr || window->GetInterface().GetActiveObject().IsEmpty())
            return false;
        window->GetInterface().GetActiveObject().Release();
        return true;
    }
};

CGameHogHud g_GameHud;
// Not owned: Install only stores the pointer and never deletes the former one.
CHogHud* g_Installed = nullptr;
} // namespace

CHogHud& CHogHud::Get()
{
    // Chosen anew on each call, so a reference kept across an Install still leads to the earlier
    // HUD.
    return g_Installed != nullptr ? *g_Installed : g_GameHud;
}

void CHogHud::Install(CHogHud* hud)
{
    g_Installed = hud;
}
} // namespace hx::game
