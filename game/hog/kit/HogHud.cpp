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
// Serves the running game window; the inventory and the hint button are not part of the
// interface yet, so a reward is logged instead of being lost silently.
class CGameHogHud final : public CHogHud
{
public:
    void SetInputBlocked(bool blocked) override
    {
        if (CGameWindow* window = CGameWindow::Instance())
            window->GetInterface().SetInputBlocked(blocked);
    }
    bool IsHintReady() const override { return true; }
    void StartHintUse() override {}
    bool PressHintButton(std::int32_t, std::int32_t) override { return false; }
    bool AddToInventory(qe::CSceneObject* object) override
    {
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
};

CGameHogHud g_GameHud;
CHogHud* g_Installed = nullptr;
} // namespace

CHogHud& CHogHud::Get()
{
    return g_Installed != nullptr ? *g_Installed : g_GameHud;
}

void CHogHud::Install(CHogHud* hud)
{
    g_Installed = hud;
}
} // namespace hx::game
